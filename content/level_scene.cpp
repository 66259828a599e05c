#include "content/level_scene.h"

#include <memory>

#include "content/ammo_display.h"
#include "content/character_animation.h"
#include "content/character_layers.h"
#include "content/game_settings.h"
#include "content/gunman.h"
#include "content/gunman_behaviour.h"
#include "content/hitman.h"
#include "content/item_pictures.h"
#include "content/level_geometry.h"
#include "content/level_help.h"
#include "content/level_hud.h"
#include "content/level_panels.h"
#include "content/level_pause_menu.h"
#include "content/level_props.h"
#include "content/read_once.h"
#include "content/shooting_gear.h"
#include "content/ui_layouts.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "hud/HealthSliderSystem.h"
#include "match/CameraBackToNormal.h"
#include "match/MasterScript.h"
#include "match/MiddleEnemyIndicatorScript.h"
#include "match/SmoothFollow.h"
#include "match/twoActionCameras.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen_effects.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/GestureKeys.h"
#include "player/P1MecanimScript.h"
#include "player/P1PhysicsScript.h"
#include "player/Player1Controls.h"
#include "player/PlayerStateBehaviours.h"
#include "player/RootCollision.h"
#include "player/TimeManager.h"
#include "player/TwoFingerShot.h"

namespace content {

using platform::Object;
using platform::Scene;
using platform::Vec3;

namespace {

// What the build steps hand on to each other.
struct LevelParts {
    LevelGeometry geometry;
    Hitman hitman;
    Gunman gunman;
    LevelHud hud;
    LevelPanels panels;
    Object* camera = nullptr;
    Object* cameraHome = nullptr;
};

// The level's settings; an engine without the settings service gets the schema's defaults, so
// every default is written once, in the schema.
const platform::Settings& settingsOf(Scene& scene) {
    if (const auto* settings = scene.engine().service<platform::Settings>()) return *settings;
    static const platform::Settings defaults(gameSettingsSchema());
    return defaults;
}

void buildCamera(Scene& scene, LevelParts& parts) {
    Object& home = scene.createObject("CameraHome");
    home.setPosition({0.0f, 3.4f, -17.0f});
    home.setEulerAngles({4.0f, 0.0f, 0.0f});
    parts.cameraHome = &home;

    Object& camera = scene.createObject("Main Camera");
    camera.setPosition(home.position());
    camera.setRotation(home.rotation());
    auto& lens = camera.addComponent<platform::Camera>();
    lens.fieldOfView = 40.0f;
    lens.farClip = 120.0f;
    // The options switch the post effects; the focus switches the blur.
    camera.addComponent<platform::Vignette>().setEnabled(false);
    camera.addComponent<platform::PhotoFilter>().setEnabled(false);
    camera.addComponent<platform::Frost>().setEnabled(false);
    camera.addComponent<platform::LensDistortionBlur>().setEnabled(false);
    parts.camera = &camera;
}

void buildPlayer(Scene& scene, LevelParts& parts) {
    player::registerPlayerStateBehaviours();
    parts.hitman = buildHitman(scene, Vec3(0.0f, 0.0f, 0.0f));
    Object& player = *parts.hitman.player;
    auto& controls = player.addComponent<player::Player1Controls>();
    controls.timeManager = player.addComponent<player::TimeManager>();

    const platform::Settings& s = settingsOf(scene);
    controls.Health = s.getFloat("level", "playerHealth");
    controls.clips = s.getInt("level", "playerClips");
    controls.actionPoints = s.getInt("level", "playerActionPoints");
    controls.lockon = s.getBool("level", "lockon");
    controls.showraycasts = s.getBool("level", "showraycasts");
    controls.debugWithArrowKeys = s.getBool("level", "debugWithArrowKeys");
    controls.GodMode = s.getBool("development", "GodMode");
    controls.UnlimitedFocus = s.getBool("development", "UnlimitedFocus");
    controls.UnlimitedAmmo = s.getBool("development", "UnlimitedAmmo");
    controls.FocusOff = s.getBool("development", "FocusOff");

    const Hitman& h = parts.hitman;
    controls.cameraLookAtTarget = h.cameraLookAtTarget;
    controls.GunAim = h.pistol.gunAim;
    controls.player1chest = h.skeleton.chest;
    controls.RootHips = h.skeleton.hips;
    controls.Suitjacket = h.suitJacket;
    controls.torso = h.torso;
    controls.beard = h.beard;
    controls.suitShirt = h.suitShirt;
    content::attachShootingGear(controls, h);

    // The hitman's body, feet, animation driver, health bar and two-finger shot.
    player.addComponent<player::P1PhysicsScript>().ROOT = h.skeleton.root;
    h.rootCollision->addComponent<player::RootCollision>();
    player.addComponent<player::P1MecanimScript>();
    auto& healthBar = player.addComponent<hud::HealthSliderSystem>();
    controls.onHealthHit.add(healthBar, "HealthHit");
    player.addComponent<player::TwoFingerShot>();
    // The reticule floats ahead of the hitman in the plane of the level; it takes no shots.
    Object& reticule = scene.createObject("AimReticule");
    addPart(reticule, platform::makeSphere(0.12f), platform::makeMaterial(platform::Vec4(0.95f, 0.1f, 0.1f, 1.0f)));
    reticule.setActive(false);
    controls.AimReticule = reticule;
    buildLaserSight(scene, controls);
    buildPracticeTargets(scene, controls);
}

void buildGunman(Scene& scene, LevelParts& parts) {
    parts.gunman = buildGunmanTemplate(scene);
    Gunman& g = parts.gunman;
    enemy::EnemyControls& controls = content::attachGunmanBehaviour(*g.enemy, g);
    const platform::Settings& s = settingsOf(scene);
    controls.randomShotTime = s.getFloat("gunman", "randomShotTime");
    controls.lockon = s.getBool("gunman", "lockon");
    controls.showraycasts = s.getBool("gunman", "showraycasts");
    if (auto* body = g.enemy->getComponent<enemy::EnemyPhysicsScript>()) {
        body->movespeed = s.getFloat("gunman", "movespeed");
    }
}

// The camera's placements ride with the hitman (his root never turns), so they frame him
// wherever he stands. All lie in front of the floor's walls (z < -3) and above the floor.
struct PlacementPair {
    const char* name;
    Vec3 right;  // facing right, or the held gunman on the right
    Vec3 left;
};

void buildCameraPlacements(Scene& scene, LevelParts& parts, match::MasterScript& master) {
    Object& player = *parts.hitman.player;
    const Vec3 chest(0.0f, 1.3f, 0.0f);
    const PlacementPair pairs[] = {
        // Action mode: low over the shoulder, looking past him along the line of fire.
        {"ActionCams", {-4.5f, 1.8f, -4.0f}, {4.5f, 1.8f, -4.0f}},
        // Executions at judo stage 1: low and close on the side of the held gunman.
        {"ExecuteStage1Cams", {2.4f, 1.1f, -3.2f}, {-2.4f, 1.1f, -3.2f}},
        // Judo stage 2 without a special grab: in front of the pair, on the side he faces.
        {"Stage2Cams", {3.2f, 1.6f, -3.6f}, {-3.2f, 1.6f, -3.6f}},
        // Judo stage 2 with a special grab: high behind him, looking down onto the throw.
        {"Stage2GrabCams", {-1.6f, 3.4f, -3.4f}, {1.6f, 3.4f, -3.4f}},
        // Executions at judo stage 2: close and low, turned onto his chest.
        {"ExecuteStage2Cams", {1.8f, 1.0f, -3.1f}, {-1.8f, 1.0f, -3.1f}},
    };
    for (size_t i = 0; i < master.cameras.size(); ++i) {
        Object& pair = scene.createObject(pairs[i].name, &player);
        auto& two = pair.addComponent<match::twoActionCameras>();
        for (const bool right : {true, false}) {
            Object& place = scene.createObject(right ? "rightActionCam" : "leftActionCam", &pair);
            const Vec3 at = right ? pairs[i].right : pairs[i].left;
            place.setLocalPosition(at);
            place.setLocalRotation(platform::lookRotation(glm::normalize(chest - at)));
            (right ? two.rightActionCam : two.leftActionCam) = place;
        }
        master.cameras[i] = pair;
    }
    // Home: where the camera stands at the start, kept at the hitman's x like the follow.
    Object& home = scene.createObject("cameraLoc", &player);
    home.setPosition(parts.cameraHome->position());
    home.setRotation(parts.cameraHome->rotation());
    master.cameraLoc = home;

    // The point the hitman aims at, trailed for the cameras and effects.
    Object& follow = scene.createObject("SmoothFollow");
    auto& trail = follow.addComponent<match::SmoothFollow>();
    trail.p1Script = player.getComponent<player::Player1Controls>();
    trail.master = master;
    match::registerCameraStateBehaviours();
}

// Score pop-ups stand in the world in front of the hit (assets/ui/score_popups.json).
void buildScorePopUps(Scene& scene, match::MasterScript& master) {
    const platform::UiLayout* layout = gameLayout("score_popups");
    if (layout == nullptr) return;
    master.FlyScoreCanvas = platform::buildUiLayout(scene, *layout).root();
    master.flyingScore = platform::buildUiTemplate(scene, *layout, "FlyingScore", "FlyingScore").root();
}

// What the display options switch every frame: the camera's post effects, the rain, and the
// sun with its shadows or the fill light without them.
void wireOptionEffects(LevelParts& parts, match::MasterScript& master) {
    master.vignette = parts.camera->getComponent<platform::Vignette>();
    master.photoFilter = parts.camera->getComponent<platform::PhotoFilter>();
    master.frost = parts.camera->getComponent<platform::Frost>();
    master.RainObject = parts.geometry.rain;
    master.SunLight = parts.geometry.sun;
    master.AdditiveLight = parts.geometry.fill;
}

// A trigger over the whole floor, from wall to wall: every gunman placed at a spawn point
// enters it and flashes the indicator on his side of the hitman.
void buildIndicatorVolume(Scene& scene, match::MasterScript& master) {
    Object& volume = scene.createObject("MiddleEnemyIndicator");
    volume.setLayer(match::kLayerIndicator);
    volume.setPosition({0.0f, 2.0f, 0.0f});
    auto& box = volume.addComponent<platform::BoxCollider>();
    box.setSize({kLevelHalfWidth * 2.0f, 4.0f, 2.0f});
    box.setTrigger(true);
    volume.addComponent<match::MiddleEnemyIndicatorScript>().master = master;
}

void readIndicatorFade(const platform::Settings& s, match::MasterScript& master) {
    master.fadeLength = s.getFloat("level", "indicatorFadeLength");
    master.fadePeak = s.getFloat("level", "indicatorFadePeak");
    if (master.fadePeak >= master.fadeLength) {
        platform::log("settings: level.indicatorFadePeak (", master.fadePeak, ") must be below level.indicatorFadeLength (",
                      master.fadeLength, "); the flash peaks at a fifth of its length");
        master.fadePeak = master.fadeLength / 5.0f;
    }
}

void buildDirector(Scene& scene, LevelParts& parts) {
    // On a root of its own, which no rigid body shares: leaving the level destroys the roots of
    // all rigid bodies.
    Object& director = scene.createObject("MasterScript");
    director.setTag("MasterScript");
    auto& master = director.addComponent<match::MasterScript>();
    const platform::Settings& s = settingsOf(scene);
    master.frequency = s.getFloat("level", "frequency");
    master.DEV_spawn_Enabled = s.getBool("level", "spawnEnabled");
    master.developmentKeys = s.getBool("development", "DevelopmentKeys");
    readIndicatorFade(s, master);
    wireOptionEffects(parts, master);
    buildIndicatorVolume(scene, master);
    master.Player1 = parts.hitman.player;
    master.Mcamera = parts.camera;
    master.waveText = parts.hud.waveText;
    master.scoreText = parts.hud.scoreText;
    master.leftEnemyIndicator = parts.hud.leftEnemyIndicator;
    master.rightEnemyIndicator = parts.hud.rightEnemyIndicator;
    buildPauseMenu(scene, master);
    buildCameraPlacements(scene, parts, master);
    buildScorePopUps(scene, master);
    master.StandardEnemy = parts.gunman.enemy;

    struct Point {
        const char* name;
        Vec3 position;
        platform::Ref<Object>* field;
    };
    const float ground = 0.0f;
    const float upper = 5.35f;
    const Point points[] = {
        {"SpawnBotLeft", {-26.0f, ground, 0.0f}, &master.SpawnBotLeft},
        {"SpawnBotRight", {26.0f, ground, 0.0f}, &master.SpawnBotRight},
        {"SpawnTopLeft", {-23.0f, upper, 0.0f}, &master.SpawnTopLeft},
        {"SpawnTopRight", {23.0f, upper, 0.0f}, &master.SpawnTopRight},
    };
    for (const Point& p : points) {
        Object& point = scene.createObject(p.name);
        point.setPosition(p.position);
        *p.field = point;
    }

    // The hitman's HUD and links.
    auto* controls = parts.hitman.player->getComponent<player::Player1Controls>();
    const LevelHud& hud = parts.hud;
    controls->MScript = director;
    controls->joystickL = hud.joystick;
    if (hud.cartridges != nullptr) {
        buildAmmoDisplay(scene, {.cartridges = hud.cartridges, .magazine1 = hud.magazine1, .magazine2 = hud.magazine2},
                         *parts.hitman.player, *parts.camera);
    }
    controls->actionText = hud.actionText;
    controls->noAmmoSign = hud.noAmmoSign;
    controls->fireButton = hud.fireButton;
    controls->actionButton = hud.actionButton;
    controls->focusSlider = hud.focusSlider;
    controls->healthSlider = hud.healthSlider;
    controls->redHealthSlider = hud.redHealthSlider;
    controls->focusButtonImage = hud.focusButtonImage;
    controls->focusSliderImage = hud.focusSliderImage;
    controls->bloodOverlay = hud.bloodOverlay;
    parts.hitman.player->getComponent<player::P1PhysicsScript>()->MScript = director;
    parts.hitman.player->getComponent<player::P1MecanimScript>()->MScript = director;

    // The HUD's buttons, reached through a handle so a press after the hitman is gone is safe.
    const platform::Ref<player::Player1Controls> hitman(controls);
    if (hud.fireButton != nullptr) {
        hud.fireButton->onClick.add([hitman] {
            if (player::Player1Controls* p = hitman.get()) p->FireButton();
        });
    }
    if (hud.focusButton != nullptr) {
        hud.focusButton->onClick.add([hitman] {
            if (player::Player1Controls* p = hitman.get()) p->TurnOnFocus();
        });
    }
    if (hud.actionButton != nullptr) {
        hud.actionButton->onClick.add([hitman] {
            if (player::Player1Controls* p = hitman.get()) p->doactionmode();
        });
    }
    if (hud.grabButton != nullptr) {
        hud.grabButton->onClick.add([hitman] {
            if (player::Player1Controls* p = hitman.get()) p->domelee();
        });
    }
    if (hud.executeButton != nullptr) {
        hud.executeButton->onClick.add([hitman] {
            if (player::Player1Controls* p = hitman.get()) p->doexecute();
        });
    }
    // Keys and pad buttons press the same buttons and make the same swipes.
    if (hud.canvas != nullptr) {
        auto& keys = hud.canvas->addComponent<player::GestureKeys>();
        keys.player = hitman;
        keys.camera = parts.camera->getComponent<platform::Camera>();
        keys.fireButton = hud.fireButton;
        keys.focusButton = hud.focusButton;
        keys.actionButton = hud.actionButton;
        keys.grabButton = hud.grabButton;
        keys.executeButton = hud.executeButton;
    }

    wireLevelPanels(parts.panels, master, *controls, hud);
    buildLevelHelp(scene, hud, parts.panels);
}

}  // namespace

void readLevelFilesAhead() {
    for (const char* figure : {"hitman", "gunman", "pistol"}) readCharacterControllerAhead(figure);
    readGameLayoutsAhead({"hud", "help", "pause", "tally", "shop", "verdict", "panels", "score_popups"});
    paintItemPicturesAhead();
}

std::vector<platform::SceneBuildStep> levelBuildSteps() {
    auto parts = std::make_shared<LevelParts>();
    return {
        [parts](Scene& scene) {
            *parts = LevelParts{};
            nameLayers();
            if (auto* physics = scene.engine().service<platform::PhysicsWorld>()) configureCharacterCollisions(*physics);
            parts->geometry = buildLevelGeometry(scene);
            buildCeilingFans(scene);
            buildCamera(scene, *parts);
        },
        [parts](Scene& scene) { buildPlayer(scene, *parts); },
        [parts](Scene& scene) { buildGunman(scene, *parts); },
        [parts](Scene& scene) { parts->hud = buildLevelHud(scene); },
        [parts](Scene& scene) { parts->panels = buildLevelPanels(scene); },
        [parts](Scene& scene) {
            buildDirector(scene, *parts);
            *parts = LevelParts{};  // the scene holds everything now
            settleReadsAhead();     // every file read ahead has been taken
        },
    };
}

}  // namespace content
