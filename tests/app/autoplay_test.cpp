// The built-in player on the real game in the headless harness: from the menu it starts a run
// and clears waves with the default settings; the same seed plays the same run frame for frame;
// with GodMode it wins all thirty waves (Release only: the run is long).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplayer.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "enemy/EnemyControls.h"
#include "frontend/MainMenuScript.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/runtime/harness.h"
#include "platform/store/profile_store.h"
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

// The buttons and the joystick are found where the layout put them, so a phone-shaped screen
// (wider, the HUD's right cluster further right) plays as well as the default one.
TEST(Autoplay, FromTheMenuItStartsARunAndClearsWaves) {
    const platform::Vec2 screens[] = {{1920.0f, 1080.0f}, {2340.0f, 1080.0f}};
    for (const platform::Vec2& screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
        AutoplayedRun run(7, false);
        platform::ScriptedInput size;
        size.screenSize = screen;
        run.harness.engine().service<platform::InputModule>()->inject(size);
        // Wave 4 begins once waves 1 to 3, their tallies and shops are done.
        ASSERT_TRUE(run.runUntil([&] { return run.wavesStarted() >= 4 || std::string(run.outcome()) != "none"; }, 12000))
            << "after " << run.frames << " frames: wave " << run.wavesStarted();
        EXPECT_EQ(run.wavesStarted(), 4) << "the hitman died first: " << run.outcome();
        const match::MasterScript* m = run.level();
        ASSERT_NE(m, nullptr);
        EXPECT_GE(m->TotalKillsMade, 3 + 5 + 7);
    }
}

// The lost verdict is played through (its unlock panel's next, then continue), the menu comes
// back and the player starts the next run from it. The test, not the player, fells the hitman.
TEST(Autoplay, AfterTheVerdictItGoesBackToTheMenuAndStartsAgain) {
    AutoplayedRun run(2, false);
    ASSERT_TRUE(run.runUntil([&] { return run.level() != nullptr && run.level()->TotalKillsMade >= 2; }, 3000));
    run.level()->P1Script->Health = 0.0f;
    ASSERT_TRUE(run.runUntil([&] { return std::string(run.outcome()) != "none"; }, 3000)) << "no verdict";
    EXPECT_STREQ(run.outcome(), "lost");
    ASSERT_TRUE(run.runUntil([&] { return run.harness.engine().activeSceneIndex() == content::kMainMenuScene; }, 1200))
        << "the verdict was not left";
    run.master = {};
    ASSERT_TRUE(run.runUntil([&] { return run.level() != nullptr; }, 600)) << "no new run from the menu";
    EXPECT_EQ(run.level()->WAVE_COUNT, 1);
}

namespace {

// The figures of one frame that a repeat of the run must match.
struct FrameFigures {
    int scene = 0;
    int wave = 0;
    float score = 0.0f;
    int kills = 0;
    int headshots = 0;
    float health = 0.0f;
    int ammo = 0;
    platform::Vec3 hitman{0.0f};
    bool operator==(const FrameFigures&) const = default;
};

std::vector<FrameFigures> playFrames(uint64_t seed, uint64_t frames) {
    AutoplayedRun run(seed, false);
    std::vector<FrameFigures> figures;
    run.runUntil([] { return false; }, frames,
                 [&] {
                     FrameFigures f;
                     f.scene = run.harness.engine().activeSceneIndex();
                     if (const match::MasterScript* m = run.level()) {
                         f.wave = m->WAVE_COUNT;
                         f.score = m->score;
                         f.kills = m->TotalKillsMade;
                         f.headshots = m->TotalHeadshotsMade;
                         if (const player::Player1Controls* p = m->P1Script.get()) {
                             f.health = p->Health;
                             f.ammo = p->ammo;
                             f.hitman = p->object().position();
                         }
                     }
                     figures.push_back(f);
                 });
    return figures;
}

}  // namespace

TEST(Autoplay, TheSameSeedPlaysTheSameRunFrameForFrame) {
    const std::vector<FrameFigures> first = playFrames(3, 1500);
    const std::vector<FrameFigures> second = playFrames(3, 1500);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(first[i] == second[i]) << "the runs part at frame " << i + 1;
    }
    EXPECT_GT(first.back().kills, 10) << "the runs compared must have played some of the fight";
}

TEST(Autoplay, WithGodModeItWinsAllThirtyWaves) {
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    GTEST_SKIP() << "a whole thirty-wave run is long: it runs in the Release suite only";
#endif
    AutoplayedRun run(5, true);
    std::vector<double> costs;
    run.harness.beforeEachFrame([&](uint64_t) {
        const auto t0 = std::chrono::steady_clock::now();
        run.player->beforeFrame();
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    });
    const auto start = std::chrono::steady_clock::now();
    bool diedOnce = false;
    std::string fault;
    const bool ended = run.runUntil([&] { return std::string(run.outcome()) != "none"; }, 150000,
                                    [&] {
                                        const match::MasterScript* m = run.level();
                                        const player::Player1Controls* p = m != nullptr ? m->P1Script.get() : nullptr;
                                        if (p == nullptr || !fault.empty()) return;
                                        diedOnce = diedOnce || p->isDead;
                                        if (p->ammo < 0 || p->ammo > 7 || p->clips < 0 || p->clips > 2 || p->actionPoints < 0 ||
                                            p->actionPoints > 3 || m->coins < 0 || m->coins > 999 ||
                                            m->ENEMIES_KILLED_IN_WAVE > m->ENEMIES_IN_WAVE) {
                                            fault = "a counter out of range at frame " + std::to_string(run.frames);
                                        }
                                    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(ended) << "no verdict after " << run.frames << " frames, wave " << run.wavesStarted();
    EXPECT_STREQ(run.outcome(), "won");
    EXPECT_EQ(run.wavesStarted(), match::MasterScript::kLastWave);
    EXPECT_FALSE(diedOnce);
    EXPECT_EQ(fault, "");
    // The won verdict's unlock announcements and continue lead back to the menu.
    EXPECT_TRUE(run.runUntil([&] { return run.harness.engine().activeSceneIndex() == content::kMainMenuScene; }, 1200));
    // Back in the menu, once it waits for the player, the won run's three coins are in the
    // balance and nothing waits to be credited.
    EXPECT_TRUE(run.runUntil(
        [&] {
            const auto* menu = run.harness.find<frontend::MainMenuScript>();
            return menu != nullptr && menu->idle();
        },
        600));
    EXPECT_EQ(run.harness.profile().getInt("OstrelCoins"), 3);
    EXPECT_EQ(run.harness.profile().getInt("WonOstrelCoins"), 0);
    std::sort(costs.begin(), costs.end());
    std::printf("[ figures  ] thirty waves won in %llu frames, %.1f s; the player's own cost per frame: p99 %.1f us\n",
                (unsigned long long)run.frames, seconds, costs[costs.size() * 99 / 100]);
}
