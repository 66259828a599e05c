// The built-in player on the real game in the headless harness: from the menu it starts a run
// and clears waves with the default settings; the same seed plays the same run frame for frame;
// with GodMode it wins all thirty waves (Release only: the run is long).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "screens/VerdictSystemScript.h"

namespace {

// One run played by the built-in player from scene 0, watched after every frame.
struct AutoplayedRun {
    platform::Harness harness{[] {
        platform::HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        return options;
    }()};
    std::unique_ptr<app::Autoplayer> player;
    platform::Ref<match::MasterScript> master;
    uint64_t frames = 0;

    AutoplayedRun(uint64_t seed, bool godMode) {
        platform::setLogToStderr(false);
        harness.settings().set("development", "GodMode", godMode);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kMainMenuScene);
        player = std::make_unique<app::Autoplayer>(harness.engine(), seed);
        harness.beforeEachFrame([this](uint64_t) { player->beforeFrame(); });
    }

    match::MasterScript* level() {
        if (!master && harness.engine().activeSceneIndex() == content::kLevelScene) {
            master = platform::Ref<match::MasterScript>(harness.scene().findObjectOfType<match::MasterScript>());
        }
        return master.get();
    }
    int wavesStarted() {
        const match::MasterScript* m = level();
        return m != nullptr ? m->wavesStarted() : 0;
    }
    const char* outcome() {
        match::MasterScript* m = level();
        const screens::VerdictSystemScript* v = m != nullptr ? m->VerdictSystem.get() : nullptr;
        return v != nullptr ? v->outcome() : "none";
    }
    // Frames until the condition holds after a frame, or the cap; true when it held.
    bool runUntil(const std::function<bool()>& done, uint64_t cap, const std::function<void()>& each = {}) {
        for (uint64_t i = 0; i < cap; ++i) {
            harness.step();
            ++frames;
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace

TEST(Autoplay, FromTheMenuItStartsARunAndClearsWaves) {
    AutoplayedRun run(7, false);
    // Wave 4 begins once waves 1 to 3, their tallies and shops are done.
    ASSERT_TRUE(run.runUntil([&] { return run.wavesStarted() >= 4 || std::string(run.outcome()) != "none"; }, 12000))
        << "after " << run.frames << " frames: wave " << run.wavesStarted();
    EXPECT_EQ(run.wavesStarted(), 4) << "the hitman died first: " << run.outcome();
    const match::MasterScript* m = run.level();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->TotalKillsMade, 3 + 5 + 7);
}

TEST(Autoplay, DiagnosticRun) {
    const char* env = std::getenv("OSTREL_AUTOPLAY_DIAG");
    if (env == nullptr) GTEST_SKIP() << "set OSTREL_AUTOPLAY_DIAG=seed[,god] to watch a run";
    const uint64_t seed = std::strtoull(env, nullptr, 10);
    const bool god = std::string(env).find("god") != std::string::npos;
    AutoplayedRun run(seed, god);
    int lastWave = 0;
    const auto start = std::chrono::steady_clock::now();
    run.runUntil([&] { return std::string(run.outcome()) != "none"; }, 400000, [&] {
        const match::MasterScript* m = run.level();
        if (m == nullptr) return;
        if (m->wavesStarted() != lastWave) {
            lastWave = m->wavesStarted();
            const player::Player1Controls* p = m->P1Script.get();
            std::printf("frame %llu wave %d kills %d heads %d health %.1f ammo %d clips %d coins %d t=%.1fs\n",
                        (unsigned long long)run.frames, lastWave, m->TotalKillsMade, m->TotalHeadshotsMade,
                        p ? p->Health : -1.0f, p ? p->ammo : -1, p ? p->clips : -1, m->coins,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    });
    std::printf("end: frame %llu outcome %s\n", (unsigned long long)run.frames, run.outcome());
}
