// Pointers over the interface: hit tests, enter and exit, presses, drags, clicks, joysticks.
#include "platform/ui/ui_module.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

bool contains(const std::vector<Ref<Object>>& chain, const Object* object) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<Object>& r) { return r.get() == object; });
}

// Handlers may change the object's components, so they are taken first.
template <typename Call>
void notifyComponents(Object& object, Call call) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
        // A handler may destroy or disable a component later in the list, so each is checked again
        // just before its call.
        if (Component* c = target.get(); c != nullptr && c->enabled()) call(*c);
    }
}

}  // namespace

// Goes through hits_ from the back because it is stored bottom first. The first enabled graphic
// containing the point settles the answer, and nothing beneath it is tried.
Object* UiModule::hitAt(Vec2 windowPixels) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (!it->graphic->component().isActiveAndEnabled()) continue;
        // Under a modal root, what lies outside it is out of reach.
        if (it->rect->contains(windowPixels)) return insideModal(it->object) ? it->object : nullptr;
    }
    return nullptr;
}

Object* UiModule::hitTest(Vec2 screenPoint) {
    // A query that comes before this frame's layout would read old rectangles, so it lays out
    // first, without drawing.
    if (!laidOut_) layout(false);
    return hitAt(screenToWindow(screenPoint));
}

bool UiModule::pointerOverUi(int pointer) const {
    auto it = pointers_.find(pointer);
    // The front of the chain is the object actually hit; if it has since been destroyed the
    // reference is null and the answer is false.
    return it != pointers_.end() && !it->second.hovered.empty() && it->second.hovered.front();
}

std::vector<UiModule::Pointer> UiModule::gatherPointers() const {
    std::vector<Pointer> pointers;
    if (input_ == nullptr) return pointers;
    for (const Touch& touch : input_->touches()) {
        if (touch.fromMouse) continue;
        Pointer p;
        p.id = touch.fingerId;
        p.screen = screenToWindow(touch.position);
        p.began = touch.phase == TouchPhase::Began;
        p.ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
        p.cancelled = touch.phase == TouchPhase::Cancelled;
        // A touch is down from its first frame until the one in which it ends, so began and down
        // are both true at the start.
        p.down = !p.ended;
        pointers.push_back(p);
    }
    if (input_->mousePresent()) {
        Pointer p;
        p.id = kMousePointer;
        p.screen = screenToWindow(input_->mousePosition());
        p.began = input_->getMouseButtonDown(0);
        p.ended = input_->getMouseButtonUp(0);
        p.down = input_->getMouseButton(0);
        pointers.push_back(p);
    }
    return pointers;
}

// Builds the chain from the hit object up to its nearest canvas and compares it with the previous
// one. Objects in both chains get no call, so moving from a button's label to its background does
// not make the button exit and enter again. A null hit leaves everything.
void UiModule::updateHover(PointerState& state, Object* hit) {
    std::vector<Ref<Object>> chain;
    for (Object* o = hit; o != nullptr; o = o->parent()) {
        chain.emplace_back(o);
        if (o->getComponent<Canvas>() != nullptr) break;
    }
    std::vector<Ref<Object>> old = std::move(state.hovered);
    // The new chain is stored before any handler runs, so a handler that asks pointerOverUi() gets
    // the new state. Exits are all sent before enters.
    state.hovered = chain;
    for (const Ref<Object>& ref : old) {
        Object* o = ref.get();
        if (o == nullptr || contains(chain, o)) continue;
        // hoverCount_ is a count because several pointers can be over one widget; it is kept from
        // going below zero.
        if (Selectable* s = selectableOf(*o)) s->hoverCount_ = std::max(0, s->hoverCount_ - 1);
        notifyComponents(*o, [](Component& c) { c.onPointerExit(); });
    }
    for (const Ref<Object>& ref : chain) {
        Object* o = ref.get();
        if (o == nullptr || contains(old, o)) continue;
        if (Selectable* s = selectableOf(*o)) ++s->hoverCount_;
        notifyComponents(*o, [](Component& c) { c.onPointerEnter(); });
    }
}

// Lets go of all that a pointer holds, with exit calls but no click.
void UiModule::releaseAll(PointerState& state) {
    updateHover(state, nullptr);
    if (Component* c = state.pressed.get()) {
        if (auto* s = dynamic_cast<Selectable*>(c)) s->pressCount_ = std::max(0, s->pressCount_ - 1);
    }
    state.pressed = {};
    if (OnScreenJoystick* j = state.joystick.get()) {
        j->owner_ = OnScreenJoystick::kFree;
        j->setOffset(Vec2{0.0f}, 1.0f);
    }
    state.joystick = {};
}

// Takes one pointer through a frame in a fixed order: hover, press, drag, joystick, release. What
// was pressed or grabbed stays in state between frames, so a drag keeps reaching its widget after
// the pointer has left it.
void UiModule::handlePointer(const Pointer& p, PointerState& state) {
    bool touch = p.id != kMousePointer;
    Object* hit = hitAt(p.screen);
    // The mouse hovers whether or not a button is held. A touch in its ending frame is skipped
    // here, and its hover is cleared at the end instead.
    if (!touch || p.down || p.began) updateHover(state, hit);

    if (p.began) {
        bool claimed = false;
        // Climbs from the hit object so that a press on a child reaches the widget around it. The
        // nearest enabled joystick or selectable claims the press, and the search goes no higher
        // than the canvas.
        for (Object* o = hit; o != nullptr && !claimed; o = o->parent()) {
            if (auto* joystick = o->getComponent<OnScreenJoystick>(); joystick != nullptr && joystick->enabled()) {
                claimed = true;
                // A joystick another pointer already owns still claims the press, so a second
                // finger on it neither takes it over nor drops the selection.
                if (joystick->owner_ == OnScreenJoystick::kFree && (touch || joystickFromMouse_)) {
                    joystick->owner_ = p.id;
                    state.joystick = Ref<OnScreenJoystick>(joystick);
                }
                break;
            }
            if (Selectable* s = selectableOf(*o)) {
                claimed = true;
                // A widget that does not react still claims the press: nothing behind it in the
                // hierarchy is pressed and the selection stays.
                if (!s->reactsToPointer()) break;
                state.pressed = Ref<Component>(&s->component());
                ++s->pressCount_;
                if (s->navigable) setSelected(o);
                if (RectTransform* r = o->getComponent<RectTransform>()) s->pointerDown(r->toLocal(p.screen));
                break;
            }
            if (o->getComponent<Canvas>() != nullptr) break;
        }
        if (!claimed) setSelected(nullptr);
    }

    // Dragging starts the frame after the press, since the first position has already gone to
    // pointerDown().
    if (Component* c = state.pressed.get(); c != nullptr && p.down && !p.began) {
        auto* s = dynamic_cast<Selectable*>(c);
        RectTransform* r = c->object().getComponent<RectTransform>();
        if (s != nullptr && r != nullptr && s->reactsToPointer()) s->pointerDrag(r->toLocal(p.screen));
    }
    if (OnScreenJoystick* j = state.joystick.get(); j != nullptr && p.down) {
        if (RectTransform* r = j->object().getComponent<RectTransform>()) {
            Vec2 centre = (r->rectMin() + r->rectMax()) * 0.5f;
            // Without a set range the knob may travel half the shorter side: a 200 by 120
            // rectangle gives 60.
            float travel = j->range > 0.0f ? j->range : std::min(r->rectSize().x, r->rectSize().y) * 0.5f;
            j->setOffset(r->toLocal(p.screen) - centre, travel);
        }
    }

    if (p.ended) {
        if (Component* c = state.pressed.get()) {
            auto* s = dynamic_cast<Selectable*>(c);
            if (s != nullptr) {
                // The press is taken off the count before click(), so click handlers already see
                // the widget released by this pointer.
                s->pressCount_ = std::max(0, s->pressCount_ - 1);
                // Releasing over a descendant, such as a button's label, still counts as over the
                // button; releasing elsewhere ends the press with no click.
                bool over = hit != nullptr && (hit == &c->object() || hit->isChildOf(c->object()));
                if (!p.cancelled && over && s->reactsToPointer()) s->click();
            }
        }
        state.pressed = {};
        if (OnScreenJoystick* j = state.joystick.get()) {
            j->owner_ = OnScreenJoystick::kFree;
            j->setOffset(Vec2{0.0f}, 1.0f);
        }
        state.joystick = {};
        if (touch) updateHover(state, nullptr);
    }
}

// Sets the sticks no pointer holds, from the first pad or back to the centre. Destroyed joysticks
// are removed first, which is why the loop uses each reference without a null check.
void UiModule::updateJoysticks() {
    joysticks_.erase(std::remove_if(joysticks_.begin(), joysticks_.end(), [](const Ref<OnScreenJoystick>& j) { return !j; }),
                     joysticks_.end());
    for (const Ref<OnScreenJoystick>& ref : joysticks_) {
        OnScreenJoystick* j = ref.get();
        // A held stick was already placed by handlePointer(), and writing here would overwrite the
        // finger's offset.
        if (j->held()) continue;
        RectTransform* r = j->object().getComponent<RectTransform>();
        float travel = j->range > 0.0f ? j->range : r != nullptr ? std::min(r->rectSize().x, r->rectSize().y) * 0.5f : 1.0f;
        Vec2 stick{0.0f};
        if (joystickFromPad_ && input_ != nullptr && input_->padCount() > 0 && j->isActiveAndEnabled()) {
            // The vertical value changes sign on its way to an offset: 0.5 on the pad with a
            // travel of 60 becomes -30.
            stick = Vec2{input_->padAxis(0, PadAxis::LeftX), -input_->padAxis(0, PadAxis::LeftY)};
        }
        j->setOffset(stick * travel, travel);
    }
}

}  // namespace platform
