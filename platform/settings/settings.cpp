/*
 * Holds one map of current values, filled in layers: schema defaults first, then loaded files,
 * then set() calls. A later write replaces an earlier one, so the shipped file has to be loaded
 * before the player's for the player to win. The typed getters share lookup(), which compares the
 * requested type with the declaration and logs misuse. playerKeys_ is kept beside the values to
 * tell the player's own choices from defaults and shipped values.
 */
#include "platform/settings/settings.h"

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/settings/setting_json.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_reader.h"

namespace platform {
namespace {

// The article is part of the text, so lookup() can form "it is declared as an int".
const char* typeName(SettingType type) {
    switch (type) {
        case SettingType::Bool: return "a bool";
        case SettingType::Int: return "an int";
        case SettingType::Float: return "a float";
        case SettingType::String: return "a string";
        case SettingType::StringList: return "a string list";
    }
    return "";
}

}  // namespace

std::string userSettingsPath() { return userConfigDir() + "/settings.json"; }

// The loop reads schema_, since the parameter has been moved from. Indexing values_ creates a map
// even for a section without keys, and lookup() relies on that when it calls at(). The section's
// own defaults come second and replace a key's default of the same name.
Settings::Settings(SettingsSchema schema) : schema_(std::move(schema)), overridesPath_(userSettingsPath()) {
    for (const auto& [name, section] : schema_.sections()) {
        auto& values = values_[name];
        for (const auto& [key, declared] : section.keys) {
            values[key] = declared.defaultValue;
        }
        for (const auto& [key, value] : section.defaults) {
            values[key] = value;
        }
    }
}

std::optional<std::string> Settings::loadFile(const std::string& path) { return load(path, false); }

std::optional<std::string> Settings::loadOverrides(const std::string& path) {
    // The path is taken over before loading, so it stays set even when the file is missing or
    // refused.
    overridesPath_ = path;
    return load(path, true, &playerKeys_);
}

// Values are gathered in a local list and applied only after the whole file has passed, so a
// failed load leaves values_ and playerKeys_ as they were.
std::optional<std::string> Settings::load(const std::string& path, bool missingIsFine,
                                          std::set<std::pair<std::string, std::string>>* keysRead) {
    std::vector<SettingAssignment> assignments;
    if (auto problem = readSettingsFile(schema_, path, missingIsFine, assignments)) {
        return problem;
    }
    for (SettingAssignment& assignment : assignments) {
        // The shipped file passes no set here, so its keys do not count as the player's.
        if (keysRead != nullptr) keysRead->emplace(assignment.section, assignment.key);
        values_[assignment.section][assignment.key] = std::move(assignment.value);
    }
    return std::nullopt;
}

// Returns a pointer into values_, or null when the caller should use the type's zero. The type
// must match exactly: getFloat() on an int setting is reported, not converted. The getters copy
// the value out, so the pointer does not escape this class.
const SettingValue* Settings::lookup(const std::string& section, const std::string& key, SettingType type,
                                     const char* getter) const {
    const SectionDesc* sectionDecl = schema_.section(section);
    const SettingDesc* declared = schema_.find(section, key);
    std::string problem;
    if (declared == nullptr) {
        problem = "no such setting is declared";
    } else if (declared->type != type) {
        problem = std::string("it is declared as ") + typeName(declared->type);
    } else {
        const auto& values = values_.at(section);
        const auto it = values.find(key);
        if (it != values.end()) {
            return &it->second;
        }
        if (sectionDecl->open) {
            return nullptr;  // an open section simply lacks this key
        }
        problem = "it has no value";
    }
    const std::string where = std::string(getter) + "(\"" + section + "\", \"" + key + "\")";
    // The set is keyed by getter, section and key together, so a wrong call inside a frame loop
    // logs once, while another getter on the same key still gets its own line. The set is mutable
    // because the getters are const.
    if (reported_.insert(where).second) {
        log("settings: ", where, ": ", problem, "; using ", describeValue(zeroOf(type)));
    }
    return nullptr;
}

bool Settings::getBool(const std::string& section, const std::string& key) const {
    // A null result reads as false; the test comes first so that std::get never dereferences it.
    const SettingValue* value = lookup(section, key, SettingType::Bool, "getBool");
    return value != nullptr && std::get<bool>(*value);
}

int Settings::getInt(const std::string& section, const std::string& key) const {
    const SettingValue* value = lookup(section, key, SettingType::Int, "getInt");
    return value != nullptr ? std::get<int>(*value) : 0;
}

float Settings::getFloat(const std::string& section, const std::string& key) const {
    const SettingValue* value = lookup(section, key, SettingType::Float, "getFloat");
    return value != nullptr ? std::get<float>(*value) : 0.0f;
}

std::string Settings::getString(const std::string& section, const std::string& key) const {
    const SettingValue* value = lookup(section, key, SettingType::String, "getString");
    return value != nullptr ? std::get<std::string>(*value) : std::string();
}

std::vector<std::string> Settings::getStringList(const std::string& section, const std::string& key) const {
    const SettingValue* value = lookup(section, key, SettingType::StringList, "getStringList");
    return value != nullptr ? std::get<std::vector<std::string>>(*value) : std::vector<std::string>();
}

// The order comes from std::map. Unlike the getters, an unknown section is not logged and gives an
// empty list.
std::vector<std::string> Settings::keys(const std::string& section) const {
    std::vector<std::string> names;
    const auto it = values_.find(section);
    if (it != values_.end()) {
        for (const auto& [key, value] : it->second) {
            names.push_back(key);
        }
    }
    return names;
}

// True for a key that still has its default; playerHas() is the one that asks where a value came
// from.
bool Settings::has(const std::string& section, const std::string& key) const {
    const auto it = values_.find(section);
    return it != values_.end() && it->second.count(key) != 0;
}

bool Settings::playerHas(const std::string& section, const std::string& key) const {
    return playerKeys_.count({section, key}) != 0;
}

// The value is passed by reference because the checks may convert it, as with an int given for a
// float setting. Open sections go through checkOpenEntry(), which also receives the key, since
// their keys are not fixed by the declaration.
std::optional<std::string> Settings::check(const std::string& section, const std::string& key, SettingValue& value) const {
    const SectionDesc* sectionDecl = schema_.section(section);
    const SettingDesc* declared = schema_.find(section, key);
    std::optional<std::string> problem;
    if (declared == nullptr) {
        problem = "no such setting is declared";
    } else if (sectionDecl->open) {
        problem = checkOpenEntry(*sectionDecl, key, value);
    } else {
        problem = checkValue(*declared, value);
    }
    if (problem) {
        return section + "." + key + ": " + *problem;
    }
    return std::nullopt;
}

std::optional<std::string> Settings::set(const std::string& section, const std::string& key, SettingValue value) {
    // `value` is this function's own copy, so a conversion made by check() is what gets stored
    // below, and the caller's object is untouched. Neither the file nor playerKeys_ changes until
    // saveOverride().
    if (auto problem = check(section, key, value)) {
        const std::string line = "settings: cannot set " + *problem;
        log(line);
        return line;
    }
    values_[section][key] = std::move(value);
    return std::nullopt;
}

std::optional<std::string> Settings::saveOverride(const std::string& section, const std::string& key) {
    std::optional<std::string> problem;
    // This guard is what lets the at() calls below run without throwing. A key still at its
    // default passes it and can be saved.
    if (!has(section, key)) {
        problem = overridesPath_ + ": cannot save " + section + "." + key + ": no such setting has a value";
    } else {
        problem = writeSettingToFile(overridesPath_, section, key, toJson(values_.at(section).at(key)));
        // Marked only after the write succeeded, so playerHas() does not claim a value the file
        // lacks.
        if (!problem) playerKeys_.emplace(section, key);
    }
    if (problem) {
        log("settings: ", *problem);
    }
    return problem;
}

}  // namespace platform
