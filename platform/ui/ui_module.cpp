#include "platform/ui/ui_module.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

constexpr const char* kSection = "ui";
constexpr float kNavigationThreshold = 0.5f;
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.1;

Vec4 tintFor(const Selectable& s, SelectableState state) {
    switch (state) {
        case SelectableState::Highlighted: return s.colors.highlighted;
        case SelectableState::Pressed: return s.colors.pressed;
        case SelectableState::Selected: return s.colors.selected;
        case SelectableState::Disabled: return s.colors.disabled;
        case SelectableState::Normal: break;
    }
    return s.colors.normal;
}

bool contains(const std::vector<Ref<Object>>& chain, const Object* object) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<Object>& r) { return r.get() == object; });
}

// Handlers may change the object's components, so they are taken first.
template <typename Call>
void notifyComponents(Object& object, Call call) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
        if (Component* c = target.get(); c != nullptr && c->enabled()) call(*c);
    }
}

}  // namespace

void declareUiSettings(SettingsSchema& schema) {
    schema.addBool(kSection, "joystickFromPad", true);
    schema.addBool(kSection, "joystickFromMouse", true);
    schema.addString(kSection, "submitButton", "AP1");
    schema.addString(kSection, "cancelButton", "BP1");
    schema.addString(kSection, "horizontalAxis", "Horizontal");
    schema.addString(kSection, "verticalAxis", "Vertical");
}

UiModule::UiModule(Engine& engine) : engine_(engine) {
    const Settings* settings = engine.service<Settings>();
    if (settings != nullptr && settings->schema().section(kSection) != nullptr) {
        joystickFromPad_ = settings->getBool(kSection, "joystickFromPad");
        joystickFromMouse_ = settings->getBool(kSection, "joystickFromMouse");
        submitButton_ = settings->getString(kSection, "submitButton");
        cancelButton_ = settings->getString(kSection, "cancelButton");
        horizontalAxis_ = settings->getString(kSection, "horizontalAxis");
        verticalAxis_ = settings->getString(kSection, "verticalAxis");
    }
}

UiModule::~UiModule() = default;

void UiModule::addCanvas(Canvas& canvas) { canvases_.emplace_back(canvas); }
void UiModule::addJoystick(OnScreenJoystick& joystick) { joysticks_.emplace_back(joystick); }

void UiModule::setSelected(Object* object) { selected_ = Ref<Object>(object); }

Vec2 UiModule::screenToWindow(Vec2 p) const { return Vec2{p.x, screen_.y - p.y}; }

Selectable* UiModule::selectableOf(Object& object) const {
    for (const auto& c : object.components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s != nullptr && c->enabled()) return s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Layout and drawing

void UiModule::layoutNow() { layout(false); }

void UiModule::layout(bool draw) {
    if (input_ == nullptr) input_ = engine_.service<InputModule>();
    if (input_ != nullptr) screen_ = input_->screenSize();
    hits_.clear();
    selectables_.clear();
    laidOut_ = true;
    if (draw) {
        // The renderer (when there is one) draws its own list; without it the list stays here.
        Renderer* renderer = engine_.service<Renderer>();
        target_ = renderer != nullptr ? &renderer->uiDrawList() : &ownList_;
        target_->clear();
    }
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }), canvases_.end());

    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        Object& object = canvas->object();
        if (!canvas->enabled() || !object.activeInHierarchy() || object.isBeingDestroyed()) continue;
        bool nested = false;
        for (Object* up = object.parent(); up != nullptr && !nested; up = up->parent()) nested = up->getComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    for (Canvas* canvas : roots) {
        Object& object = canvas->object();
        RectTransform* rect = object.getComponent<RectTransform>();
        if (rect == nullptr) continue;
        if (canvas->space == CanvasSpace::Screen) {
            Vec2 ref = glm::max(canvas->referenceResolution, Vec2{1.0f});
            float logW = std::log2(std::max(screen_.x, 1.0f) / ref.x);
            float logH = std::log2(std::max(screen_.y, 1.0f) / ref.y);
            float match = std::clamp(canvas->matchWidthOrHeight, 0.0f, 1.0f);
            float scale = std::exp2(logW + (logH - logW) * match);
            canvas->scale_ = scale;
            canvas->size_ = screen_ / scale;
            rect->pivot = Vec2{0.5f};
            rect->size_ = canvas->size_;
            Mat4 m{1.0f};
            m = glm::translate(m, Vec3{0.0f, screen_.y, 0.0f});
            m = glm::scale(m, Vec3{scale, -scale, 1.0f});
            m = glm::translate(m, Vec3{canvas->size_ * 0.5f, 0.0f});
            rect->toOutput_ = m;
        } else {
            canvas->scale_ = 1.0f;
            canvas->size_ = rect->sizeDelta;
            rect->size_ = rect->sizeDelta;
            rect->toOutput_ = glm::translate(object.localToWorld(), Vec3{rect->anchoredPosition, 0.0f});
        }
        rect->laidOut_ = true;
        UiCanvasBatch* batch = draw ? &target_->beginCanvas(canvas->space, canvas->sortOrder) : nullptr;
        layoutNode(object, nullptr, *canvas, draw, batch, nullptr);
    }
}

void UiModule::layoutNode(Object& node, RectTransform* parentRect, Canvas& canvas, bool draw, UiCanvasBatch* batch, const Mat4* placed) {
    if (!node.activeSelf() || node.isBeingDestroyed()) return;
    bool screen = canvas.space == CanvasSpace::Screen;
    RectTransform* rect = node.getComponent<RectTransform>();
    if (rect != nullptr && parentRect != nullptr) {
        if (screen) {
            Vec2 pLo = parentRect->rectMin(), pSize = parentRect->size_;
            Vec2 aMin = pLo + rect->anchorMin * pSize;
            Vec2 aMax = pLo + rect->anchorMax * pSize;
            Vec2 size = (aMax - aMin) + rect->sizeDelta;
            Vec3 local = node.localPosition();
            Vec2 position;
            if (placed != nullptr) {
                size = rect->sizeDelta;
                position = Vec2((*placed)[3]) + Vec2{local.x, local.y};
            } else {
                position = aMin + (aMax - aMin) * rect->pivot + rect->anchoredPosition + Vec2{local.x, local.y};
            }
            Vec3 scale = node.localScale();
            float angle = node.localEulerAngles().z * kDegToRad;
            Mat4 m = glm::translate(parentRect->toOutput_, Vec3{position, 0.0f});
            if (angle != 0.0f) m = glm::rotate(m, angle, Vec3{0.0f, 0.0f, 1.0f});
            m = glm::scale(m, Vec3{scale.x, scale.y, 1.0f});
            rect->toOutput_ = m;
            rect->size_ = size;
        } else {
            rect->toOutput_ = glm::translate(node.localToWorld(), Vec3{rect->anchoredPosition, 0.0f});
            rect->size_ = rect->sizeDelta;
        }
        rect->laidOut_ = true;
    }
    RectTransform* area = rect != nullptr ? rect : parentRect;
    if (area == nullptr) return;

    // Widgets first: they set their fills and handles and tint their images before drawing.
    for (const auto& c : node.components()) {
        if (!c->enabled()) continue;
        auto* selectable = dynamic_cast<Selectable*>(c.get());
        if (selectable == nullptr) continue;
        selectable->refreshVisuals();
        if (screen) selectables_.push_back(selectable);
        if (Image* image = selectable->image()) {
            image->setTint(tintFor(*selectable, selectable->state(selected_.get() == &node)));
        }
    }
    LayoutGroup* group = nullptr;
    for (const auto& c : node.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) group = g;
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (graphic == nullptr) continue;
        if (draw) {
            UiDrawContext context;
            context.batch = batch;
            context.fonts = &fonts_;
            context.pixelsPerUnit = screen ? glm::length(Vec3(area->toOutput_[0])) : 0.0f;
            graphic->draw(*area, context);
        }
        if (screen && graphic->raycastTarget) hits_.push_back(Hit{graphic, area, &node});
    }

    if (group == nullptr) {
        for (Object* child : node.children()) layoutNode(*child, area, canvas, draw, batch, nullptr);
        return;
    }
    std::vector<Object*> placedChildren;
    std::vector<RectTransform*> rects;
    for (Object* child : node.children()) {
        if (!child->activeSelf() || child->isBeingDestroyed()) continue;
        if (RectTransform* r = child->getComponent<RectTransform>()) {
            placedChildren.push_back(child);
            rects.push_back(r);
        }
    }
    std::vector<Vec2> places;
    group->arrange(rects, area->rectMin(), area->rectMax(), places);
    for (Object* child : node.children()) {
        auto it = std::find(placedChildren.begin(), placedChildren.end(), child);
        if (it == placedChildren.end()) {
            layoutNode(*child, area, canvas, draw, batch, nullptr);
            continue;
        }
        Mat4 at = glm::translate(Mat4{1.0f}, Vec3{places[size_t(it - placedChildren.begin())], 0.0f});
        layoutNode(*child, area, canvas, draw, batch, &at);
    }
}

void UiModule::render() { layout(true); }

void UiModule::endFrame() {
    // Objects destroyed this frame are gone now; the next layout finds what is left.
    hits_.clear();
    selectables_.clear();
    laidOut_ = false;
}

// ---------------------------------------------------------------------------------------------
// Pointers

Object* UiModule::hitAt(Vec2 windowPixels) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (!it->graphic->component().isActiveAndEnabled()) continue;
        if (it->rect->contains(windowPixels)) return it->object;
    }
    return nullptr;
}

Object* UiModule::hitTest(Vec2 screenPoint) {
    if (!laidOut_) layout(false);
    return hitAt(screenToWindow(screenPoint));
}

bool UiModule::pointerOverUi(int pointer) const {
    auto it = pointers_.find(pointer);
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

void UiModule::updateHover(PointerState& state, Object* hit) {
    std::vector<Ref<Object>> chain;
    for (Object* o = hit; o != nullptr; o = o->parent()) {
        chain.emplace_back(o);
        if (o->getComponent<Canvas>() != nullptr) break;
    }
    std::vector<Ref<Object>> old = std::move(state.hovered);
    state.hovered = chain;
    for (const Ref<Object>& ref : old) {
        Object* o = ref.get();
        if (o == nullptr || contains(chain, o)) continue;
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

void UiModule::handlePointer(const Pointer& p, PointerState& state) {
    bool touch = p.id != kMousePointer;
    Object* hit = hitAt(p.screen);
    if (!touch || p.down || p.began) updateHover(state, hit);

    if (p.began) {
        bool claimed = false;
        for (Object* o = hit; o != nullptr && !claimed; o = o->parent()) {
            if (auto* joystick = o->getComponent<OnScreenJoystick>(); joystick != nullptr && joystick->enabled()) {
                claimed = true;
                if (joystick->owner_ == OnScreenJoystick::kFree && (touch || joystickFromMouse_)) {
                    joystick->owner_ = p.id;
                    state.joystick = Ref<OnScreenJoystick>(joystick);
                }
                break;
            }
            if (Selectable* s = selectableOf(*o)) {
                claimed = true;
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

    if (Component* c = state.pressed.get(); c != nullptr && p.down && !p.began) {
        auto* s = dynamic_cast<Selectable*>(c);
        RectTransform* r = c->object().getComponent<RectTransform>();
        if (s != nullptr && r != nullptr && s->reactsToPointer()) s->pointerDrag(r->toLocal(p.screen));
    }
    if (OnScreenJoystick* j = state.joystick.get(); j != nullptr && p.down) {
        if (RectTransform* r = j->object().getComponent<RectTransform>()) {
            Vec2 centre = (r->rectMin() + r->rectMax()) * 0.5f;
            float travel = j->range > 0.0f ? j->range : std::min(r->rectSize().x, r->rectSize().y) * 0.5f;
            j->setOffset(r->toLocal(p.screen) - centre, travel);
        }
    }

    if (p.ended) {
        if (Component* c = state.pressed.get()) {
            auto* s = dynamic_cast<Selectable*>(c);
            if (s != nullptr) {
                s->pressCount_ = std::max(0, s->pressCount_ - 1);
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

void UiModule::updateJoysticks() {
    joysticks_.erase(std::remove_if(joysticks_.begin(), joysticks_.end(), [](const Ref<OnScreenJoystick>& j) { return !j; }),
                     joysticks_.end());
    for (const Ref<OnScreenJoystick>& ref : joysticks_) {
        OnScreenJoystick* j = ref.get();
        if (j->held()) continue;
        RectTransform* r = j->object().getComponent<RectTransform>();
        float travel = j->range > 0.0f ? j->range
                       : r != nullptr ? std::min(r->rectSize().x, r->rectSize().y) * 0.5f : 1.0f;
        Vec2 stick{0.0f};
        if (joystickFromPad_ && input_ != nullptr && input_->padCount() > 0 && j->isActiveAndEnabled()) {
            stick = Vec2{input_->padAxis(0, PadAxis::LeftX), -input_->padAxis(0, PadAxis::LeftY)};
        }
        j->setOffset(stick * travel, travel);
    }
}

// ---------------------------------------------------------------------------------------------
// Selection and navigation

void UiModule::navigate() {
    if (input_ == nullptr) return;
    Object* current = selected_.get();
    if (current != nullptr && !submitButton_.empty() && input_->getButtonDown(submitButton_)) {
        if (Selectable* s = selectableOf(*current); s != nullptr && s->isInteractable()) s->submit();
    }
    current = selected_.get();
    if (current != nullptr && !cancelButton_.empty() && input_->getButtonDown(cancelButton_)) {
        if (Selectable* s = selectableOf(*current)) s->onCancel.invoke();
    }

    float h = input_->hasInput(horizontalAxis_) ? input_->getAxis(horizontalAxis_) : 0.0f;
    float v = input_->hasInput(verticalAxis_) ? input_->getAxis(verticalAxis_) : 0.0f;
    int direction = -1;
    if (std::max(std::fabs(h), std::fabs(v)) >= kNavigationThreshold) {
        direction = std::fabs(h) >= std::fabs(v) ? (h > 0.0f ? 0 : 2) : (v > 0.0f ? 1 : 3);
    }
    double now = engine_.time().realTime();
    bool move = false;
    if (direction >= 0 && direction != navDirection_) {
        move = true;
        navRepeatAt_ = now + kRepeatDelay;
    } else if (direction >= 0 && now >= navRepeatAt_) {
        move = true;
        navRepeatAt_ = now + kRepeatInterval;
    }
    navDirection_ = direction;
    if (!move) return;

    auto candidate = [](Selectable* s) { return s->navigable && s->isInteractable(); };
    current = selected_.get();
    RectTransform* from = current != nullptr && current->activeInHierarchy() ? current->getComponent<RectTransform>() : nullptr;
    if (from == nullptr) {
        for (Selectable* s : selectables_) {
            if (candidate(s)) {
                setSelected(&s->component().object());
                return;
            }
        }
        return;
    }
    // Window pixels run down, so "up" is negative y.
    const Vec2 directions[4] = {{1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}};
    Vec2 d = directions[direction];
    Vec2 origin = Vec2(from->centre());
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : selectables_) {
        Object& o = s->component().object();
        if (&o == current || !candidate(s)) continue;
        RectTransform* r = o.getComponent<RectTransform>();
        if (r == nullptr) continue;
        Vec2 to = Vec2(r->centre()) - origin;
        float along = glm::dot(to, d);
        if (along <= 0.0f) continue;
        // Prefer what lies straight ahead and near: the projection over the squared distance.
        float score = along / glm::dot(to, to);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best != nullptr) setSelected(&best->component().object());
}

// ---------------------------------------------------------------------------------------------

void UiModule::pollInput() {
    layout(false);
    std::vector<Pointer> pointers = gatherPointers();
    for (const Pointer& p : pointers) {
        PointerState& state = pointers_[p.id];
        state.active = true;
        handlePointer(p, state);
    }
    // Touches that are gone (their end came and went, or the scene changed) let go of everything.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool seen = std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == it->first; });
        bool finished = it->first != kMousePointer && std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == it->first && p.ended; });
        if (!seen || finished) {
            releaseAll(it->second);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    updateJoysticks();
    navigate();
}

UiModule& installUi(Engine& engine) { return engine.addModule(std::make_unique<UiModule>(engine)); }

}  // namespace platform
