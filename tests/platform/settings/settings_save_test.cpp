// Saving what the game changes for the player: into the player's file only, merged with what
// is there, and with a clear error when the folder cannot be written.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings_test_support.h"

using nlohmann::json;
using platform::Settings;
using settings_test::gameSchema;
using settings_test::LogRecorder;
using settings_test::readText;
using settings_test::TempDir;
using settings_test::writeText;

namespace {

// Stacks three sources of values: the defaults in gameSchema, the shipped file and the player's
// file. GoogleTest builds a new fixture for each test, so each has its own temporary folder.
class SettingsSave : public ::testing::Test {
protected:
    // Writes the shipped file but not the player's, so a test begins like a first start unless it
    // writes that file itself.
    void SetUp() override {
        writeText(shipped_, R"({"window": {"width": 1920}, "match": {"frequency": 3}})");
        shippedBytes_ = readText(shipped_);
    }

    // A game start: the shipped file, then the player's.
    Settings start() {
        // The player's file is loaded last so that its values win over the shipped ones. A
        // player's file that does not exist yet is no error. The checks are EXPECT because ASSERT
        // needs a function that returns void.
        Settings settings(gameSchema());
        EXPECT_EQ(settings.loadFile(shipped_), std::nullopt);
        EXPECT_EQ(settings.loadOverrides(player_), std::nullopt);
        return settings;
    }

    // Must stay declared before the two paths: members are initialized in declaration order, and
    // both paths call dir_.file().
    TempDir dir_;
    const std::string shipped_ = dir_.file("assets/settings.json");
    const std::string player_ = dir_.file("config/ostrel/settings.json");  // folders not yet made
    std::string shippedBytes_;
};

TEST_F(SettingsSave, RoundTripsThroughThePlayersFileOnly) {
    {
        // The inner scope destroys this Settings before the files are read, so the second start
        // can learn the values from disk alone.
        Settings settings = start();
        ASSERT_EQ(settings.set("window", "fullscreen", true), std::nullopt);
        ASSERT_EQ(settings.set("match", "frequency", 0.1f), std::nullopt);
        ASSERT_EQ(settings.set("input.bindings", "AP1", std::vector<std::string>{"key:J"}), std::nullopt);
        EXPECT_EQ(settings.saveOverride("window", "fullscreen"), std::nullopt);
        EXPECT_EQ(settings.saveOverride("input.bindings", "AP1"), std::nullopt);
        // frequency was changed in memory only: it stays out of the file
    }
    // Compared byte for byte, so even a rewrite with the same values but another layout would
    // fail.
    EXPECT_EQ(readText(shipped_), shippedBytes_);
    // Comparing parsed documents ignores spacing and key order but still fails on any extra key,
    // such as the unsaved frequency or the shipped width. The dotted section name turns into
    // nested objects.
    EXPECT_EQ(json::parse(readText(player_)), json::parse(R"({"window": {"fullscreen": true},
                              "input": {"bindings": {"AP1": ["key:J"]}}})"));

    // Each value shows its source: fullscreen and AP1 come from the player's file, width 1920 and
    // frequency 3.0 from the shipped one (neither the unsaved 0.1 nor the schema's 2.5), and BP1
    // from the schema.
    const Settings again = start();
    EXPECT_TRUE(again.getBool("window", "fullscreen"));
    EXPECT_EQ(again.getInt("window", "width"), 1920);
    EXPECT_EQ(again.getFloat("match", "frequency"), 3.0f);
    EXPECT_EQ(again.getStringList("input.bindings", "AP1"), std::vector<std::string>{"key:J"});
    EXPECT_EQ(again.getStringList("input.bindings", "BP1"), std::vector<std::string>{"key:Escape"});
}

TEST_F(SettingsSave, KeepsWhatElseThePlayersFileHolds) {
    writeText(player_, R"({"window": {"width": 1024}, "match": {"frequency": 1.5}})");
    Settings settings = start();
    // Only frequency is set and saved; the width of 1024 has to survive because the save merges
    // into the file.
    ASSERT_EQ(settings.set("match", "frequency", 0.1f), std::nullopt);
    EXPECT_EQ(settings.saveOverride("match", "frequency"), std::nullopt);
    const std::string text = readText(player_);
    // The parsed numbers are doubles, so this also fails if 0.1f is widened before writing: that
    // would give about 0.10000000149, which is not 0.1.
    EXPECT_EQ(json::parse(text), json::parse(R"({"window": {"width": 1024},
                                                "match": {"frequency": 0.1}})"));
    // The parsed comparison cannot see this case, since 0.100000 and 0.1 parse to the same number.
    EXPECT_EQ(text.find("0.100000"), std::string::npos) << "floats are written as typed: " << text;
}

TEST_F(SettingsSave, LeavesABrokenPlayersFileAloneAndSaysSo) {
    // The file is broken only after the start has succeeded, so the error must come from the save
    // reading the file again.
    Settings settings = start();
    writeText(player_, "{ hand edited, broken");
    LogRecorder log;
    const auto problem = settings.saveOverride("window", "width");
    ASSERT_TRUE(problem.has_value());
    // rfind with position 0 matches only at the start, which makes it a prefix test.
    EXPECT_EQ(problem->rfind(player_ + ": not saving: ", 0), 0u) << *problem;
    EXPECT_EQ(readText(player_), "{ hand edited, broken");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SettingsSave, AnUnwritableFolderGivesAClearError) {
    // Root ignores permission bits, so the folder is made impossible: its parent is a file.
    writeText(dir_.file("config"), "a file where a folder should be");
    // Skips start() because the shipped file plays no part here. Loading overrides from a path
    // that runs through a regular file still counts as having no player's file.
    Settings settings(gameSchema());
    ASSERT_EQ(settings.loadOverrides(player_), std::nullopt);
    ASSERT_EQ(settings.set("window", "fullscreen", true), std::nullopt);
    LogRecorder log;
    const auto problem = settings.saveOverride("window", "fullscreen");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind(player_ + ": cannot write: ", 0), 0u) << *problem;
    ASSERT_EQ(log.lines.size(), 1u);
    // The logged line must contain the very message the caller got back.
    EXPECT_NE(log.lines[0].find(*problem), std::string::npos);
    EXPECT_TRUE(settings.getBool("window", "fullscreen"));  // the game goes on with the value
}

TEST_F(SettingsSave, AnUndeclaredKeyIsNotSaved) {
    Settings settings = start();
    LogRecorder log;
    // gameSchema adds a width but no height to the window section. The refusal has to come before
    // any file is created, which the next check confirms.
    EXPECT_NE(settings.saveOverride("window", "height"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(player_));
}

TEST(SettingsPaths, PlayersFileFollowsXdgConfigHomeElseHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because setenv and unsetenv may invalidate what getenv returned. Afterwards
    // the old pointers are only compared with null, to tell an unset variable from an empty one.
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(platform::userSettingsPath(), "/cfg/ostrel/settings.json");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(platform::userSettingsPath(), "/home/player/.config/ostrel/settings.json");
    // Needs no else branch: the variable is already unset at this point. HOME was overwritten
    // above, so it has to be unset when it did not exist before.
    if (oldXdg != nullptr) {
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    }
    if (oldHome != nullptr) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace

TEST_F(SettingsSave, LeavesADeeplyNestedPlayersFileAlone) {
    Settings settings = start();
    // Balanced brackets, 100000 levels deep: code that recursed once per level could run out of
    // stack. The save must return an error and leave the text as it was.
    const std::string deep = "{\"window\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    writeText(player_, deep);
    LogRecorder log;
    const auto problem = settings.saveOverride("window", "width");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind(player_ + ": not saving: ", 0), 0u) << *problem;
    EXPECT_EQ(readText(player_), deep);
    EXPECT_EQ(log.lines.size(), 1u);
}
