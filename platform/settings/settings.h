#pragma once
// The game's tunable values: declared in code (SettingsSchema), shipped in assets/settings.json,
// overridden key by key by the player's own file. Files are validated as they load; a problem
// comes back as one line naming the file, the key and what was expected:
//   assets/settings.json: match.frequency: expected a number in 0..5, got 9
// The caller prints it and stops (status 2); nothing here exits.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/settings_schema.h"

namespace platform {

// $XDG_CONFIG_HOME/ostrel/settings.json, else ~/.config/ostrel/settings.json.
std::string userSettingsPath();

class Settings {
public:
    // Every declared key starts at its default.
    explicit Settings(SettingsSchema schema);

    // The shipped file: it must exist. On any error nothing of the file is applied.
    std::optional<std::string> loadFile(const std::string& path);
    // The player's file: a missing file is fine. It also becomes the file saveOverride() writes.
    std::optional<std::string> loadOverrides(const std::string& path);

    // Asking for an undeclared key, or with the wrong type, is a programming error: it is
    // logged (once) and the type's zero comes back. In an open section an absent key reads as
    // zero without complaint.
    bool getBool(const std::string& section, const std::string& key) const;
    int getInt(const std::string& section, const std::string& key) const;
    float getFloat(const std::string& section, const std::string& key) const;
    std::string getString(const std::string& section, const std::string& key) const;
    std::vector<std::string> getStringList(const std::string& section, const std::string& key) const;

    // The keys of a section that currently have a value, sorted (for open sections: the map).
    std::vector<std::string> keys(const std::string& section) const;
    bool has(const std::string& section, const std::string& key) const;
    // The player's own value: read from the player's file or saved into it since.
    bool playerHas(const std::string& section, const std::string& key) const;

    // Changes a value in memory, checked like a file value (an int serves for a float
    // setting). On a problem the value stays and the complaint is logged and returned.
    std::optional<std::string> set(const std::string& section, const std::string& key, SettingValue value);
    // What set() would complain of ("<section>.<key>: <what>"), without logging or changing
    // anything but `value` (an int for a float setting becomes that float): for callers that
    // report the problem themselves.
    std::optional<std::string> check(const std::string& section, const std::string& key, SettingValue& value) const;

    // Writes the current value of one key into the player's file (creating its folders, keeping
    // what else it holds, replacing it atomically). Never touches the shipped file. A failure
    // is logged and returned.
    std::optional<std::string> saveOverride(const std::string& section, const std::string& key);

    const std::string& overridesPath() const { return overridesPath_; }
    void setOverridesPath(const std::string& path) { overridesPath_ = path; }
    const SettingsSchema& schema() const { return schema_; }

private:
    // `keysRead`: where the keys the file gives are noted (the player's file).
    std::optional<std::string> load(const std::string& path, bool missingIsFine,
                                    std::set<std::pair<std::string, std::string>>* keysRead = nullptr);
    const SettingValue* lookup(const std::string& section, const std::string& key, SettingType type, const char* getter) const;

    SettingsSchema schema_;
    std::map<std::string, std::map<std::string, SettingValue>> values_;
    std::string overridesPath_;
    std::set<std::pair<std::string, std::string>> playerKeys_;  // section, key
    mutable std::set<std::string> reported_;                    // programming errors already logged
};

}  // namespace platform
