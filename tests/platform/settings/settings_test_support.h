/*
 * Gives the settings tests whole-file reading and writing, and a schema that covers each kind of
 * setting they use. The validators plugged into that schema return nullopt to accept a value and a
 * message to refuse it. Tests pass gameSchema() to a Settings object and then load files over its
 * defaults.
 */
#pragma once
// Shared by the settings tests: a private temporary folder, a log recorder and the schema of a
// small imaginary game.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/settings/development_settings.h"
#include "platform/settings/settings.h"
#include "tests/support/log_recorder.h"
#include "tests/support/temp_dir.h"

namespace settings_test {

using test_support::LogRecorder;
using test_support::TempDir;

// Creates missing parent folders first. The stream is a temporary, so it is closed, and its bytes
// written out, before the function returns.
inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes exact for
// comparisons.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::optional<std::string> digitsOnly(const std::string& text) {
    // Empty text needs its own test, because find_first_not_of finds nothing wrong in it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return platform::expectedGot("digits only", text);
    }
    return std::nullopt;
}

inline std::optional<std::string> actionName(const std::string& text) {
    if (text.empty() || text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                               "abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos) {
        return platform::expectedGot("an action name of letters and digits", text);
    }
    return std::nullopt;
}

inline std::optional<std::string> bindingList(const std::string&, const platform::SettingValue& value) {
    // std::get throws if the value is not a string list, so this belongs only on StringList
    // settings. An empty list passes, and only the prefix is checked.
    for (const std::string& binding : std::get<std::vector<std::string>>(value)) {
        if (binding.rfind("key:", 0) != 0 && binding.rfind("pad:", 0) != 0) {
            return platform::expectedGot("a binding such as \"key:Space\" or \"pad:a\"", binding);
        }
    }
    return std::nullopt;
}

inline platform::SettingsSchema gameSchema() {
    using platform::SettingType;
    platform::SettingsSchema schema;
    platform::declareDevelopmentSettings(schema);
    schema.addInt("window", "width", 1280, 320, 7680);
    schema.addBool("window", "fullscreen", false);
    schema.addChoice("window", "mode", "windowed", {"windowed", "borderless"});
    schema.addFloat("match", "frequency", 2.5f, 0.0f, 5.0f);
    schema.addString("ads", "gameId", "1234567", digitsOnly);
    schema.addString("ads", "note", "");
    schema.addStringList("links", "pages", {"https://example.org/"});
    // The key names are not fixed here: actionName judges a key and bindingList its value, while
    // AP1 and BP1 are just the defaults.
    schema.addOpenSection(
        "input.bindings", SettingType::StringList,
        {{"AP1", std::vector<std::string>{"key:Space", "pad:a"}}, {"BP1", std::vector<std::string>{"key:Escape"}}}, actionName,
        bindingList);
    return schema;
}

}  // namespace settings_test
