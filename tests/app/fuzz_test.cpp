// 100,000 frames of random touches, keys, mouse, gamepad buttons and axes through the menu and
// the level, with and without GodMode, checking the run's bounds at every frame. Random input
// alone seldom clears a wave, so two shards let the built-in player play underneath the noise:
// they reach the tally, the shop and the verdict with stray touches landing on them. The frames are split into shards that CTest
// runs side by side; each shard is seeded, so a failure names the seed that repeats it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay/autoplayer.h"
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

constexpr int kPlayedShards = 2;  // the last ones

struct Shard {
    uint64_t seed;
    int startScene;
    bool godMode;
    bool played;  // the built-in player plays under the noise
};

Shard shard(int index) {
    const bool played = index >= kShards - kPlayedShards;
    // Of the played shards the first has GodMode, so it surely reaches the later waves' panels.
    const bool godMode = played ? index == kShards - kPlayedShards : index % 4 >= 2;
    return Shard{uint64_t(1000 + index), index % 2 == 0 ? content::kMainMenuScene : content::kLevelScene, godMode, played};
}

std::unique_ptr<platform::Harness> startGame(const Shard& s) {
    platform::HarnessOptions options;
    options.seed = s.seed;
    options.schema = content::gameSettingsSchema;
    auto harness = std::make_unique<platform::Harness>(options);
    EXPECT_EQ(harness->startError(), "");
    EXPECT_EQ(harness->settings().loadFile(std::string(OSTREL_ASSET_DIR) + "/settings.json"), std::nullopt);
    harness->settings().set("development", "GodMode", s.godMode);
    // Noise can fire every bullet into the floor, and with no gunman killed no gun is left to
    // pick up: the sure-to-progress shard keeps its magazine full.
    if (s.played && s.godMode) harness->settings().set("development", "UnlimitedAmmo", true);
    content::registerGameScenes(harness->engine());
    harness->loadScene(s.startScene);
    return harness;
}

// The noise is lighter under the built-in player and spares the level's reset key, so the player
// still gets through the waves.
RandomInput noiseFor(const Shard& s) {
    if (!s.played) return RandomInput(s.seed);
    return RandomInput(s.seed, 0.25, {"Reset"});
}

class RandomInputFuzz : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(RandomInputFuzz, EveryFrameKeepsTheRunWithinItsBounds) {
    platform::setLogToStderr(false);
    const Shard s = shard(GetParam());
    SCOPED_TRACE("seed " + std::to_string(s.seed) + ", scene " + std::to_string(s.startScene));
    RandomInput random = noiseFor(s);
    RunChecks checks;
    std::unique_ptr<platform::Harness> harness;
    std::unique_ptr<app::Autoplayer> player;
    auto start = [&] {
        player.reset();
        harness = startGame(s);
        if (!s.played) return;
        player = std::make_unique<app::Autoplayer>(harness->engine(), s.seed);
        harness->engine().setBeforeFrame([&player] { player->beforeFrame(); });
    };
    start();
    int restarts = 0;
    for (uint64_t frame = 0; frame < kFramesPerShard; ++frame) {
        platform::Engine& engine = harness->engine();
        if (engine.quitRequested()) {
            // The menu's way out was found: a player would start the game again.
            start();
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
    if (s.played && s.godMode) {
        EXPECT_GE(checks.mostWavesInOneLevel(), 3) << "the player under the noise never got past the first waves";
    }
    RecordProperty("restarts", restarts);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomInputFuzz, ::testing::Range(0, kShards));
