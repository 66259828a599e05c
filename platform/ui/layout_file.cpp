/*
 * Turns a JSON description of an interface into scene objects in two stages. The reading stage
 * checks the nesting depth, parses the text and walks it with one Reader, which gives a complete
 * UiLayout or stops at the first fault with a one-line error; no scene is touched there. The
 * building stage walks the finished descriptions and creates objects and components, relying on
 * the part paths the reader has already looked up. Within the reader, strings, colours and styles
 * must be read before the nodes that name them. Later lookups by path go through UiNodes, which
 * logs what it cannot find.
 */
#include "platform/ui/layout_file.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/scene.h"
#include "platform/settings/setting_json.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// The first fault found, thrown to the top of the reader and turned into the load's error.
struct LayoutFault {
    std::string line;
};

// Where the reader is: the file, the node's path and the field, for the one-line message.
class Reader {
public:
    // Both arguments are kept by reference, so the source name and the picture book must outlive
    // the reader.
    Reader(const std::string& source, const UiPictureBook& pictures) : source_(source), pictures_(pictures) {}

    // Builds the message from the outside in and throws it, for example: hud.json: node
    // "panel/ok": button.navigable: expected true or false, got 1. An empty node_ or `where` is
    // left out. Being [[noreturn]], it lets functions that return a value end in a call to it.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        std::string line = source_ + ": ";
        if (!node_.empty()) line += "node \"" + node_ + "\": ";
        if (!where.empty()) line += where + ": ";
        // Names and keys come from the file: shown so that none can break the line.
        throw LayoutFault{printable(line + what)};
    }

    // Cuts long values so the message stays short: a dump of 50 bytes becomes its first 37 and
    // three dots, 40 in all.
    static std::string shown(const Json& value) {
        std::string text = value.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    }

    // Refuses misspelt or misplaced fields instead of ignoring them: "color" in an image fails,
    // and the message lists colour, picture and touches. Where a style is merged in, the callers
    // run this on the merged object, so the fields that came from the style are checked as well.
    void onlyFields(const Json& object, const std::string& where, std::initializer_list<const char*> fields) const {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* f : fields) known = known || key == f;
            if (!known) {
                std::string list;
                for (const char* f : fields) list += std::string(list.empty() ? "" : ", ") + f;
                fail(where, "unknown field \"" + key + "\" (known: " + list + ")");
            }
        }
    }

    // Hands the same value back so that the check can stand inside an expression; the reference is
    // good only while the JSON it came from lives.
    const Json& object(const Json& value, const std::string& where) const {
        if (!value.is_object()) fail(where, "expected an object, got " + shown(value));
        return value;
    }
    // The scalar readers convert nothing: "12" in quotes is not a number here, and 1 is not a
    // boolean.
    float number(const Json& value, const std::string& where) const {
        if (!value.is_number() || !std::isfinite(value.get<double>())) fail(where, "expected a number, got " + shown(value));
        return value.get<float>();
    }
    bool boolean(const Json& value, const std::string& where) const {
        if (!value.is_boolean()) fail(where, "expected true or false, got " + shown(value));
        return value.get<bool>();
    }
    std::string text(const Json& value, const std::string& where) const {
        if (!value.is_string()) fail(where, "expected a string, got " + shown(value));
        return value.get<std::string>();
    }
    Vec2 pair(const Json& value, const std::string& where) const {
        // The element types are tested here first so that the message shows the whole pair rather
        // than one half of it; number() then reads each element.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            fail(where, "expected two numbers [x, y], got " + shown(value));
        }
        return {number(value[0], where), number(value[1], where)};
    }
    Vec4 four(const Json& value, const std::string& where) const {
        if (!value.is_array() || value.size() != 4) fail(where, "expected four numbers, got " + shown(value));
        return {number(value[0], where), number(value[1], where), number(value[2], where), number(value[3], where)};
    }
    // Compares the string with the option names exactly, case included, and returns the value
    // paired with the match. The list of names is filled only for the message, once nothing has
    // matched or the value is no string.
    template <typename E>
    E choice(const Json& value, const std::string& where, std::initializer_list<std::pair<const char*, E>> options) const {
        std::string list;
        if (value.is_string()) {
            for (const auto& [name, e] : options) {
                if (value.get<std::string>() == name) return e;
            }
        }
        for (const auto& option : options) list += std::string(list.empty() ? "" : ", ") + option.first;
        fail(where, "expected one of " + list + ", got " + shown(value));
    }

    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] in 0..1, or a colour of the file's table.
    Vec4 colour(const Json& value, const std::string& where) const {
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            // The table is asked before the hex forms. It cannot hide one of them, because
            // readColours refuses names that start with #.
            if (auto it = colours_.find(s); it != colours_.end()) return it->second;
            if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                Vec4 c{1.0f};
                // Two hex digits make one channel: "#FF8000" runs i = 0, 1, 2 over "FF", "80" and
                // "00" and gives (1, 0.502, 0). Alpha keeps its 1 unless a fourth pair is there.
                for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
                    c[int(i)] = float(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
                return c;
            }
        } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            Vec4 c{1.0f};
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                // Once an element fails, ok stays false and the rest are not read. The order of
                // the tests matters: get<double> on something that is no number would throw the
                // library's own exception, not a LayoutFault.
                ok = ok && value[i].is_number() && value[i].get<double>() >= 0.0 && value[i].get<double>() <= 1.0;
                if (ok) c[int(i)] = value[i].get<float>();
            }
            if (ok) return c;
        }
        fail(where, "bad colour " + shown(value) +
                        ": expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] in 0..1 or a name from \"colours\"");
    }

    // A picture is named, not loaded: the name must be a key of the book the caller passed, and
    // the layout takes the pointer stored there.
    std::shared_ptr<const ImageData> picture(const Json& value, const std::string& where) const {
        const std::string name = text(value, where);
        auto it = pictures_.find(name);
        if (it == pictures_.end()) {
            std::string list;
            for (const auto& [known, image] : pictures_) list += std::string(list.empty() ? "" : ", ") + known;
            fail(where, "unknown picture \"" + name + "\" (known: " + list + ")");
        }
        return it->second;
    }

    void readColours(const Json& table) {
        object(table, "colours");
        // A colour may name another one only if that name is already in the table. The JSON
        // library's default objects iterate in key order, not file order, so "b" can refer to "a"
        // but "a" cannot refer to "b".
        for (const auto& [name, value] : table.items()) {
            if (name.empty() || name[0] == '#') fail("colours", "a colour name must not be empty or start with #");
            colours_[name] = colour(value, "colours." + name);
        }
    }

    void readTextStyles(const Json& table) {
        object(table, "textStyles");
        for (const auto& [name, value] : table.items()) {
            object(value, "textStyles." + name);
            // Styles are one level deep, so merging never has to follow a chain or meet a cycle.
            // The other fields are read when a text uses the style, and a fault in them is then
            // reported under that text's node.
            if (value.contains("style")) fail("textStyles." + name, "a style cannot name another style");
            textStyles_[name] = value;
        }
    }

    // Keeps each style as JSON rather than as a finished description, so that styled() can lay a
    // widget's own fields over it. The colour table has to be filled by now, because the trial
    // reading looks up colour names.
    void readButtonStyles(const Json& table) {
        object(table, "buttonStyles");
        for (const auto& [name, value] : table.items()) {
            const std::string where = "buttonStyles." + name;
            object(value, where);
            onlyFields(value, where, {"interactable", "navigable", "colours"});
            selectable(value, where, {});  // checked here, so a style no widget names is checked too
            buttonStyles_[name] = value;
        }
    }

    // A button's, toggle's or slider's fields over those of the style it names.
    Json styled(const Json& given, const std::string& where) const {
        object(given, where);
        // Without a style the fields come back as given, and the caller checks them in the same
        // way as merged ones.
        if (!given.contains("style")) return given;
        const std::string name = text(given["style"], where + ".style");
        auto it = buttonStyles_.find(name);
        if (it == buttonStyles_.end()) fail(where + ".style", "unknown button style \"" + name + "\"");
        Json j = it->second;
        for (const auto& [key, value] : given.items()) {
            // Colours merge state by state, while any other field replaces the style's whole
            // value. A style with normal A and pressed B, under a widget that gives only pressed
            // C, yields normal A and pressed C. If the widget's "colours" is no object, it
            // replaces the style's and selectable() then reports it.
            if (key == "colours" && value.is_object() && j.contains("colours")) {
                for (const auto& [state, c] : value.items()) j["colours"][state] = c;
            } else {
                j[key] = value;
            }
        }
        // The loop above copied the widget's "style" field as well; left in, it would be refused
        // as unknown by the caller's onlyFields.
        j.erase("style");
        return j;
    }

    // `s` carries the defaults in and the result out: a field the JSON lacks keeps what the caller
    // put there. The same goes for the separate colour states, so a widget can set only "pressed".
    UiSelectableDesc selectable(const Json& j, const std::string& where, UiSelectableDesc s) const {
        if (j.contains("interactable")) s.interactable = boolean(j["interactable"], where + ".interactable");
        if (j.contains("navigable")) s.navigable = boolean(j["navigable"], where + ".navigable");
        if (j.contains("colours")) {
            const Json& c = object(j["colours"], where + ".colours");
            onlyFields(c, where + ".colours", {"normal", "highlighted", "pressed", "selected", "disabled"});
            const std::string w = where + ".colours.";
            if (c.contains("normal")) s.colors.normal = colour(c["normal"], w + "normal");
            if (c.contains("highlighted")) s.colors.highlighted = colour(c["highlighted"], w + "highlighted");
            if (c.contains("pressed")) s.colors.pressed = colour(c["pressed"], w + "pressed");
            if (c.contains("selected")) s.colors.selected = colour(c["selected"], w + "selected");
            if (c.contains("disabled")) s.colors.disabled = colour(c["disabled"], w + "disabled");
        }
        return s;
    }

    UiImageDesc image(const Json& j) const {
        object(j, "image");
        onlyFields(j, "image", {"colour", "picture", "touches"});
        UiImageDesc s;
        if (j.contains("colour")) s.color = colour(j["colour"], "image.colour");
        if (j.contains("picture")) s.picture = picture(j["picture"], "image.picture");
        if (j.contains("touches")) s.touches = boolean(j["touches"], "image.touches");
        return s;
    }

    UiTextDesc textPart(const Json& given) const {
        object(given, "text");
        Json j = given;
        if (given.contains("style")) {
            const std::string name = text(given["style"], "text.style");
            auto it = textStyles_.find(name);
            if (it == textStyles_.end()) fail("text.style", "unknown text style \"" + name + "\"");
            j = it->second;
            // The text's own fields win over the style's, each as a whole: a style of size 40 and
            // bold under a text that gives size 24 reads as bold at 24.
            for (const auto& [key, value] : given.items()) j[key] = value;
            j.erase("style");
        }
        onlyFields(j, "text",
                   {"text", "string", "font", "size", "colour", "align", "vertical", "wrap", "lineSpacing", "touches"});
        UiTextDesc s;
        // Tested after the merge, so a style that sets "text" also clashes with a node that sets
        // "string".
        if (j.contains("text") && j.contains("string")) fail("text", "give \"text\" or \"string\", not both");
        if (j.contains("text")) s.text = text(j["text"], "text.text");
        if (j.contains("string")) {
            const std::string key = text(j["string"], "text.string");
            // The key is resolved while reading, so a missing string fails the load instead of
            // showing up later as a blank text. strings_ must be set before any node is read;
            // read() does that first.
            auto it = strings_->find(key);
            if (it == strings_->end()) fail("text.string", "no \"" + key + "\" in \"strings\"");
            s.text = it->second;
        }
        if (j.contains("font"))
            s.font = choice<FontStyle>(j["font"], "text.font", {{"regular", FontStyle::Regular}, {"bold", FontStyle::Bold}});
        if (j.contains("size")) {
            s.size = number(j["size"], "text.size");
            if (s.size <= 0.0f) fail("text.size", "expected a size above 0, got " + shown(j["size"]));
        }
        if (j.contains("colour")) s.color = colour(j["colour"], "text.colour");
        if (j.contains("align")) {
            s.align = choice<HorizontalAlign>(
                j["align"], "text.align",
                {{"left", HorizontalAlign::Left}, {"center", HorizontalAlign::Center}, {"right", HorizontalAlign::Right}});
        }
        if (j.contains("vertical")) {
            s.vertical = choice<VerticalAlign>(
                j["vertical"], "text.vertical",
                {{"upper", VerticalAlign::Upper}, {"middle", VerticalAlign::Middle}, {"lower", VerticalAlign::Lower}});
        }
        if (j.contains("wrap")) s.wrap = boolean(j["wrap"], "text.wrap");
        if (j.contains("lineSpacing")) s.lineSpacing = number(j["lineSpacing"], "text.lineSpacing");
        if (j.contains("touches")) s.touches = boolean(j["touches"], "text.touches");
        return s;
    }

    UiSliderDesc sliderPart(const Json& given) const {
        const Json j = styled(given, "slider");
        onlyFields(
            j, "slider",
            {"interactable", "navigable", "colours", "min", "max", "value", "wholeNumbers", "direction", "fill", "handle"});
        UiSliderDesc s;
        UiSelectableDesc base;
        base.navigable = false;  // sliders are dragged, not navigated, unless the file says so
        s.selectable = selectable(j, "slider", base);
        if (j.contains("min")) s.min = number(j["min"], "slider.min");
        if (j.contains("max")) s.max = number(j["max"], "slider.max");
        // Compared once both are read, so a file that gives only one limit is checked against the
        // default of the other. Equal limits pass.
        if (s.max < s.min) fail("slider.max", "below slider.min");
        // Without a "value" the slider starts at its lower limit, so this has to follow the
        // reading of "min".
        s.value = s.min;
        if (j.contains("value")) s.value = number(j["value"], "slider.value");
        if (j.contains("wholeNumbers")) s.wholeNumbers = boolean(j["wholeNumbers"], "slider.wholeNumbers");
        if (j.contains("direction")) {
            s.direction = choice<SliderDirection>(j["direction"], "slider.direction",
                                                  {{"left-to-right", SliderDirection::LeftToRight},
                                                   {"right-to-left", SliderDirection::RightToLeft},
                                                   {"bottom-to-top", SliderDirection::BottomToTop},
                                                   {"top-to-bottom", SliderDirection::TopToBottom}});
        }
        if (j.contains("fill")) s.fill = text(j["fill"], "slider.fill");
        if (j.contains("handle")) s.handle = text(j["handle"], "slider.handle");
        return s;
    }

    UiScrollbarDesc scrollbarPart(const Json& given) const {
        const Json j = styled(given, "scrollbar");
        onlyFields(j, "scrollbar", {"interactable", "navigable", "colours", "direction", "size", "value", "handle"});
        UiScrollbarDesc s;
        UiSelectableDesc base;
        base.navigable = false;  // scroll bars are dragged, not navigated, unless the file says so
        s.selectable = selectable(j, "scrollbar", base);
        if (j.contains("direction")) {
            s.direction = choice<SliderDirection>(j["direction"], "scrollbar.direction",
                                                  {{"left-to-right", SliderDirection::LeftToRight},
                                                   {"right-to-left", SliderDirection::RightToLeft},
                                                   {"bottom-to-top", SliderDirection::BottomToTop},
                                                   {"top-to-bottom", SliderDirection::TopToBottom}});
        }
        if (j.contains("size")) {
            s.size = number(j["size"], "scrollbar.size");
            // The size must be above 0 and may be 1, while "value" below may take both ends of
            // 0..1.
            if (!(s.size > 0.0f && s.size <= 1.0f))
                fail("scrollbar.size", "expected a share in 0..1 above 0, got " + shown(j["size"]));
        }
        if (j.contains("value")) {
            s.value = number(j["value"], "scrollbar.value");
            if (!(s.value >= 0.0f && s.value <= 1.0f))
                fail("scrollbar.value", "expected a value in 0..1, got " + shown(j["value"]));
        }
        if (j.contains("handle")) s.handle = text(j["handle"], "scrollbar.handle");
        return s;
    }

    UiToggleDesc togglePart(const Json& given) const {
        const Json j = styled(given, "toggle");
        onlyFields(j, "toggle", {"interactable", "navigable", "colours", "on", "checkmark"});
        UiToggleDesc s;
        s.selectable = selectable(j, "toggle", {});
        if (j.contains("on")) s.on = boolean(j["on"], "toggle.on");
        if (j.contains("checkmark")) s.checkmark = text(j["checkmark"], "toggle.checkmark");
        return s;
    }

    UiJoystickDesc joystickPart(const Json& j) const {
        object(j, "joystick");
        onlyFields(j, "joystick", {"knob", "range", "deadZone"});
        UiJoystickDesc s;
        // The knob is the one field a joystick must have: node() looks its path up without first
        // asking whether it is empty, and buildNode() uses the result directly.
        if (!j.contains("knob")) fail("joystick", "missing required field \"knob\"");
        s.knob = text(j["knob"], "joystick.knob");
        if (j.contains("range")) s.range = number(j["range"], "joystick.range");
        if (j.contains("deadZone")) s.deadZone = number(j["deadZone"], "joystick.deadZone");
        return s;
    }

    UiGroupDesc groupPart(const Json& j) const {
        object(j, "group");
        onlyFields(j, "group", {"direction", "spacing", "padding", "alignment"});
        UiGroupDesc s;
        if (j.contains("direction")) {
            s.direction =
                choice<LayoutDirection>(j["direction"], "group.direction",
                                        {{"horizontal", LayoutDirection::Horizontal}, {"vertical", LayoutDirection::Vertical}});
        }
        if (j.contains("spacing")) s.spacing = number(j["spacing"], "group.spacing");
        if (j.contains("padding")) s.padding = four(j["padding"], "group.padding");
        if (j.contains("alignment")) s.alignment = pair(j["alignment"], "group.alignment");
        return s;
    }

    // Shares of a rectangle, with x growing to the right and y growing upwards: "bottom-left" is
    // (0, 0) and "top" is (0.5, 1). Anchors and pivots use the same names.
    static constexpr std::pair<const char*, Vec2> kPoints[] = {
        {"bottom-left", {0.0f, 0.0f}}, {"bottom", {0.5f, 0.0f}}, {"bottom-right", {1.0f, 0.0f}},
        {"left", {0.0f, 0.5f}},        {"center", {0.5f, 0.5f}}, {"right", {1.0f, 0.5f}},
        {"top-left", {0.0f, 1.0f}},    {"top", {0.5f, 1.0f}},    {"top-right", {1.0f, 1.0f}},
    };

    Vec2 point(const Json& value, const std::string& where, const char* what, bool allowStretch, bool& stretch) const {
        std::string list;
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            // "stretch" is no single point, so it is reported through the flag, and the zero
            // returned is replaced by the caller. Pivots pass allowStretch as false, so for them
            // the word is an unknown name and is left out of the list.
            if (allowStretch && s == "stretch") {
                stretch = true;
                return Vec2{0.0f};
            }
            for (const auto& [name, at] : kPoints) {
                if (s == name) return at;
            }
        }
        for (const auto& [name, at] : kPoints) list += std::string(list.empty() ? "" : ", ") + name;
        if (allowStretch) list += ", stretch";
        fail(where, std::string("unknown ") + what + " " + shown(value) + " (known: " + list + ")");
    }

    // Checks that a path names a node under `node`.
    void below(const UiNodeDesc& node, const std::string& path, const std::string& where) const {
        // Follows the path one name at a time through the descriptions, as findUiNode() later does
        // through the objects. For "area/knob" the first turn takes "area" and sets start to 5;
        // the second finds no further slash, takes "knob" and stops. An empty path, or one ending
        // in a slash, asks for a node with an empty name and fails, since node() lets no such name
        // through.
        const UiNodeDesc* at = &node;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const UiNodeDesc* next = nullptr;
            for (const UiNodeDesc& c : at->children) {
                if (c.name == name) {
                    next = &c;
                    break;
                }
            }
            if (next == nullptr) fail(where, "no node \"" + path + "\" under this one");
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }

    // Paths name one node each: siblings never share a name.
    void unique(const std::vector<UiNodeDesc>& siblings) const {
        // Compares only the newest sibling with those before it, so it has to be called after each
        // push to cover every pair. Writing i + 1 < size() keeps an empty list from wrapping
        // round, as size() - 1 would.
        for (size_t i = 0; i + 1 < siblings.size(); ++i) {
            if (siblings[i].name == siblings.back().name) fail("", "two nodes here are named \"" + siblings.back().name + "\"");
        }
    }

    // Reads one node and, by calling itself, all nodes below it. node_ is kept on the path of the
    // node being read, so that a fault in any helper names the right place.
    UiNodeDesc node(const Json& j, const std::string& parentPath) {
        if (!j.is_object()) {
            node_ = parentPath;
            fail("", "a node must be an object, got " + shown(j));
        }
        UiNodeDesc n;
        if (!j.contains("name")) {
            // The node has no usable name yet, so the message shows its parent's path with a
            // question mark, such as "panel/?".
            node_ = parentPath.empty() ? "?" : parentPath + "/?";
            fail("", "missing required field \"name\"");
        }
        // A slash separates the names in a path, so a name containing one could not be looked up,
        // nor could an empty one.
        if (!j["name"].is_string() || j["name"].get<std::string>().empty() ||
            j["name"].get<std::string>().find('/') != std::string::npos) {
            node_ = parentPath.empty() ? "?" : parentPath + "/?";
            fail("name", "expected a name without \"/\", got " + shown(j["name"]));
        }
        n.name = j["name"].get<std::string>();
        const std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
        node_ = path;
        onlyFields(j, "",
                   {"name", "anchor", "pivot", "position", "size", "hidden", "image", "text", "button", "toggle", "slider",
                    "scrollbar", "joystick", "group", "children"});
        bool stretch = false;
        // A named point puts both anchors on the same spot: "center" gives (0.5, 0.5) twice.
        // "stretch" spreads them over the parent in the block below.
        if (j.contains("anchor")) n.anchorMin = n.anchorMax = point(j["anchor"], "anchor", "anchor", true, stretch);
        if (stretch) {
            n.anchorMin = Vec2{0.0f};
            n.anchorMax = Vec2{1.0f};
            // Has to come before "size" is read, or it would wipe out the size the file gives.
            // With "stretch", a size of [-20, -10] reaches the node as that difference from the
            // parent.
            n.size = Vec2{0.0f};  // the parent's size, grown or shrunk by "size"
        }
        bool unused = false;
        if (j.contains("pivot")) n.pivot = point(j["pivot"], "pivot", "pivot", false, unused);
        if (j.contains("position")) n.position = pair(j["position"], "position");
        if (j.contains("size")) n.size = pair(j["size"], "size");
        if (j.contains("hidden")) n.hidden = boolean(j["hidden"], "hidden");
        if (j.contains("image")) n.image = image(j["image"]);
        if (j.contains("text")) n.text = textPart(j["text"]);
        if (j.contains("button")) {
            const Json b = styled(j["button"], "button");
            onlyFields(b, "button", {"interactable", "navigable", "colours"});
            n.button = selectable(b, "button", {});
        }
        if (j.contains("toggle")) n.toggle = togglePart(j["toggle"]);
        if (j.contains("slider")) n.slider = sliderPart(j["slider"]);
        if (j.contains("scrollbar")) n.scrollbar = scrollbarPart(j["scrollbar"]);
        if (j.contains("joystick")) n.joystick = joystickPart(j["joystick"]);
        if (j.contains("group")) n.group = groupPart(j["group"]);
        // At most one of the four may stand on a node, counted by adding up which are set. A
        // joystick or a group is not counted and may stand beside one of them.
        if (int(n.button.has_value()) + int(n.toggle.has_value()) + int(n.slider.has_value()) + int(n.scrollbar.has_value()) >
            1) {
            fail("", "a node holds one of button, toggle, slider and scrollbar");
        }
        if (n.image && n.text) fail("", "a node holds an image or a text, not both (put the text in a child)");
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail("children", "expected a list of nodes, got " + shown(j["children"]));
            for (const Json& c : j["children"]) {
                n.children.push_back(node(c, path));
                // The call for the child left node_ on that child or on one of its descendants.
                // Without this, a repeated name, or a fault found further down, would be blamed on
                // the wrong node.
                node_ = path;
                unique(n.children);
            }
        }
        // Part paths can be checked only now that the children are read, because they are looked
        // up in n.children. An empty fill, handle or checkmark means the widget has no such part;
        // a joystick's knob is always checked.
        if (n.slider && !n.slider->fill.empty()) below(n, n.slider->fill, "slider.fill");
        if (n.slider && !n.slider->handle.empty()) below(n, n.slider->handle, "slider.handle");
        if (n.scrollbar && !n.scrollbar->handle.empty()) below(n, n.scrollbar->handle, "scrollbar.handle");
        if (n.toggle && !n.toggle->checkmark.empty()) below(n, n.toggle->checkmark, "toggle.checkmark");
        if (n.joystick) below(n, n.joystick->knob, "joystick.knob");
        return n;
    }

    // Goes through the sections in order of need, whatever their order in the file: strings,
    // colours, then the styles, then the canvas and the nodes that use them. The first fault
    // leaves by exception, so no half-read layout is returned.
    UiLayout read(const Json& root) {
        UiLayout layout;
        layout.source = source_;
        object(root, "");
        onlyFields(root, "", {"canvas", "colours", "textStyles", "buttonStyles", "strings", "nodes", "templates"});
        // Points into the local layout, so textPart() sees the strings as soon as they are filled
        // in; the pointer is meant for use during this call only.
        strings_ = &layout.strings;
        if (root.contains("strings")) {
            object(root["strings"], "strings");
            for (const auto& [key, value] : root["strings"].items()) layout.strings[key] = text(value, "strings." + key);
        }
        if (root.contains("colours")) readColours(root["colours"]);
        if (root.contains("textStyles")) readTextStyles(root["textStyles"]);
        if (root.contains("buttonStyles")) readButtonStyles(root["buttonStyles"]);
        if (root.contains("canvas")) {
            const Json& c = object(root["canvas"], "canvas");
            onlyFields(c, "canvas", {"name", "sortOrder", "space", "size", "scale", "fit"});
            if (!c.contains("name")) fail("canvas", "missing required field \"name\"");
            UiCanvasDesc canvas;
            canvas.name = text(c["name"], "canvas.name");
            if (c.contains("sortOrder")) {
                if (!c["sortOrder"].is_number_integer())
                    fail("canvas.sortOrder", "expected a whole number, got " + shown(c["sortOrder"]));
                canvas.sortOrder = c["sortOrder"].get<int>();
            }
            if (c.contains("space")) {
                canvas.space = choice<CanvasSpace>(c["space"], "canvas.space",
                                                   {{"screen", CanvasSpace::Screen}, {"world", CanvasSpace::World}});
            }
            // "space" has been read by now, so this judges the space the canvas will really have,
            // including the default when the field is absent.
            if ((c.contains("size") || c.contains("scale")) && canvas.space != CanvasSpace::World) {
                fail("canvas", "size and scale are for a world canvas (\"space\": \"world\")");
            }
            if (c.contains("size")) canvas.size = pair(c["size"], "canvas.size");
            if (c.contains("scale")) {
                const Json& v = c["scale"];
                if (!v.is_array() || v.size() != 3) fail("canvas.scale", "expected three numbers [x, y, z], got " + shown(v));
                canvas.scale = Vec3(number(v[0], "canvas.scale"), number(v[1], "canvas.scale"), number(v[2], "canvas.scale"));
            }
            if (c.contains("fit")) {
                if (!c["fit"].is_boolean()) fail("canvas.fit", "expected true or false, got " + shown(c["fit"]));
                if (canvas.space == CanvasSpace::World) fail("canvas.fit", "is for a screen canvas");
                canvas.fit = c["fit"].get<bool>();
            }
            layout.canvas = canvas;
        }
        // A file of templates alone is allowed, and so is one with no canvas, whose nodes then go
        // under the parent given when building.
        if (!root.contains("nodes") && !root.contains("templates")) fail("", "missing required field \"nodes\"");
        if (root.contains("nodes")) {
            if (!root["nodes"].is_array()) fail("nodes", "expected a list of nodes, got " + shown(root["nodes"]));
            for (const Json& n : root["nodes"]) {
                layout.nodes.push_back(node(n, ""));
                // Back at the top level no node is being read, so a message about two equal names
                // must not carry the path of the last one.
                node_.clear();
                unique(layout.nodes);
            }
        }
        if (root.contains("templates")) {
            object(root["templates"], "templates");
            for (const auto& [name, value] : root["templates"].items()) {
                UiNodeDesc n = node(value, "");
                node_.clear();
                // The key and the node's own name must agree: a template "row" whose node is named
                // "line" is refused. Paths in messages about the node's insides start with that
                // name.
                if (n.name != name) fail("templates." + name, "the template's node is named \"" + n.name + "\"");
                layout.templates[name] = std::move(n);
            }
        }
        return layout;
    }

private:
    const std::string& source_;
    const UiPictureBook& pictures_;
    std::map<std::string, Vec4, std::less<>> colours_;
    // Styles by name, as raw JSON; the fields of a text or widget are laid over a copy, so an
    // entry is never changed by its use.
    std::map<std::string, Json, std::less<>> textStyles_;
    std::map<std::string, Json, std::less<>> buttonStyles_;
    const std::map<std::string, std::string, std::less<>>* strings_ = nullptr;
    // Path of the node being read, such as "panel/ok", and empty outside the nodes; fail() puts it
    // into the message.
    std::string node_;
};

void applySelectable(Selectable& s, const UiSelectableDesc& desc) {
    s.interactable = desc.interactable;
    // Unset means the file said nothing, and the component keeps its own default. That default
    // would apply to sliders and scroll bars too, had the reader not set false for them.
    if (desc.navigable) s.navigable = *desc.navigable;
    s.colors = desc.colors;
}

// A template is built under the name the game gives it (`templateName`).
Object& buildNode(Scene& scene, Object* parent, const UiNodeDesc& desc, const std::string* templateName = nullptr) {
    // `parent` plays no part when a template is made, and desc.name gives way to the name passed
    // in.
    Object& o = templateName != nullptr ? scene.createTemplate(*templateName) : scene.createObject(desc.name, parent);
    // Each node gets its rectangle before anything else, so looking one up on a child, for a fill,
    // handle or knob, finds it.
    RectTransform& rect = o.addComponent<RectTransform>();
    rect.anchorMin = desc.anchorMin;
    rect.anchorMax = desc.anchorMax;
    rect.pivot = desc.pivot;
    rect.anchoredPosition = desc.position;
    rect.sizeDelta = desc.size;
    if (desc.image) {
        Image& image = o.addComponent<Image>();
        image.color = desc.image->color;
        image.picture = desc.image->picture;
        image.raycastTarget = desc.image->touches;
    }
    if (desc.text) {
        Text& text = o.addComponent<Text>();
        text.text = desc.text->text;
        text.font = desc.text->font;
        text.fontSize = desc.text->size;
        text.color = desc.text->color;
        text.horizontal = desc.text->align;
        text.vertical = desc.text->vertical;
        text.wrap = desc.text->wrap;
        text.lineSpacing = desc.text->lineSpacing;
        text.raycastTarget = desc.text->touches;
    }
    if (desc.button) applySelectable(o.addComponent<Button>(), *desc.button);
    if (desc.toggle) {
        Toggle& toggle = o.addComponent<Toggle>();
        applySelectable(toggle, desc.toggle->selectable);
        toggle.setIsOnWithoutNotify(desc.toggle->on);
    }
    if (desc.group) {
        LayoutGroup& group = o.addComponent<LayoutGroup>();
        group.direction = desc.group->direction;
        group.spacing = desc.group->spacing;
        group.padding = desc.group->padding;
        group.childAlignment = desc.group->alignment;
    }
    // Children are built without a template name: only the root goes through createTemplate, and
    // the rest are ordinary objects under it.
    for (const UiNodeDesc& child : desc.children) buildNode(scene, &o, child);
    // Parts that point at children come last, once the children stand.
    if (desc.slider) {
        Slider& slider = o.addComponent<Slider>();
        applySelectable(slider, desc.slider->selectable);
        slider.minValue = desc.slider->min;
        slider.maxValue = desc.slider->max;
        slider.wholeNumbers = desc.slider->wholeNumbers;
        slider.direction = desc.slider->direction;
        // The result is used without a null test because below() found the same path in the
        // description and the children have just been built from it. A path that did not pass the
        // reader would break this.
        if (!desc.slider->fill.empty()) slider.fillRect = findUiNode(o, desc.slider->fill)->getComponent<RectTransform>();
        if (!desc.slider->handle.empty()) {
            Object* handle = findUiNode(o, desc.slider->handle);
            slider.handleRect = handle->getComponent<RectTransform>();
            // The handle shows the slider's state (selected, pressed) as a button's image does.
            if (Image* knob = handle->getComponent<Image>()) slider.targetGraphic = Ref<Image>(knob);
        }
        // The value goes in last, when the limits, rounding, direction and moving parts are all in
        // place, and through the call that does not notify.
        slider.setValueWithoutNotify(desc.slider->value);
    }
    if (desc.scrollbar) {
        Scrollbar& bar = o.addComponent<Scrollbar>();
        applySelectable(bar, desc.scrollbar->selectable);
        bar.direction = desc.scrollbar->direction;
        bar.size = desc.scrollbar->size;
        // With no handle named, handleRect is left alone; the value is set and the visuals
        // refreshed either way, after direction, size and handle are known.
        if (!desc.scrollbar->handle.empty())
            bar.handleRect = findUiNode(o, desc.scrollbar->handle)->getComponent<RectTransform>();
        bar.setValue(desc.scrollbar->value);
        bar.refreshVisuals();
    }
    if (desc.toggle && !desc.toggle->checkmark.empty()) {
        o.getComponent<Toggle>()->checkmark = findUiNode(o, desc.toggle->checkmark);
    }
    if (desc.joystick) {
        OnScreenJoystick& stick = o.addComponent<OnScreenJoystick>();
        stick.knob = findUiNode(o, desc.joystick->knob)->getComponent<RectTransform>();
        stick.range = desc.joystick->range;
        stick.deadZone = desc.joystick->deadZone;
    }
    // Switched off only at the end, when the children exist and every part that points at them has
    // been connected.
    if (desc.hidden) o.setActive(false);
    return o;
}

}  // namespace

// Gives a reference into the layout, so it lasts as long as the layout does. A missing key is
// logged, not fatal, and yields a static empty string, which keeps the reference valid after the
// call.
const std::string& UiLayout::string(std::string_view key) const {
    static const std::string empty;
    auto it = strings.find(key);
    if (it != strings.end()) return it->second;
    log(source, ": strings: no \"", key, "\"");
    return empty;
}

UiLayoutLoad parseUiLayout(std::string_view text, const std::string& sourceName, const UiPictureBook& pictures) {
    UiLayoutLoad load;
    // Depth is checked on the raw text, before the parser sees it. The limit also bounds
    // Reader::node(), which calls itself for each level of children; one such level costs two
    // levels of JSON, the list and the object in it.
    if (!jsonNestingWithin(text)) {
        load.error = sourceName + ": nested deeper than " + std::to_string(kJsonDepthLimit) + " levels of arrays and objects";
        return load;
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drops the bracketed exception id the library puts in front, so the message goes on from
        // "parse error at line ...". If the phrase is not there, the whole text is kept.
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        load.error = sourceName + ": not valid JSON: " + what;
        return load;
    }
    try {
        Reader reader(sourceName, pictures);
        // The layout is assigned only once read() has returned. After a fault the pointer is
        // therefore still unset and only the error is filled in, so callers can tell the two
        // outcomes apart by either one.
        load.layout = std::make_shared<const UiLayout>(reader.read(root));
    } catch (const LayoutFault& fault) {
        load.error = fault.line;
    }
    return load;
}

UiLayoutLoad loadUiLayout(const std::string& path, const UiPictureBook& pictures) {
    // Opened as binary so that the bytes reach the parser unchanged. The path doubles as the
    // source name in later messages.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, path + ": cannot be read"};
    std::ostringstream text;
    // An empty file ends up as an empty text, which is no valid JSON, so it gives an error and not
    // an empty layout.
    text << in.rdbuf();
    return parseUiLayout(text.str(), path, pictures);
}

// Walks down from `from`, one name for each level, looking only at direct children; for "panel/ok"
// it finds "panel" and then "ok" under it. An empty path gives `from` itself. Where two children
// share a name, the first one is taken.
Object* findUiNode(Object& from, std::string_view path) {
    Object* at = &from;
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Object* next = nullptr;
        for (Object* child : at->children()) {
            if (child->name() == name) {
                next = child;
                break;
            }
        }
        // A name that is not found makes this null, which ends the loop and becomes the result.
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

Object* UiNodes::node(std::string_view path) const {
    // The path is searched from root_ as it stands; prefix_ goes only into the message. With no
    // root, each lookup logs and returns null, so the caller has to test the result.
    Object* found = root_ != nullptr ? findUiNode(*root_, path) : nullptr;
    if (found == nullptr) log(source_, ": node \"", prefix_, path, "\": not in the layout, and the game needs it");
    return found;
}

// Only reports that a node lacks the part; the caller still has to cope without it.
void UiNodes::missingPart(std::string_view path, std::string_view part) const {
    log(source_, ": node \"", prefix_, path, "\": has no ", part, ", and the game needs one");
}

UiNodes buildUiLayout(Scene& scene, const UiLayout& layout, Object* parent) {
    Object* root = parent;
    if (layout.canvas) {
        // The canvas hangs under `parent`, or is created with a null parent when none was given.
        Object& canvas = scene.createObject(layout.canvas->name, parent);
        Canvas& c = canvas.addComponent<Canvas>();
        c.sortOrder = layout.canvas->sortOrder;
        c.space = layout.canvas->space;
        c.fitReference = layout.canvas->fit;
        RectTransform& rect = canvas.addComponent<RectTransform>();
        // Only a world canvas takes its size and scale from the file; the reader refuses both
        // fields for a screen canvas.
        if (c.space == CanvasSpace::World) {
            rect.sizeDelta = layout.canvas->size;
            canvas.setLocalScale(layout.canvas->scale);
        }
        // Lookups start below the canvas, so paths do not begin with its name.
        root = &canvas;
    }
    if (root == nullptr) {
        log(layout.source, ": has no canvas and was given no parent to hang under");
        return {};
    }
    // Without a canvas the nodes become children of `parent` itself, beside what it already holds,
    // and lookups start there too. A child of the same name that comes earlier would be found
    // first.
    for (const UiNodeDesc& node : layout.nodes) buildNode(scene, root, node);
    return {layout.source, root};
}

UiNodes buildUiTemplate(Scene& scene, const UiLayout& layout, std::string_view templateName, std::string objectName) {
    auto it = layout.templates.find(templateName);
    if (it == layout.templates.end()) {
        log(layout.source, ": templates: no \"", templateName, "\", and the game needs it");
        return {};
    }
    // The null parent is unused for a template. objectName is this function's own copy, so the
    // pointer to it holds for the whole build, and lookups in the result start at the template's
    // root.
    return {layout.source, &buildNode(scene, nullptr, it->second, &objectName)};
}

}  // namespace platform
