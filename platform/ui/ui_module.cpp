#include "platform/ui/ui_module.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

constexpr const char* kSection = "ui";

}  // namespace

void declareUiSettings(SettingsSchema& schema) {
    schema.addBool(kSection, "joystickFromPad", true);
    schema.addBool(kSection, "joystickFromMouse", true);
    schema.addString(kSection, "submitButton", "AP1");
    schema.addString(kSection, "cancelButton", "BP1");
    schema.addString(kSection, "horizontalAxis", "Horizontal");
    schema.addString(kSection, "verticalAxis", "Vertical");
    // The frame-rate counter in a corner of the screen (FrameRateCounter), off as shipped.
    schema.addBool(kSection, "showFrameRate", false);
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

void UiModule::setSelected(Object* object) {
    if (object != nullptr && !insideModal(object)) return;
    selected_ = Ref<Object>(object);
}

void UiModule::setModalRoot(Object* root) { modal_ = root != nullptr ? Ref<Object>(root) : Ref<Object>(); }

Object* UiModule::modalRoot() const {
    Object* root = modal_.get();
    return root != nullptr && root->activeInHierarchy() && !root->isBeingDestroyed() ? root : nullptr;
}

bool UiModule::insideModal(const Object* object) const {
    const Object* root = modalRoot();
    if (root == nullptr) return true;
    for (const Object* o = object; o != nullptr; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

Vec2 UiModule::screenToWindow(Vec2 p) const { return Vec2{p.x, screen_.y - p.y}; }

Selectable* UiModule::selectableOf(Object& object) const {
    for (const auto& c : object.components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s != nullptr && c->enabled()) return s;
    }
    return nullptr;
}

// Without a renderer nothing draws the list: the render step lays the canvases out (what was
// moved in this frame's updates is where the next frame's input and the built-in player find
// it) and leaves the list to the first reader. Filling it was a tenth of a headless frame.
void UiModule::render() {
    drawPending_ = engine_.service<Renderer>() == nullptr;
    layout(!drawPending_);
}

const UiDrawList& UiModule::drawList() {
    if (drawPending_) {
        drawPending_ = false;
        layout(true);
    }
    return *target_;
}

void UiModule::endFrame() {
    // Objects destroyed this frame are gone now; the next layout finds what is left.
    hits_.clear();
    selectables_.clear();
    laidOut_ = false;
}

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
        bool finished = it->first != kMousePointer && std::any_of(pointers.begin(), pointers.end(),
                                                                  [&](const Pointer& p) { return p.id == it->first && p.ended; });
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
