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
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(number)).ptr;
    return std::string(text, end);
}

std::string describeRange(const SettingSpec& spec) {
    const bool hasMin = std::isfinite(spec.min);
    const bool hasMax = std::isfinite(spec.max);
    if (hasMin && hasMax) {
        return " in " + formatLimit(spec.min, spec.type) + ".." + formatLimit(spec.max, spec.type);
    }
    if (hasMin) {
        return " of at least " + formatLimit(spec.min, spec.type);
    }
    if (hasMax) {
        return " of at most " + formatLimit(spec.max, spec.type);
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

std::optional<std::string> checkText(const SettingSpec& spec, const std::string& text) {
    if (!spec.allowed.empty() &&
        std::find(spec.allowed.begin(), spec.allowed.end(), text) == spec.allowed.end()) {
        return expectedGot(describeAllowed(spec.allowed), text);
    }
    if (spec.check) {
        return spec.check(text);
    }
    return std::nullopt;
}

}  // namespace

std::string describeExpected(const SettingSpec& spec) {
    switch (spec.type) {
    case SettingType::Bool: return "true or false";
    case SettingType::Int: return "an integer" + describeRange(spec);
    case SettingType::Float: return "a number" + describeRange(spec);
    case SettingType::String:
        return spec.allowed.empty() ? "a string" : describeAllowed(spec.allowed);
    case SettingType::StringList:
        return spec.allowed.empty() ? "a list of strings"
                                    : "a list of strings, each " + describeAllowed(spec.allowed);
    }
    return "";
}

std::optional<std::string> checkValue(const SettingSpec& spec, SettingValue& value,
                                      const std::string& shown) {
    if (spec.type == SettingType::Float && typeOf(value) == SettingType::Int) {
        value = static_cast<float>(std::get<int>(value));
    }
    const std::string got = shown.empty() ? describeValue(value) : shown;
    const std::string complaint = "expected " + describeExpected(spec) + ", got " + got;
    if (typeOf(value) != spec.type) {
        return complaint;
    }
    switch (spec.type) {
    case SettingType::Bool: return std::nullopt;
    case SettingType::Int: {
        const double number = std::get<int>(value);
        return number < spec.min || number > spec.max ? std::optional(complaint) : std::nullopt;
    }
    case SettingType::Float: {
        const double number = std::get<float>(value);
        const bool fits = std::isfinite(number) && number >= spec.min && number <= spec.max;
        return fits ? std::nullopt : std::optional(complaint);
    }
    case SettingType::String: return checkText(spec, std::get<std::string>(value));
    case SettingType::StringList:
        for (const std::string& item : std::get<std::vector<std::string>>(value)) {
            if (auto problem = checkText(spec, item)) {
                return problem;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> checkOpenEntry(const SectionSpec& section, const std::string& key,
                                          SettingValue& value, const std::string& shown) {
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

void SettingsSchema::addSection(const std::string& section) { sections_[section]; }

void SettingsSchema::add(const std::string& section, const std::string& key, SettingSpec spec) {
    SectionSpec& target = sections_[section];
    if (target.open) {
        log("settings: cannot declare ", section, ".", key, ": ", section, " is an open section");
        return;
    }
    if (target.keys.count(key) != 0) {
        log("settings: ", section, ".", key, " is declared twice; keeping the first");
        return;
    }
    SettingValue defaultValue = spec.defaultValue;
    if (auto problem = checkValue(spec, defaultValue)) {
        log("settings: the default of ", section, ".", key, " does not fit: ", *problem);
        return;
    }
    spec.defaultValue = std::move(defaultValue);
    target.keys.emplace(key, std::move(spec));
}

void SettingsSchema::addBool(const std::string& section, const std::string& key,
                             bool defaultValue) {
    SettingSpec spec;
    spec.type = SettingType::Bool;
    spec.defaultValue = defaultValue;
    add(section, key, std::move(spec));
}

void SettingsSchema::addInt(const std::string& section, const std::string& key, int defaultValue,
                            int min, int max) {
    SettingSpec spec;
    spec.type = SettingType::Int;
    spec.defaultValue = defaultValue;
    spec.min = min;
    spec.max = max;
    add(section, key, std::move(spec));
}

void SettingsSchema::addFloat(const std::string& section, const std::string& key,
                              float defaultValue, float min, float max) {
    SettingSpec spec;
    spec.type = SettingType::Float;
    spec.defaultValue = defaultValue;
    spec.min = min;
    spec.max = max;
    add(section, key, std::move(spec));
}

void SettingsSchema::addString(const std::string& section, const std::string& key,
                               std::string defaultValue, TextCheck check) {
    SettingSpec spec;
    spec.type = SettingType::String;
    spec.defaultValue = std::move(defaultValue);
    spec.check = std::move(check);
    add(section, key, std::move(spec));
}

void SettingsSchema::addChoice(const std::string& section, const std::string& key,
                               std::string defaultValue, std::vector<std::string> allowed) {
    SettingSpec spec;
    spec.type = SettingType::String;
    spec.defaultValue = std::move(defaultValue);
    spec.allowed = std::move(allowed);
    add(section, key, std::move(spec));
}

void SettingsSchema::addStringList(const std::string& section, const std::string& key,
                                   std::vector<std::string> defaultValue, TextCheck itemCheck) {
    SettingSpec spec;
    spec.type = SettingType::StringList;
    spec.defaultValue = std::move(defaultValue);
    spec.check = std::move(itemCheck);
    add(section, key, std::move(spec));
}

void SettingsSchema::addOpenSection(const std::string& section, SettingType valueType,
                                    std::map<std::string, SettingValue> defaults,
                                    TextCheck keyCheck, EntryCheck entryCheck) {
    SectionSpec& target = sections_[section];
    if (!target.keys.empty() || target.open) {
        log("settings: cannot declare ", section, " as an open section: it is already declared");
        return;
    }
    target.open = true;
    target.entry.type = valueType;
    target.entry.defaultValue = zeroOf(valueType);
    target.keyCheck = std::move(keyCheck);
    target.entryCheck = std::move(entryCheck);
    for (auto& [key, value] : defaults) {
        if (auto problem = checkOpenEntry(target, key, value)) {
            log("settings: the default of ", section, ".", key, " does not fit: ", *problem);
            continue;
        }
        target.defaults.emplace(key, value);
    }
}

const SectionSpec* SettingsSchema::section(const std::string& name) const {
    const auto it = sections_.find(name);
    return it != sections_.end() ? &it->second : nullptr;
}

const SettingSpec* SettingsSchema::find(const std::string& section, const std::string& key) const {
    const SectionSpec* found = this->section(section);
    if (found == nullptr) {
        return nullptr;
    }
    if (found->open) {
        return &found->entry;
    }
    const auto it = found->keys.find(key);
    return it != found->keys.end() ? &it->second : nullptr;
}

}  // namespace platform
