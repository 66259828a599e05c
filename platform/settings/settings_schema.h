#pragma once
// What settings exist: code declares every key with its section, type, default and limits.
// Each engine service and game module declares its own keys through a function of its own
// (see development_settings.h); the loaded files may only set what is declared here.
//
// A section name may be a dotted path ("input.bindings"): it then lives inside the object of
// its parent ({"input": {"bindings": {...}}}), next to the parent's own keys.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/settings/setting_value.h"

namespace platform {

struct SettingDesc {
    SettingType type = SettingType::Bool;
    SettingValue defaultValue;
    double min = -std::numeric_limits<double>::infinity();  // Int and Float, inclusive
    double max = std::numeric_limits<double>::infinity();
    std::vector<std::string> allowed;  // String and list items; empty allows any text
    TextCheck check;                   // String and list items
};

struct SectionDesc {
    std::map<std::string, SettingDesc> keys;
    // An open section takes keys not known in advance (input bindings, say); each value has
    // the type and limits of `entry` and passes `keyCheck` and `entryCheck`.
    bool open = false;
    SettingDesc entry;
    TextCheck keyCheck;
    EntryCheck entryCheck;
    std::map<std::string, SettingValue> defaults;
};

class SettingsSchema {
public:
    // A section with no keys yet (keys may follow from other modules).
    void addSection(const std::string& section);

    void addBool(const std::string& section, const std::string& key, bool defaultValue);
    void addInt(const std::string& section, const std::string& key, int defaultValue, int min, int max);
    void addFloat(const std::string& section, const std::string& key, float defaultValue, float min, float max);
    // Any text, or only what `check` accepts.
    void addString(const std::string& section, const std::string& key, std::string defaultValue, TextCheck check = {});
    // One of a fixed list of texts.
    void addChoice(const std::string& section, const std::string& key, std::string defaultValue,
                   std::vector<std::string> allowed);
    void addStringList(const std::string& section, const std::string& key, std::vector<std::string> defaultValue,
                       TextCheck itemCheck = {});
    // A section of free keys, all holding values of `valueType`.
    void addOpenSection(const std::string& section, SettingType valueType, std::map<std::string, SettingValue> defaults = {},
                        TextCheck keyCheck = {}, EntryCheck entryCheck = {});
    // More defaults for an open section declared before (the engine declares the section, the
    // game brings its entries). Each passes the section's checks or is logged and dropped.
    void addOpenDefaults(const std::string& section, std::map<std::string, SettingValue> defaults);

    // Declaring the same key twice, a default that breaks its own limits, or keys in an open
    // section are programming errors: they are logged and the declaration is dropped.
    void add(const std::string& section, const std::string& key, SettingDesc declared);

    const SectionDesc* section(const std::string& name) const;
    const SettingDesc* find(const std::string& section, const std::string& key) const;
    const std::map<std::string, SectionDesc>& sections() const { return sections_; }

private:
    std::map<std::string, SectionDesc> sections_;
};

// What a value of `declared` must look like ("an integer in 1..10"), for messages.
std::string describeExpected(const SettingDesc& declared);

// Whether `value` fits `declared`: nothing when it does, else "expected ..., got ...". An integer
// given for a float setting is taken as that float. `shown` is how the value was written, when
// it came from a file (so the message repeats the player's "9", not "9.0").
std::optional<std::string> checkValue(const SettingDesc& declared, SettingValue& value, const std::string& shown = "");

// The same for an entry of an open section, adding its key and entry checks.
std::optional<std::string> checkOpenEntry(const SectionDesc& section, const std::string& key, SettingValue& value,
                                          const std::string& shown = "");

}  // namespace platform
