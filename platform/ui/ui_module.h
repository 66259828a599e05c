#pragma once
// The interface service. In the input step of every frame (after the input module) it lays the
// canvases out, finds what each pointer is over, sends pointer enter and exit, presses, drags
// and clicks widgets, moves the joysticks, and handles keyboard and pad navigation, submit and
// cancel for the current selection. In the render step it lays the canvases out again and fills
// the draw list the renderer draws.
//
// Pointers: every touch is one (its finger id), and the mouse is one more (kMousePointer) that
// also hovers; the mouse's own touch is not counted twice.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/font.h"

namespace platform {

class Engine;
class Settings;
class SettingsSchema;
class InputModule;
class Canvas;
class Graphic;
class RectTransform;
class Selectable;
class LayoutGroup;
class OnScreenJoystick;
class Object;

// Declares the "ui" section: joystick sources, submit and cancel names, navigation axes.
void declareUiSettings(SettingsSchema& schema);

class UiModule : public EngineModule {
public:
    static constexpr int kMousePointer = -1;

    explicit UiModule(Engine& engine);
    ~UiModule() override;

    void pollInput() override;
    void render() override;
    void endFrame() override;
    void sceneUnloading(Scene& scene) override;
    void objectDestroyed(Object& object) override;

    // What the latest render step drew (the renderer's own list when it is installed). Without a
    // renderer the render step only lays the canvases out, and the list is filled when asked for.
    const UiDrawList& drawList();
    FontLibrary& fonts() { return fonts_; }

    // The current selection: one object (or none). While a modal root is shown, an object
    // outside it is not taken.
    Object* selected() const { return selected_.get(); }
    void setSelected(Object* object);
    // A modal root (a card over everything else): while it is shown, pointers, navigation,
    // submit and cancel reach only the nodes under it, so nothing behind it can be pressed.
    // Null, or the root gone or hidden, lets everything through again.
    void setModalRoot(Object* root);
    Object* modalRoot() const;
    // The named buttons that submit to and cancel the selection (changeable while running).
    void setSubmitButton(std::string name) { submitButton_ = std::move(name); }
    void setCancelButton(std::string name) { cancelButton_ = std::move(name); }
    const std::string& submitButton() const { return submitButton_; }
    const std::string& cancelButton() const { return cancelButton_; }

    // The topmost object under a screen point (pixels, origin bottom-left) whose graphic takes
    // touches, or none.
    Object* hitTest(Vec2 screenPoint);
    // Whether a pointer is over a graphic that takes touches.
    bool pointerOverUi(int pointer) const;
    // Lays every canvas out at once (tests measure after it).
    void layoutNow();

    void setJoystickFromPad(bool on) { joystickFromPad_ = on; }
    void setJoystickFromMouse(bool on) { joystickFromMouse_ = on; }

    // Canvases and joysticks announce themselves when created.
    void addCanvas(Canvas& canvas);
    void addJoystick(OnScreenJoystick& joystick);

private:
    struct Hit {
        Graphic* graphic;
        RectTransform* rect;
        Object* object;
    };
    struct Pointer {
        int id = 0;
        Vec2 screen{0.0f};  // window pixels, y down
        bool began = false, ended = false, cancelled = false, down = false;
    };
    struct PointerState {
        std::vector<Ref<Object>> hovered;
        Ref<Component> pressed;  // the selectable pressed by this pointer
        Ref<OnScreenJoystick> joystick;
        bool active = false;
    };
    // The interface parts of one object, found once and kept until its components change:
    // laying out runs twice a frame over every node, and searching components by type is slow.
    struct NodeParts {
        HandleId object;
        uint32_t version = 0;
        RectTransform* rect = nullptr;
        std::vector<std::pair<Component*, Selectable*>> selectables;
        struct Piece {
            Component* component;
            Graphic* graphic;    // or null
            LayoutGroup* group;  // or null
        };
        std::vector<Piece> drawnOrGrouping;  // graphics and layout groups, in component order
    };
    const NodeParts& partsOf(Object& node);
    void layout(bool draw);
    void layoutNode(Object& node, RectTransform* parentRect, Canvas& canvas, bool draw, UiCanvasBatch* batch, const Vec2* placed);
    std::vector<Pointer> gatherPointers() const;
    void handlePointer(const Pointer& pointer, PointerState& state);
    void updateHover(PointerState& state, Object* hit);
    void releaseAll(PointerState& state);
    void updateJoysticks();
    void navigate();
    Object* hitAt(Vec2 windowPixels) const;
    Vec2 screenToWindow(Vec2 screenPoint) const;
    Selectable* selectableOf(Object& object) const;
    bool insideModal(const Object* object) const;

    Engine& engine_;
    InputModule* input_ = nullptr;
    FontLibrary fonts_;
    UiDrawList ownList_;
    UiDrawList* target_ = &ownList_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<OnScreenJoystick>> joysticks_;
    std::unordered_map<const Object*, NodeParts> parts_;
    std::vector<Hit> hits_;                 // graphics that take touches, bottom first
    std::vector<Selectable*> selectables_;  // shown, in draw order (navigation candidates)
    std::map<int, PointerState> pointers_;
    Ref<Object> selected_;
    Ref<Object> modal_;
    std::string submitButton_ = "AP1";
    std::string cancelButton_ = "BP1";
    std::string horizontalAxis_ = "Horizontal";
    std::string verticalAxis_ = "Vertical";
    bool joystickFromPad_ = true;
    bool joystickFromMouse_ = true;
    Vec2 screen_{1920.0f, 1080.0f};
    bool laidOut_ = false;      // hits_ and selectables_ are of this frame
    bool drawPending_ = false;  // headless: the latest render step's list is still to be filled
    int navDirection_ = -1;     // 0 right, 1 up, 2 left, 3 down
    double navRepeatAt_ = 0.0;
};

UiModule& installUi(Engine& engine);

}  // namespace platform
