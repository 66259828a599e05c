#pragma once
// The player's settings file of a harness run, for tests of what the options pages keep there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/harness.h"
#include "platform/settings/settings.h"

namespace test_support {

// Gives the harness a player's settings file (none yet, in its temporary folder) that the
// settings keep their overrides in, and returns its path.
inline std::filesystem::path usePlayersSettingsFile(platform::Harness& harness) {
    const std::filesystem::path file = std::filesystem::path(harness.tempDir()) / "players-settings.json";
    if (auto error = harness.settings().loadOverrides(file.string())) ADD_FAILURE() << *error;
    return file;
}

// The file as JSON; null when it is not there.
inline nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace test_support
