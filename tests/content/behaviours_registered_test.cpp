// Every behaviour a shipped animation controller names is one the game registers when it builds
// the level; an unregistered name would silently do nothing on its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/character_animation.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/state_behaviour.h"
#include "platform/runtime/harness.h"
#include "tests/support/level_fixture.h"
#include "tests/support/log_recorder.h"

using namespace platform;

TEST(ShippedControllers, NameOnlyBehavioursTheLevelRegisters) {
    test_support::LogRecorder log;
    Harness harness(test_support::gameHarnessOptions());
    harness.settings().set("level", "spawnEnabled", false);
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kLevelScene);
    harness.step(3);

    int controllers = 0;
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content::animationFolder())) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".json" || file.find("_clips") != std::string::npos) continue;
        const ControllerLoad load = loadAnimatorController(entry.path().string());
        ASSERT_TRUE(load.controller) << load.error;
        ++controllers;
        for (const AnimatorLayer& layer : load.controller->layers) {
            for (const AnimatorState& state : layer.states) {
                for (const std::string& behaviour : state.behaviours) {
                    ++named;
                    EXPECT_NE(makeStateBehaviour(behaviour), nullptr)
                        << file << ": " << state.fullPath << " names \"" << behaviour << "\"";
                }
            }
        }
    }
    EXPECT_GE(controllers, 3);
    EXPECT_GT(named, 0);
    // And the animators said nothing of names they could not make.
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("not registered"), std::string::npos) << line;
}
