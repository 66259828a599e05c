// The wave cycle: Roman numerals, the spawn draw and placement, the banner, clearing waves, and
// what the level takes from the profile when it starts.
#include <gtest/gtest.h>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "match/physics_layers.h"
#include "platform/runtime/harness.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"

using namespace platform;
using match::MasterScript;

namespace {

// A bare level: the match director, the hitman, a gunman template, the spawn points, a banner.
void buildLevel(Scene& scene) {
    Object& player = scene.createObject("Player");
    player.setTag("Player1");
    player.setLayer(match::kLayerPlayerBody);
    player.addComponent<player::Player1Controls>();

    // A template is only copied from, so no gunman stands in the level until the director places
    // one.
    Object& gunman = scene.createTemplate("StandardEnemy");
    gunman.setTag("Enemy");
    gunman.addComponent<enemy::EnemyControls>();

    // The banner starts switched off and fully transparent. The wave-start sequence has to switch
    // it on and fade it in, which the banner test relies on.
    Object& banner = scene.createObject("WaveText");
    banner.addComponent<Text>().color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    banner.setActive(false);

    Object& director = scene.createObject("MasterScript");
    director.setTag("MasterScript");
    auto& master = director.addComponent<MasterScript>();
    master.Player1 = player;
    master.StandardEnemy = gunman;
    master.waveText = banner.getComponent<Text>();
    // The two spawn points lie 14 units to either side of the middle. The placement test checks a
    // gunman against this x.
    for (auto [name, x] : {std::pair{"SpawnBotLeft", -14.0f}, std::pair{"SpawnBotRight", 14.0f}}) {
        Object& point = scene.createObject(name);
        point.setPosition({x, 0.0f, 0.0f});
        (std::string(name) == "SpawnBotLeft" ? master.SpawnBotLeft : master.SpawnBotRight) = point;
    }
    // The link back from the hitman can be set only here, once the director exists.
    player.getComponent<player::Player1Controls>()->MScript = director;
}

struct Level {
    Harness harness;
    MasterScript* master = nullptr;
    explicit Level(const std::function<void(ProfileStore&)>& profile = {}) {
        // The profile must be filled before the scene is built, because the level reads its
        // options and coins when it starts.
        if (profile) profile(harness.profile());
        harness.buildScene(buildLevel, "Level");
        master = harness.find<MasterScript>();
    }
    // Every placed gunman is killed at once, so slots keep freeing up.
    void killEveryone() {
        // Only marks them dead; freeing their slots is left to the level's own next frame. The
        // list can hold empty references to gunmen already gone, which are passed over.
        for (auto& ref : master->EnemiesInCurrentWave) {
            if (ref) ref->getComponent<enemy::EnemyControls>()->isdead = true;
        }
    }
};

}  // namespace

TEST(WaveCycle, RomanNumeralsForEveryWave) {
    const char* expected[] = {"I",   "II",   "III",   "IV",   "V",   "VI",   "VII",   "VIII",   "IX",   "X",
                              "XI",  "XII",  "XIII",  "XIV",  "XV",  "XVI",  "XVII",  "XVIII",  "XIX",  "XX",
                              "XXI", "XXII", "XXIII", "XXIV", "XXV", "XXVI", "XXVII", "XXVIII", "XXIX", "XXX"};
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(match::romanNumeral(n), expected[n - 1]) << n;

    Level level;
    for (int n : {1, 17, 30}) {
        level.master->WAVE_COUNT = n;
        level.master->NumbersPerWave();
        // Wave 1 has 3 gunmen, wave 17 has 35 and wave 30 has 61.
        EXPECT_EQ(level.master->ENEMIES_IN_WAVE, 2 * n + 1);
        EXPECT_EQ(level.master->romanNumber, expected[n - 1]);
    }
    level.master->WAVE_COUNT = 31;  // out of range: nothing changes
    level.master->NumbersPerWave();
    // Still the number of wave 30; the formula would have given 63 for wave 31.
    EXPECT_EQ(level.master->ENEMIES_IN_WAVE, 61);
}

// Draws 2 to 4 place on the right and 5 and 6 on the left, and each is then set back to 0. Draws 1
// and 7 place nobody and stay as they were.
TEST(WaveCycle, EachDrawPlacesOnItsSideOrNothing) {
    struct Case {
        int draw;
        bool right;
        bool left;
        int leftAfter;  // the draw left pending
    };
    const Case cases[] = {{1, false, false, 1}, {2, true, false, 0}, {3, true, false, 0}, {4, true, false, 0},
                          {5, false, true, 0},  {6, false, true, 0}, {7, false, false, 7}};
    for (const Case& c : cases) {
        Level level;
        // One frame lets the level's start run first, so that it cannot overwrite the values set
        // below.
        level.harness.step(1);
        MasterScript& m = *level.master;
        m.frequency = 5.0f;  // the timer cannot turn during this frame
        m.Stimer = 1.0f;
        m.Tswitch = true;
        m.SPAWN_ENEMY = c.draw;
        m.EnemiesInCurrentWave.clear();
        level.harness.step(1);
        // Slot 0 of a side is its near place, the first to be filled, and a fresh level has both
        // sides free.
        EXPECT_EQ(bool(m.ARRBottomRight[0]), c.right) << c.draw;
        EXPECT_EQ(bool(m.ARRBottomLeft[0]), c.left) << c.draw;
        EXPECT_EQ(m.SPAWN_ENEMY, c.leftAfter) << c.draw;
        if (c.right) {
            auto* placed = m.ARRBottomRight[0]->getComponent<enemy::EnemyControls>();
            EXPECT_TRUE(placed->isSpawnedright);
            EXPECT_TRUE(placed->shortDistanceFromPlayer);
            EXPECT_NEAR(m.ARRBottomRight[0]->position().x, 14.0f, 1e-4f);
        }
    }
}

// The first call fills the near slot 0 and the second the far slot 1. From then on the side takes
// nobody new while its far gunman lives, even with the near slot free.
TEST(WaveCycle, FarSlotThenNoMoreUntilTheFarOneDies) {
    Level level;
    MasterScript& m = *level.master;
    level.harness.step(1);
    m.SpawnBottomRight();
    m.SpawnBottomRight();
    auto* far = m.ARRBottomRight[1]->getComponent<enemy::EnemyControls>();
    EXPECT_TRUE(far->longDistanceFromPlayer);
    EXPECT_FALSE(far->shortDistanceFromPlayer);

    // The near one dies: the side still waits for its far slot.
    m.ARRBottomRight[0]->getComponent<enemy::EnemyControls>()->isdead = true;
    m.frequency = 0.0f;  // a draw every frame
    // Sixty draws give the right side many chances, so an empty near slot comes from the rule and
    // not from luck.
    level.harness.step(60);
    EXPECT_FALSE(m.ARRBottomRight[0]);
    EXPECT_TRUE(m.ARRBottomRight[1]);
}

TEST(WaveCycle, ExactlyTwoNPlusOneArePlacedInWaveN) {
    for (int wave : {1, 4, 30}) {
        Level level;
        level.master->frequency = 0.0f;
        level.harness.step(1);  // the level starts at wave 1
        level.master->WAVE_COUNT = wave;
        // Far more frames than even the 61 gunmen of wave 30 need. Killing everyone after each
        // frame keeps the slots from staying full, so only the wave's size can stop the spawning.
        for (int frame = 0; frame < 4000; ++frame) {
            level.harness.step(1);
            level.killEveryone();
        }
        // The list keeps an entry for the dead too, so its size is the number placed in the whole
        // wave.
        EXPECT_EQ(int(level.master->EnemiesInCurrentWave.size()), 2 * wave + 1) << wave;
        EXPECT_FALSE(level.master->spawnEnabled);
    }
}

TEST(WaveCycle, BannerRunsItsNinetySixStepsInRealTimeWhileFrozen) {
    Level level;
    MasterScript& m = *level.master;
    Text* banner = m.waveText.get();
    // Game time all but stands still, so a wait counted in game time would not end within this
    // test.
    level.harness.engine().time().setTimeScale(0.000001f);
    level.harness.step(1);  // the wave-start sequence begins before the first frame
    EXPECT_TRUE(banner->object().activeSelf());
    EXPECT_EQ(banner->text, "WAVE I");
    EXPECT_TRUE(m.spawnEnabled);
    float peakAlpha = 0.0f;
    // Starts at 1 for the step already made above.
    int frames = 1;
    // The limit ends the loop if the banner never goes away; the frame count below then fails.
    while (banner->object().activeSelf() && frames < 1000) {
        peakAlpha = std::max(peakAlpha, banner->color.a);
        level.harness.step(1);
        ++frames;
    }
    // 96 waits of 0.02 s, each ending on the second 1/60 s frame.
    EXPECT_EQ(frames, 96 * 2 + 1);
    EXPECT_FLOAT_EQ(peakAlpha, 1.0f);
    EXPECT_NEAR(banner->color.a, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.waveScale, 0.6f);
    // Each of the 96 steps adds three times 0.001083, so the scale grows from 0.6 to about 0.912.
    EXPECT_NEAR(banner->object().localScale().z, 0.6f + 96 * 3 * 0.001083f, 1e-3f);
}

TEST(WaveCycle, ClearingWavesOpensTheTallyUntilTheLastOne) {
    Level level;
    MasterScript& m = *level.master;
    m.WAVE_COUNT = 29;
    m.NumbersPerWave();
    // Wave 29 has 2 * 29 + 1 = 59 gunmen, so 58 kills are one short.
    m.ENEMIES_KILLED_IN_WAVE = 58;
    m.WaveSystem();  // not yet all
    EXPECT_FALSE(m.currencyPanelEnabled);
    m.ENEMIES_KILLED_IN_WAVE = 59;
    m.frequency = 2.0f;
    m.WaveSystem();
    EXPECT_TRUE(m.currencyPanelEnabled);
    EXPECT_EQ(m.WAVE_COUNT, 30);
    EXPECT_EQ(m.ENEMIES_KILLED_IN_WAVE, 0);
    // A cleared wave takes 0.1 off the time between draws, so the next wave comes on faster.
    EXPECT_FLOAT_EQ(m.frequency, 1.9f);

    // Closed by hand, or the tally of wave 29 would still be open when the last wave is checked.
    m.currencyPanelEnabled = false;
    m.NumbersPerWave();
    // All 61 of wave 30. After the last wave the verdict is raised in place of the tally, and the
    // wave number does not go on to 31.
    m.ENEMIES_KILLED_IN_WAVE = 61;
    m.WaveSystem();
    EXPECT_TRUE(m.verdictOneFrame);
    EXPECT_FALSE(m.currencyPanelEnabled);
    EXPECT_EQ(m.WAVE_COUNT, 30);
}

TEST(WaveCycle, TheLevelTakesItsOptionsAndRunCoinsFromTheProfile) {
    struct Case {
        int stored;
        bool on;
    };
    // Only a stored 1 counts as on. The 2 and the -1 show that other numbers, even those not zero,
    // are read as off.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Level level([&](ProfileStore& store) {
            for (const char* key : {"ScorePopUps", "Vibration", "PostFx", "WeatherFx", "Shadows"}) store.setInt(key, c.stored);
            store.setInt("SpentACoin", c.stored);
            store.setInt("TotalHeadshots", 12);
        });
        MasterScript& m = *level.master;
        EXPECT_EQ(m.scorePopUps, c.on);
        EXPECT_EQ(m.PostFx, c.on);
        EXPECT_EQ(m.WeatherFx, c.on);
        EXPECT_EQ(m.Shadows, c.on);
        EXPECT_EQ(m.P1Script->VibrationOn, c.on);
        // A run starts with one coin, and a spent coin adds two.
        EXPECT_EQ(m.coins, c.on ? 3 : 1);
        EXPECT_EQ(m.oldBeardUnlockSliderValue, 12);
        // A spent coin is used up by the level's start.
        EXPECT_EQ(level.harness.profile().getInt("SpentACoin"), c.on ? 0 : c.stored);
    }
}
