/*
 * Translates between the names written in bindings and the numbers that input state is looked up
 * by: both ways for keys, from name to number for mouse and gamepad controls. A key name is tried
 * first against a rule for letters, digits and function keys, then against a shared table. The way
 * back uses the same two steps, so a new special key needs one table row to be parsed, printed and
 * listed. Names are matched exactly, in lower case, and an unknown one gives an empty optional,
 * which leaves reporting to the caller.
 */
#include "platform/input/controls.h"

#include <SDL_keycode.h>

namespace platform {
namespace {

struct NamedKey {
    const char* name;
    Key key;
};

// Built on first use and kept for the rest of the run. Row order shows in two places: keyNames
// lists the rows as they stand, and keyName takes the first row whose code matches.
const std::vector<NamedKey>& namedKeys() {
    static const std::vector<NamedKey> table = [] {
        std::vector<NamedKey> keys = {
            {"space", SDLK_SPACE},     {"return", SDLK_RETURN},       {"enter", SDLK_KP_ENTER},
            {"escape", SDLK_ESCAPE},   {"backspace", SDLK_BACKSPACE}, {"tab", SDLK_TAB},
            {"up", SDLK_UP},           {"down", SDLK_DOWN},           {"left", SDLK_LEFT},
            {"right", SDLK_RIGHT},     {"left shift", SDLK_LSHIFT},   {"right shift", SDLK_RSHIFT},
            {"left ctrl", SDLK_LCTRL}, {"right ctrl", SDLK_RCTRL},    {"left alt", SDLK_LALT},
            {"right alt", SDLK_RALT},  {"minus", SDLK_MINUS},         {"equals", SDLK_EQUALS},
            {"insert", SDLK_INSERT},   {"delete", SDLK_DELETE},       {"home", SDLK_HOME},
            {"end", SDLK_END},         {"page up", SDLK_PAGEUP},      {"page down", SDLK_PAGEDOWN},
            {"comma", SDLK_COMMA},     {"period", SDLK_PERIOD},       {"slash", SDLK_SLASH},
        };
        return keys;
    }();
    return table;
}

// Letters, digits and function keys follow a pattern; only the rest needs the table.
std::optional<Key> patternKey(std::string_view name) {
    // SDL's codes for these keys are their ASCII characters, so "a" is simply 97. A capital "A" is
    // not accepted.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        return Key(name[0]);
    }
    if (name == "-") return Key(SDLK_MINUS);
    // A lone "f" has already been returned as the letter key. The length limit keeps the number to
    // two digits: "f12" gives 12 and so SDLK_F1 + 11, while "f0" and "f13" fall through to no key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12) return Key(SDLK_F1 + (number - 1));
    }
    return std::nullopt;
}

// "f1".."f12". Appended rather than written "f" + number: GCC 12 misreads the inlined insert
// of a literal before a temporary as an overlapping copy (-Wrestrict).
std::string functionKeyName(int number) {
    std::string name = "f";
    name += std::to_string(number);
    return name;
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    if (auto key = patternKey(name)) return key;
    for (const NamedKey& entry : namedKeys()) {
        if (name == entry.name) return entry.key;
    }
    return std::nullopt;
}

std::string keyName(Key key) {
    // The range is tested on the full code before the cast, since codes such as SDLK_F1 do not fit
    // in a char.
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
    if (key >= SDLK_F1 && key <= SDLK_F12) return functionKeyName(key - SDLK_F1 + 1);
    for (const NamedKey& entry : namedKeys()) {
        // SDLK_MINUS comes back as "minus", not as the "-" that patternKey also accepts.
        if (entry.key == key) return entry.name;
    }
    // A fallback for display: the semicolon key, code 59, reads "key 59", which keyFromName does
    // not take back.
    return "key " + std::to_string(key);
}

const std::vector<std::string>& keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (char c = 'a'; c <= 'z'; ++c) all.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) all.emplace_back(1, c);
        for (int f = 1; f <= 12; ++f) all.push_back(functionKeyName(f));
        for (const NamedKey& entry : namedKeys()) all.emplace_back(entry.name);
        return all;
    }();
    return names;
}

std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    return std::nullopt;
}

std::optional<int> padButtonFromName(std::string_view name) {
    // A name's position is its button number, so the order has to follow PadButton: "start" is the
    // seventh name and gives 6. A missing entry would leave a null pointer for the comparison
    // below.
    static const char* const names[kPadButtonCount] = {"a",
                                                       "b",
                                                       "x",
                                                       "y",
                                                       "back",
                                                       "guide",
                                                       "start",
                                                       "leftstick",
                                                       "rightstick",
                                                       "leftshoulder",
                                                       "rightshoulder",
                                                       "dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright",
                                                       "misc1",
                                                       "paddle1",
                                                       "paddle2",
                                                       "paddle3",
                                                       "paddle4",
                                                       "touchpad"};
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (name == names[i]) return i;
    }
    return std::nullopt;
}

std::optional<int> padAxisFromName(std::string_view name) {
    // The same rule in PadAxis order: "righttrigger" gives 5.
    static const char* const names[kPadAxisCount] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
    for (int i = 0; i < kPadAxisCount; ++i) {
        if (name == names[i]) return i;
    }
    return std::nullopt;
}

}  // namespace platform
