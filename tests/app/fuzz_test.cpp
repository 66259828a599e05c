// 100,000 frames of random touches, keys, mouse, gamepad buttons and axes through the menu and
// the level (with and without GodMode, so the between-waves panels and the verdict come up
// too), checking the run's bounds at every frame. The frames are split into shards that CTest
// runs side by side; each shard is seeded, so a failure names the seed that repeats it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/runtime/harness.h"
#include "tests/app/random_input.h"
#include "tests/app/run_checks.h"

namespace {

constexpr int kShards = 10;
constexpr uint64_t kFramesPerShard = 10000;

struct Shard {
    uint64_t seed;
    int startScene;
    bool godMode;
};

Shard shard(int index) {
    return Shard{uint64_t(1000 + index), index % 2 == 0 ? content::kMainMenuScene : content::kLevelScene, index % 4 >= 2};
}

std::unique_ptr<platform::Harness> startGame(const Shard& s) {
    platform::HarnessOptions options;
    options.seed = s.seed;
    options.schema = content::gameSettingsSchema;
    auto harness = std::make_unique<platform::Harness>(options);
    EXPECT_EQ(harness->startError(), "");
    EXPECT_EQ(harness->settings().loadFile(std::string(OSTREL_ASSET_DIR) + "/settings.json"), std::nullopt);
    harness->settings().set("development", "GodMode", s.godMode);
    content::registerGameScenes(harness->engine());
    harness->loadScene(s.startScene);
    return harness;
}

class RandomInputFuzz : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(RandomInputFuzz, EveryFrameKeepsTheRunWithinItsBounds) {
    platform::setLogToStderr(false);
    const Shard s = shard(GetParam());
    SCOPED_TRACE("seed " + std::to_string(s.seed) + ", scene " + std::to_string(s.startScene));
    RandomInput random(s.seed);
    RunChecks checks;
    std::unique_ptr<platform::Harness> harness = startGame(s);
    int restarts = 0;
    for (uint64_t frame = 0; frame < kFramesPerShard; ++frame) {
        platform::Engine& engine = harness->engine();
        if (engine.quitRequested()) {
            // The menu's way out was found: a player would start the game again.
            harness = startGame(s);
            ++restarts;
            continue;
        }
        auto* input = engine.service<platform::InputModule>();
        ASSERT_NE(input, nullptr);
        input->inject(random.next(input->screenSize()));
        engine.runFrame();
        checks.afterFrame(engine);
    }
    platform::setLogToStderr(true);
    EXPECT_TRUE(checks.faults().empty()) << ::testing::PrintToString(checks.faults());
    RecordProperty("restarts", restarts);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomInputFuzz, ::testing::Range(0, kShards));
