/*
 * Holds the declared settings by section and tests values against them. The typed adders fill in a
 * description and hand it to add, which logs and drops a declaration it cannot accept, so a
 * default stored under a key has passed checkValue. Open sections share one description among
 * their entries and take their defaults through addOpenDefaults. A failed check comes back as a
 * message and success as nullopt. The checks may rewrite the value they are given, so callers must
 * use the value as it stands after the check.
 */
#include "platform/settings/settings_schema.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/log.h"

namespace platform {
namespace {

std::string formatLimit(double number, SettingType type) {
    if (type == SettingType::Int) {
        return std::to_string(static_cast<long long>(number));
    }
    char text[32];
    // to_chars gives the shortest text that reads back as the same float, so a limit given as 0.1f
    // shows as 0.1 and not as the 0.10000000149011612 its double holds.
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(number)).ptr;
    return std::string(text, end);
}

// Begins with a space so it can follow a noun directly: Int limits 1 and 10 give " in 1..10". An
// infinite limit counts as none, and with neither the text is empty.
std::string describeRange(const SettingDesc& declared) {
    const bool hasMin = std::isfinite(declared.min);
    const bool hasMax = std::isfinite(declared.max);
    if (hasMin && hasMax) {
        return " in " + formatLimit(declared.min, declared.type) + ".." + formatLimit(declared.max, declared.type);
    }
    if (hasMin) {
        return " of at least " + formatLimit(declared.min, declared.type);
    }
    if (hasMax) {
        return " of at most " + formatLimit(declared.max, declared.type);
    }
    return "";
}

std::string describeAllowed(const std::vector<std::string>& allowed) {
    std::string text = "one of ";
    for (size_t i = 0; i < allowed.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + allowed[i] + "\"";
    }
    return text;
}

// Tests one text: a whole String value or a single list item. The allowed texts come first, so
// check never sees a text outside them.
std::optional<std::string> checkText(const SettingDesc& declared, const std::string& text) {
    if (!declared.allowed.empty() &&
        std::find(declared.allowed.begin(), declared.allowed.end(), text) == declared.allowed.end()) {
        return expectedGot(describeAllowed(declared.allowed), text);
    }
    if (declared.check) {
        return declared.check(text);
    }
    return std::nullopt;
}

}  // namespace

std::string describeExpected(const SettingDesc& declared) {
    switch (declared.type) {
        case SettingType::Bool: return "true or false";
        case SettingType::Int: return "an integer" + describeRange(declared);
        case SettingType::Float: return "a number" + describeRange(declared);
        case SettingType::String: return declared.allowed.empty() ? "a string" : describeAllowed(declared.allowed);
        case SettingType::StringList:
            return declared.allowed.empty() ? "a list of strings"
                                            : "a list of strings, each " + describeAllowed(declared.allowed);
    }
    return "";
}

std::optional<std::string> checkValue(const SettingDesc& declared, SettingValue& value, const std::string& shown) {
    // Has to come before the type comparison below, or an integer such as 3 would be refused for a
    // Float. The caller's value becomes 3.0f even if the range test then fails.
    if (declared.type == SettingType::Float && typeOf(value) == SettingType::Int) {
        value = static_cast<float>(std::get<int>(value));
    }
    const std::string got = shown.empty() ? describeValue(value) : shown;
    const std::string complaint = "expected " + describeExpected(declared) + ", got " + got;
    if (typeOf(value) != declared.type) {
        return complaint;
    }
    switch (declared.type) {
        case SettingType::Bool: return std::nullopt;
        case SettingType::Int: {
            const double number = std::get<int>(value);
            return number < declared.min || number > declared.max ? std::optional(complaint) : std::nullopt;
        }
        case SettingType::Float: {
            const double number = std::get<float>(value);
            // The finite test matters even without limits, since infinity would pass both
            // comparisons against the default infinite range. Limits from addFloat were widened to
            // double just like the value, so a value equal to a limit fits.
            const bool fits = std::isfinite(number) && number >= declared.min && number <= declared.max;
            return fits ? std::nullopt : std::optional(complaint);
        }
        case SettingType::String: return checkText(declared, std::get<std::string>(value));
        case SettingType::StringList:
            // Stops at the first item that fails, and the problem returned is about that item, not
            // the whole list. An empty list passes.
            for (const std::string& item : std::get<std::vector<std::string>>(value)) {
                if (auto problem = checkText(declared, item)) {
                    return problem;
                }
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// The key is judged before the value, so a refused key leaves the value untouched. entryCheck runs
// last and sees the value after any conversion, so it can rely on the declared type.
std::optional<std::string> checkOpenEntry(const SectionDesc& section, const std::string& key, SettingValue& value,
                                          const std::string& shown) {
    if (section.keyCheck) {
        if (auto problem = section.keyCheck(key)) {
            return problem;
        }
    }
    if (auto problem = checkValue(section.entry, value, shown)) {
        return problem;
    }
    return section.entryCheck ? section.entryCheck(key, value) : std::nullopt;
}

// Indexing creates the section if it is new and leaves an existing one, with its keys, as it is.
void SettingsSchema::addSection(const std::string& section) { sections_[section]; }

void SettingsSchema::add(const std::string& section, const std::string& key, SettingDesc declared) {
    SectionDesc& target = sections_[section];
    if (target.open) {
        log("settings: cannot declare ", section, ".", key, ": ", section, " is an open section");
        return;
    }
    if (target.keys.count(key) != 0) {
        log("settings: ", section, ".", key, " is declared twice; keeping the first");
        return;
    }
    // checkValue may convert its argument, so it gets a copy that is stored back once it has
    // passed: a Float declared with the integer default 2 ends up holding 2.0f.
    SettingValue defaultValue = declared.defaultValue;
    if (auto problem = checkValue(declared, defaultValue)) {
        log("settings: the default of ", section, ".", key, " does not fit: ", *problem);
        return;
    }
    declared.defaultValue = std::move(defaultValue);
    target.keys.emplace(key, std::move(declared));
}

void SettingsSchema::addBool(const std::string& section, const std::string& key, bool defaultValue) {
    SettingDesc declared;
    declared.type = SettingType::Bool;
    declared.defaultValue = defaultValue;
    add(section, key, std::move(declared));
}

void SettingsSchema::addInt(const std::string& section, const std::string& key, int defaultValue, int min, int max) {
    SettingDesc declared;
    declared.type = SettingType::Int;
    declared.defaultValue = defaultValue;
    declared.min = min;
    declared.max = max;
    add(section, key, std::move(declared));
}

void SettingsSchema::addFloat(const std::string& section, const std::string& key, float defaultValue, float min, float max) {
    SettingDesc declared;
    declared.type = SettingType::Float;
    declared.defaultValue = defaultValue;
    declared.min = min;
    declared.max = max;
    add(section, key, std::move(declared));
}

void SettingsSchema::addString(const std::string& section, const std::string& key, std::string defaultValue, TextCheck check) {
    SettingDesc declared;
    declared.type = SettingType::String;
    declared.defaultValue = std::move(defaultValue);
    declared.check = std::move(check);
    add(section, key, std::move(declared));
}

// The default must itself be among the allowed texts, or add drops the key. An empty list lifts
// the restriction instead of refusing everything.
void SettingsSchema::addChoice(const std::string& section, const std::string& key, std::string defaultValue,
                               std::vector<std::string> allowed) {
    SettingDesc declared;
    declared.type = SettingType::String;
    declared.defaultValue = std::move(defaultValue);
    declared.allowed = std::move(allowed);
    add(section, key, std::move(declared));
}

void SettingsSchema::addStringList(const std::string& section, const std::string& key, std::vector<std::string> defaultValue,
                                   TextCheck itemCheck) {
    SettingDesc declared;
    declared.type = SettingType::StringList;
    declared.defaultValue = std::move(defaultValue);
    declared.check = std::move(itemCheck);
    add(section, key, std::move(declared));
}

void SettingsSchema::addOpenSection(const std::string& section, SettingType valueType,
                                    std::map<std::string, SettingValue> defaults, TextCheck keyCheck, EntryCheck entryCheck) {
    SectionDesc& target = sections_[section];
    // A section made by addSection can still become open while it has no keys. One with keys
    // cannot, because find answers for an open section without looking at them.
    if (!target.keys.empty() || target.open) {
        log("settings: cannot declare ", section, " as an open section: it is already declared");
        return;
    }
    // The flag, type and checks must be in place before addOpenDefaults runs: it refuses a section
    // that is not open and tests the defaults against these fields.
    target.open = true;
    target.entry.type = valueType;
    target.entry.defaultValue = zeroOf(valueType);
    target.keyCheck = std::move(keyCheck);
    target.entryCheck = std::move(entryCheck);
    addOpenDefaults(section, std::move(defaults));
}

void SettingsSchema::addOpenDefaults(const std::string& section, std::map<std::string, SettingValue> defaults) {
    const auto it = sections_.find(section);
    if (it == sections_.end() || !it->second.open) {
        log("settings: cannot give defaults to ", section, ": it is not an open section");
        return;
    }
    SectionDesc& target = it->second;
    for (auto& [key, value] : defaults) {
        if (auto problem = checkOpenEntry(target, key, value)) {
            log("settings: the default of ", section, ".", key, " does not fit: ", *problem);
            continue;
        }
        // A later default for the same key replaces the earlier one, whereas add keeps the first.
        target.defaults.insert_or_assign(key, value);
    }
}

const SectionDesc* SettingsSchema::section(const std::string& name) const {
    const auto it = sections_.find(name);
    return it != sections_.end() ? &it->second : nullptr;
}

// Null means an unknown section or key. The pointer leads into a map node, which stays put when
// more sections or keys are added.
const SettingDesc* SettingsSchema::find(const std::string& section, const std::string& key) const {
    const SectionDesc* found = this->section(section);
    if (found == nullptr) {
        return nullptr;
    }
    if (found->open) {
        // Any key gets the shared description, even one that keyCheck would refuse; checkOpenEntry
        // is what tests the key.
        return &found->entry;
    }
    const auto it = found->keys.find(key);
    return it != found->keys.end() ? &it->second : nullptr;
}

}  // namespace platform
