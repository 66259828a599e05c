// The level as the game builds it: its objects, tags and layers, the wiring of the HUD and the
// match director, and the first wave coming in.
#include <gtest/gtest.h>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "enemy/EnemyControls.h"
#include "hud/AmmoAnimationArray.h"
#include "hud/LaserLineScript.h"
#include "match/MasterScript.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/harness.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

using namespace platform;

namespace {

// Loads the level afresh for each test. The pointers are borrowed from the scene the harness has
// loaded, so they are good only while the harness lives, and they need a null check before use.
struct LevelFixture {
    Harness harness{test_support::gameHarnessOptions()};
    match::MasterScript* master = nullptr;
    player::Player1Controls* player = nullptr;
    explicit LevelFixture(bool godMode = false) {
        // Set before the scene loads, so the value is in place when the level's scripts are
        // created.
        harness.settings().set("development", "GodMode", godMode);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        master = harness.find<match::MasterScript>();
        player = harness.find<player::Player1Controls>();
    }
};

}  // namespace

TEST(LevelScene, HoldsTheDirectorThePlayerAndTheTemplateWiredTogether) {
    LevelFixture level;
    Scene& scene = level.harness.scene();
    EXPECT_EQ(scene.name(), "Level");
    // Fatal checks, since the lines below dereference both pointers and a plain expectation would
    // carry on into a null one.
    ASSERT_NE(level.master, nullptr);
    ASSERT_NE(level.player, nullptr);

    Object& director = level.master->object();
    EXPECT_EQ(director.tag(), "MasterScript");
    EXPECT_EQ(director.parent(), nullptr);
    EXPECT_EQ(director.getComponentInChildren<Rigidbody>(), nullptr) << "no rigid body shares the director's root";
    EXPECT_EQ(level.player->object().tag(), "Player1");
    EXPECT_EQ(level.player->object().layer(), 8);
    EXPECT_EQ(scene.findWithTag("Player1"), &level.player->object());

    match::MasterScript& m = *level.master;
    // One expectation covers five references, so a failure says that something is unset but not
    // which.
    EXPECT_TRUE(m.Mcamera && m.waveText && m.StandardEnemy && m.SpawnBotLeft && m.SpawnBotRight);
    EXPECT_FALSE(m.StandardEnemyAbove) << "the level has no upper-floor gunmen";
    EXPECT_TRUE(m.StandardEnemy->isTemplate());
    EXPECT_NE(m.StandardEnemy->getComponent<enemy::EnemyControls>(), nullptr);
    EXPECT_LT(m.SpawnBotLeft->position().x, -20.0f);
    EXPECT_GT(m.SpawnBotRight->position().x, 20.0f);
    EXPECT_GT(m.frequency, 0.0f);
    EXPECT_LE(m.frequency, 5.0f);

    player::Player1Controls& p = *level.player;
    EXPECT_EQ(p.MScript.get(), &director);
    EXPECT_TRUE(p.joystickL && p.actionText && p.noAmmoSign && p.fireButton && p.actionButton && p.focusSlider &&
                p.healthSlider && p.redHealthSlider && p.focusButtonImage && p.focusSliderImage && p.bloodOverlay &&
                p.timeManager);
    EXPECT_TRUE(p.GunAim && p.player1chest && p.RootHips && p.cameraLookAtTarget && p.Suitjacket && p.torso);
    EXPECT_FALSE(p.GodMode) << "test switches are off when shipped";
    // The rounds show as the ammunition display's cartridges, not as text; the laser is fitted.
    EXPECT_FALSE(p.ammoText || p.clipText);
    const auto* row = scene.findObjectOfType<hud::AmmoAnimationArray>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->bullet.size(), 8u);
    // The size is tested first: with any other count the && stops before either index is read.
    EXPECT_TRUE(row->magazines.size() == 2 && row->magazines[0] && row->magazines[1]);
    EXPECT_TRUE(p.laser && p.redDot);

    for (const char* tag : {"Floor", "Platform", "Target"}) {
        Object* found = scene.findWithTag(tag);
        // A missing tag ends the whole test here, leaving the tags after it unchecked; the layer
        // check below needs a real object.
        ASSERT_NE(found, nullptr) << tag;
        EXPECT_EQ(found->layer(), 10) << tag;
    }
}

TEST(LevelScene, TheFirstWaveBeginsWithItsBannerAndPlacesThreeGunmen) {
    LevelFixture level(true);
    level.harness.step(1);
    EXPECT_TRUE(level.master->spawnEnabled);
    EXPECT_EQ(level.master->waveText->text, "WAVE I");
    // 60 * 20 = 1200 more steps after the single one above, 1201 in all. By then spawnEnabled must
    // have gone from true to false with three entries in the wave's list, so a change to the spawn
    // pace or the wave's size shows up here.
    level.harness.step(60 * 20);
    EXPECT_EQ(level.master->EnemiesInCurrentWave.size(), 3u);
    EXPECT_FALSE(level.master->spawnEnabled);
    EXPECT_FLOAT_EQ(level.player->Health, 10.0f);
}
