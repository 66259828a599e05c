// The headless harness: fixture scenes, stepping, input hooks, a temporary profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/harness.h"

using namespace platform;

namespace {
// Counts its own updates, one for each frame stepped.
struct Counter : ComponentOf<Counter> {
    int updates = 0;
    void onUpdate() override { ++updates; }
};
}  // namespace

TEST(Harness, StepsFixtureScenesAndCallsTheInputHookBeforeEachFrame) {
    Harness harness;
    ASSERT_EQ(harness.startError(), "");
    harness.buildScene([](Scene& scene) { scene.createObject("c").addComponent<Counter>(); });
    std::vector<uint64_t> frames;
    // Set after the scene is built, the hook still sees frame 1: building the scene steps no
    // frame.
    harness.beforeEachFrame([&](uint64_t frame) { frames.push_back(frame); });
    harness.step(3);
    EXPECT_EQ(harness.find<Counter>()->updates, 3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(harness.engine().time().unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(Harness, KeepsItsProfileInATemporaryFolderThatGoesWithIt) {
    std::string dir;
    {
        // The inner block ends the harness's life, while dir, a copy of the path, outlives it for
        // the last check.
        Harness harness;
        dir = harness.tempDir();
        ASSERT_FALSE(dir.empty());
        harness.profile().setInt("OstrelCoins", 2);
        EXPECT_TRUE(harness.profile().isPersistent());
        EXPECT_TRUE(std::filesystem::exists(dir + "/profile.db"));
        // Comparing addresses shows that code asking the engine for a service gets the harness's
        // own objects, not others of the same type.
        EXPECT_EQ(harness.engine().service<ProfileStore>(), &harness.profile());
        EXPECT_EQ(harness.engine().service<Settings>(), &harness.settings());
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Harness, SameSeedRepeatsTheSameDraws) {
    HarnessOptions options;
    options.seed = 9;
    Harness a(options);
    Harness b(options);
    // The draws are taken in turn, so this also shows that each engine has its own generator: from
    // a shared one, the two would get successive numbers instead of equal ones.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.engine().random().range(0, 1000), b.engine().random().range(0, 1000));
}
