#pragma once
// Interface layouts as data: a JSON file describes a canvas (or a piece to hang under one) as a
// tree of named nodes, each a rectangle with optional parts (image, text, button, toggle,
// slider, scroll bar, joystick, row or column of children). The file is checked in full when it is read;
// the first fault comes back as one line naming the file, the node and the field. Building a
// checked layout cannot fail. The format is described in docs/ui-layouts.md.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace platform {

class Object;
class Scene;
class Image;
class Text;
class Button;
class Toggle;
class OnScreenJoystick;
class Scrollbar;
class Canvas;
class RectTransform;

// How a missing part is named in messages.
template <typename T>
const char* uiPartName() {
    return "part";
}
template <>
inline const char* uiPartName<Image>() {
    return "image";
}
template <>
inline const char* uiPartName<Text>() {
    return "text";
}
template <>
inline const char* uiPartName<Button>() {
    return "button";
}
template <>
inline const char* uiPartName<Toggle>() {
    return "toggle";
}
template <>
inline const char* uiPartName<Slider>() {
    return "slider";
}
template <>
inline const char* uiPartName<OnScreenJoystick>() {
    return "joystick";
}
template <>
inline const char* uiPartName<Scrollbar>() {
    return "scrollbar";
}
template <>
inline const char* uiPartName<LayoutGroup>() {
    return "group";
}
template <>
inline const char* uiPartName<RectTransform>() {
    return "rectangle";
}

// The pictures a layout may name ("picture": "disc"); pictures are made by code, not loaded.
using UiPictureBook = std::map<std::string, std::shared_ptr<const ImageData>, std::less<>>;

struct UiImageDesc {
    Vec4 color{1.0f};
    std::shared_ptr<const ImageData> picture;
    bool touches = true;
};

struct UiTextDesc {
    std::string text;
    FontStyle font = FontStyle::Regular;
    float size = 32.0f;
    Vec4 color{1.0f};
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Upper;
    bool wrap = false;
    float lineSpacing = 1.0f;
    bool touches = false;
};

// What buttons, toggles and sliders share.
struct UiSelectableDesc {
    bool interactable = true;
    std::optional<bool> navigable;  // unset keeps the widget's own default
    ColorBlock colors;
};

struct UiToggleDesc {
    UiSelectableDesc selectable;
    bool on = true;
    std::string checkmark;  // path of a node under this one; empty for none
};

struct UiSliderDesc {
    UiSelectableDesc selectable;
    float min = 0.0f;
    float max = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::string fill;  // paths of nodes under this one
    std::string handle;
};

// A scroll bar: its value 1 shows a page's start (the handle at the top, bottom-to-top).
struct UiScrollbarDesc {
    UiSelectableDesc selectable;
    SliderDirection direction = SliderDirection::BottomToTop;
    float size = 0.2f;  // the handle's share of the bar
    float value = 1.0f;
    std::string handle;  // path of a node under this one; empty for none
};

struct UiJoystickDesc {
    std::string knob;  // path of a node under this one
    float range = 0.0f;
    float deadZone = 0.1f;
};

struct UiGroupDesc {
    LayoutDirection direction = LayoutDirection::Horizontal;
    float spacing = 0.0f;
    Vec4 padding{0.0f};
    Vec2 alignment{0.5f, 0.5f};
};

struct UiNodeDesc {
    std::string name;
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
    bool hidden = false;
    std::optional<UiImageDesc> image;
    std::optional<UiTextDesc> text;
    std::optional<UiSelectableDesc> button;
    std::optional<UiToggleDesc> toggle;
    std::optional<UiSliderDesc> slider;
    std::optional<UiScrollbarDesc> scrollbar;
    std::optional<UiJoystickDesc> joystick;
    std::optional<UiGroupDesc> group;
    std::vector<UiNodeDesc> children;
};

struct UiCanvasDesc {
    std::string name;
    int sortOrder = 0;
    CanvasSpace space = CanvasSpace::Screen;
    Vec2 size{100.0f};  // a world canvas's size in its own units
    Vec3 scale{1.0f};   // a world canvas's object scale: world units per canvas unit
    bool fit = false;   // a screen canvas that keeps the whole reference in the window
};

struct UiLayout {
    std::string source;                  // the file, for messages
    std::optional<UiCanvasDesc> canvas;  // none: the nodes hang under a parent the game gives
    std::vector<UiNodeDesc> nodes;
    std::map<std::string, UiNodeDesc, std::less<>> templates;
    std::map<std::string, std::string, std::less<>> strings;

    // A text of the "strings" table; empty (and a logged line) when absent.
    const std::string& string(std::string_view key) const;
};

struct UiLayoutLoad {
    std::shared_ptr<const UiLayout> layout;
    std::string error;  // one line naming the file, the node and the field; empty on success
};

UiLayoutLoad loadUiLayout(const std::string& path, const UiPictureBook& pictures);
UiLayoutLoad parseUiLayout(std::string_view text, const std::string& sourceName, const UiPictureBook& pictures);

// The objects a layout was built into, found by path: "Card/Title" is the node "Title" under the
// node "Card" under a top node (the first of that name among its siblings).
class UiNodes {
public:
    UiNodes() = default;
    UiNodes(std::string source, Object* root, std::string prefix = {})
        : source_(std::move(source)), prefix_(std::move(prefix)), root_(root) {}

    // The canvas, or the parent the nodes were built under (or the template's root).
    Object* root() const { return root_; }
    // The node at the path; nullptr, with one logged line naming the file and the path, when
    // the layout has no such node.
    Object* node(std::string_view path) const;
    // A part of the node at the path; nullptr, with one logged line, when node or part is absent.
    template <typename T>
    T* get(std::string_view path) const;
    // The nodes under the node at the path (no root, and one logged line, when it is absent).
    UiNodes under(std::string_view path) const { return {source_, node(path), prefix_ + std::string(path) + "/"}; }

private:
    void missingPart(std::string_view path, std::string_view part) const;
    std::string source_;
    std::string prefix_;  // the path of the root, for messages
    Object* root_ = nullptr;
};

// Builds the layout's canvas (under `parent` if one is given) or, for a layout without a
// canvas, its nodes under `parent`.
UiNodes buildUiLayout(Scene& scene, const UiLayout& layout, Object* parent = nullptr);
// Builds the named template of the layout as a scene template called `objectName`.
UiNodes buildUiTemplate(Scene& scene, const UiLayout& layout, std::string_view templateName, std::string objectName);

// Finds a node under `from` by a path of names; nullptr when absent.
Object* findUiNode(Object& from, std::string_view path);

}  // namespace platform

#include "platform/core/object.h"

template <typename T>
T* platform::UiNodes::get(std::string_view path) const {
    Object* o = node(path);
    if (o == nullptr) return nullptr;
    T* part = o->getComponent<T>();
    if (part == nullptr) missingPart(path, uiPartName<T>());
    return part;
}
