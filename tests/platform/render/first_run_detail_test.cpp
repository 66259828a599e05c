// The detail a first run starts with: lower on a renderer without a GPU, kept in the player's
// file so the options page shows it and the player's own choice is never overruled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/render_settings.h"
#include "platform/settings/settings.h"
#include "tests/support/log_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform;

constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";

SettingsSchema renderSchema() {
    SettingsSchema schema;
    declareRenderSettings(schema);
    return schema;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FirstRunDetail, SoftwareRenderersStartLowerThanGpus) {
    const struct {
        const char* renderer;
        float scale;
    } cases[] = {
        {kLlvmpipe, 0.75f},
        {"softpipe", 0.75f},
        {"Google SwiftShader", 0.75f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1.0f},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 1.0f},
        {"", 1.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(firstRunResolutionScale(c.renderer), c.scale) << c.renderer;
}

TEST(FirstRunDetail, IsChosenOnceAndKeptInThePlayersFile) {
    test_support::TempDir dir;
    const std::string player = dir.file("config/ostrel/settings.json");  // folders not yet made
    {
        Settings settings(renderSchema());
        ASSERT_EQ(settings.loadOverrides(player), std::nullopt);
        EXPECT_TRUE(chooseFirstRunDetail(settings, kLlvmpipe));
        EXPECT_FLOAT_EQ(readRenderSettings(&settings).resolutionScale, 0.75f);
    }
    EXPECT_EQ(nlohmann::json::parse(readText(player)), nlohmann::json::parse(R"({"render": {"resolutionScale": 0.75}})"));
    // The next start finds the value its own: nothing is chosen again.
    Settings again(renderSchema());
    ASSERT_EQ(again.loadOverrides(player), std::nullopt);
    EXPECT_FALSE(chooseFirstRunDetail(again, kLlvmpipe));
    EXPECT_FLOAT_EQ(readRenderSettings(&again).resolutionScale, 0.75f);
}

TEST(FirstRunDetail, NeverOverrulesThePlayerNorTouchesAGpusFile) {
    test_support::TempDir dir;
    const std::string player = dir.file("settings.json");
    {
        // The player chose full detail on the options page.
        std::ofstream(player) << R"({"render": {"resolutionScale": 1.0}})";
        Settings settings(renderSchema());
        ASSERT_EQ(settings.loadOverrides(player), std::nullopt);
        EXPECT_FALSE(chooseFirstRunDetail(settings, kLlvmpipe));
        EXPECT_FLOAT_EQ(readRenderSettings(&settings).resolutionScale, 1.0f);
    }
    {
        // A GPU keeps the shipped detail and writes nothing.
        const std::string fresh = dir.file("fresh/settings.json");
        Settings settings(renderSchema());
        ASSERT_EQ(settings.loadOverrides(fresh), std::nullopt);
        EXPECT_FALSE(chooseFirstRunDetail(settings, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
        EXPECT_FLOAT_EQ(readRenderSettings(&settings).resolutionScale, 1.0f);
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
    {
        // A player's file that cannot be written: one line says so, the run still draws lower.
        const std::string blocked = dir.file("settings.json/inside.json");  // under a file
        test_support::LogRecorder log;
        Settings settings(renderSchema());
        settings.setOverridesPath(blocked);
        EXPECT_TRUE(chooseFirstRunDetail(settings, kLlvmpipe));
        EXPECT_FLOAT_EQ(readRenderSettings(&settings).resolutionScale, 0.75f);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(blocked), std::string::npos) << log.lines[0];
    }
}

}  // namespace
