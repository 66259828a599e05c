// The characters as the game's rules find them: names, tags and layers where the shots, grabs
// and cameras look; hit boxes on the plane of the shots; ragdolls that fall and come to rest;
// controllers that accept every parameter the game sends and move the figures visibly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/character_animation.h"
#include "content/character_layers.h"
#include "content/gunman.h"
#include "content/hitman.h"
#include "platform/anim/animation_module.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {

// Builds a small world with a floor, the hitman at the origin and one live gunman six units to his
// right, then checks both figures against the game's rules. A test writes Animator parameters as
// the game would, runs the engine for a number of frames and reads back bones, colliders or the
// pistol's direction. The frames count as time at 60 per second, so 120 frames are two seconds.
// The hitman and gunman handles are filled by the scene callback in SetUp, so they can be used as
// soon as a test body starts. The asset test at the end stands outside the fixture, because it
// needs its own animation folder and log observer.
class Characters : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // Physics and animation are installed before the scene callback runs, since that callback
        // creates colliders, rigidbodies and animators. The world returned here is also the one
        // that receives the character collision rules.
        PhysicsWorld& world = installPhysics(engine);
        installAnimation(engine);
        content::nameLayers();
        content::configureCharacterCollisions(world);
        engine.time().setFixedDeltaTime(1.0f / 60.0f);
        engine.replaceSceneNow(1, "Characters", {[this](Scene& scene) {
                                   Object& floor = scene.createObject("Floor");
                                   floor.setTag("Floor");
                                   floor.setLayer(match::kLayerLevel);
                                   // The box is one unit high and centred at -0.5, so its top lies
                                   // at y = 0, the height at which both figures are placed. At 60
                                   // units wide it reaches from x = -30 to 30, well past the
                                   // gunman at x = 6.
                                   floor.setPosition(Vec3(0.0f, -0.5f, 0.0f));
                                   floor.addComponent<BoxCollider>(Vec3(60.0f, 1.0f, 10.0f));
                                   hitman = content::buildHitman(scene, Vec3(0.0f, 0.0f, 0.0f));
                                   gunmanTemplate = content::buildGunmanTemplate(scene);
                                   // The live gunman is a copy. The template stays in
                                   // gunmanTemplate, so tests that pose or drop the gunman work on
                                   // the copy.
                                   gunman = &scene.instantiate(*gunmanTemplate.enemy, Vec3(6.0f, 0.0f, 0.0f), kQuatIdentity);
                               }});
    }
    // The log switch is a free function rather than part of the engine, so it has to be turned
    // back on for tests that run later in the same process.
    void TearDown() override { setLogToStderr(true); }

    Animator& playerAnimator() { return *hitman.player->getComponent<Animator>(); }
    Animator& gunmanAnimator() { return *gunman->getComponent<Animator>(); }
    Object& inGunman(const char* name) {
        Object* o = gunman->findDeep(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // Declared first and therefore destroyed last, after the structs below that refer to objects
    // in its scene.
    Engine engine{EngineOptions{true, 1.0f / 60.0f, 1}};
    content::Hitman hitman;
    content::Gunman gunmanTemplate;
    Object* gunman = nullptr;
};

// Degrees above the horizontal of a direction in the plane of the level.
float elevation(const Vec3& d) { return std::atan2(d.y, std::fabs(d.x)) * kRadToDeg; }

}  // namespace

TEST_F(Characters, TheHitmanCarriesEveryNamedPartWithItsTagAndLayer) {
    Object& player = *hitman.player;
    EXPECT_EQ(player.tag(), "Player1");
    EXPECT_EQ(player.layer(), 8);
    auto* capsule = player.getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), 3.670564f);
    ASSERT_NE(player.getComponent<Rigidbody>(), nullptr);
    // The fatal form returns from the test at once, which keeps the next line from calling
    // controller() through a null pointer. The same pattern guards the other lookups whose result
    // is used straight after.
    ASSERT_NE(player.getComponent<Animator>(), nullptr);
    ASSERT_NE(player.getComponent<Animator>()->controller(), nullptr) << "the hitman's controller loads";

    struct Zone {
        const char* name;
        const char* tag;
        int layer;
    };
    // The hitman's hit tags sit on these two parts themselves, unlike the gunman's, whose tags are
    // on separate boxes while he lives. Only the presence of a collider is checked here, not
    // whether it is enabled.
    for (const Zone& z : {Zone{"Head", "Head", 11}, Zone{"Chest", "Chest", 11}}) {
        Object* o = player.findDeep(z.name);
        ASSERT_NE(o, nullptr) << z.name;
        EXPECT_EQ(o->tag(), z.tag);
        EXPECT_EQ(o->layer(), z.layer);
        ASSERT_NE(o->getComponent<Collider>(), nullptr) << z.name;
    }
    for (const char* name : {"ROOT", "RootHips", "player1chest", "GunAim", "cameraLookAtTarget", "RootCollision", "Suitjacket",
                             "torso", "beard", "muzzle", "Cartridge", "SmokeEffectBarrel", "SmokeEffectCartridge"}) {
        EXPECT_NE(player.findDeep(name), nullptr) << name;
    }
    EXPECT_EQ(hitman.skeleton.hips->name(), "RootHips");
    EXPECT_EQ(hitman.skeleton.chest->name(), "player1chest");
    EXPECT_FALSE(hitman.suitJacket->activeSelf()) << "the suit jacket waits for the purchase";
    EXPECT_FALSE(hitman.beard->getComponent<SkinnedMeshRenderer>()->enabled()) << "so does the beard";
    ASSERT_NE(hitman.torso->getComponent<SkinnedMeshRenderer>(), nullptr);
    // This has to hold before the mesh comparison below: with a null shirt, the torso's mesh would
    // count as different from it and the comparison would prove nothing.
    ASSERT_NE(hitman.suitShirt, nullptr);
    EXPECT_NE(hitman.torso->getComponent<SkinnedMeshRenderer>()->sharedMesh, hitman.suitShirt);
    auto* feet = hitman.rootCollision->getComponent<Collider>();
    ASSERT_NE(feet, nullptr);
    EXPECT_TRUE(feet->isTrigger());
    EXPECT_LT(hitman.rootCollision->position().y, 0.3f) << "the ground trigger sits at the feet";
    // Eleven matches the gunman's parts: head, chest, crotch, four arm pieces and four leg pieces.
    // The search starts at the skeleton's root, so the Rigidbody on the player object itself is
    // not among them.
    EXPECT_EQ(hitman.skeleton.root->getComponentsInChildren<Rigidbody>().size(), 11u) << "the ragdoll lies under ROOT";
}

TEST_F(Characters, TheGunmanTemplateCarriesEveryNamedPartWithItsTagAndLayer) {
    EXPECT_EQ(gunman->tag(), "Enemy");
    EXPECT_EQ(gunman->layer(), 16);
    ASSERT_NE(gunman->getComponent<CapsuleCollider>(), nullptr);
    ASSERT_NE(gunman->getComponent<Rigidbody>(), nullptr);
    ASSERT_NE(gunman->getComponent<Animator>(), nullptr);
    struct Part {
        const char* name;
        const char* tag;
        bool colliderOn;
    };
    // A living gunman is met on his hit boxes only: his parts' colliders are off and they carry
    // no hit tag until he is dead or held (the forearms keep theirs, which that step leaves).
    const Part parts[] = {
        {"head", "Untagged", false},
        {"chest", "Untagged", false},
        {"crotch", "Untagged", false},
        {"leftupperarm", "Untagged", false},
        {"rightupperarm", "Untagged", false},
        {"leftlowerarm", "LeftLowerarm", false},
        {"rightlowerarm", "RightLowerarm", false},
        {"leftupperleg", "Untagged", false},
        {"rightupperleg", "Untagged", false},
        {"leftlowerleg", "Untagged", false},
        {"rightlowerleg", "Untagged", false},
    };
    for (const Part& p : parts) {
        Object& part = inGunman(p.name);
        EXPECT_EQ(part.tag(), p.tag) << p.name;
        EXPECT_EQ(part.layer(), 15) << p.name;
        auto* collider = part.getComponent<Collider>();
        ASSERT_NE(collider, nullptr) << p.name;
        // A switched-off collider is still found by getComponent, so having one and having it
        // enabled are two separate checks.
        EXPECT_EQ(collider->enabled(), p.colliderOn) << p.name;
        ASSERT_NE(part.getComponent<Rigidbody>(), nullptr) << p.name << " is a ragdoll body";
    }
    // The loop above asks for the Collider base type and would accept any shape; this pins the
    // forearm to a capsule.
    EXPECT_NE(inGunman("leftlowerarm").getComponent<CapsuleCollider>(), nullptr);
    struct Box {
        const char* name;
        const char* tag;
    };
    // Each leg segment listed here has a single box, tagged as the right leg's.
    for (const Box& b : {Box{"headC", "Head"}, Box{"chestC", "Chest"}, Box{"crotchC", "Crotch"},
                         Box{"upperlegC", "RightUpperleg"}, Box{"lowerlegC", "RightLowerleg"}}) {
        Object& box = inGunman(b.name);
        EXPECT_EQ(box.tag(), b.tag) << b.name;
        EXPECT_EQ(box.layer(), 15) << b.name;
        EXPECT_NE(box.getComponent<BoxCollider>(), nullptr) << b.name;
        EXPECT_EQ(box.parent(), gunman) << b.name << " hangs below the enemy, not a bone";
    }
    EXPECT_FLOAT_EQ(inGunman("headC").getComponent<BoxCollider>()->size().x, 0.65f);
    EXPECT_FLOAT_EQ(inGunman("headC").getComponent<BoxCollider>()->size().y, 0.58f);
    // The returned reference is dropped on purpose: inGunman itself expects the name to be found
    // and reports it if it is not.
    for (const char* name : {"ROOT", "EnemysGun", "GunAim", "touchCollider", "muzzle"}) inGunman(name);
    // Being below the hand in the hierarchy is what makes the gun move with the arm's animation.
    EXPECT_TRUE(inGunman("EnemysGun").isChildOf(inGunman("righthand")));
    ASSERT_NE(gunmanTemplate.gunItem, nullptr);
    EXPECT_EQ(gunmanTemplate.gunItem->name(), "GunItem");
    EXPECT_TRUE(gunmanTemplate.gunItem->isTemplate());
    EXPECT_NE(gunmanTemplate.gunItem->getComponent<Rigidbody>(), nullptr);
    // The template enemy exists beside the copy, so a count of one also shows that a tag search in
    // the scene passes templates over.
    EXPECT_EQ(engine.scene().findAllWithTag("Enemy").size(), 1u) << "only the copy is live";
}

TEST_F(Characters, HitBoxesLieOnThePlaneOfTheShots) {
    // The gunman is put into a walking, aiming pose so that his bones are moving when the boxes
    // are measured. The Aimh of -6 equals the distance to the hitman, who stands at x = 0 while
    // the gunman stands at x = 6.
    gunmanAnimator().setFloat("Move", 0.05f);
    gunmanAnimator().setInteger("Are We Aiming?", 1);
    gunmanAnimator().setFloat("Aimh", -6.0f);
    engine.runFrames(45);
    for (const char* name : {"headC", "chestC", "crotchC", "upperlegC", "lowerlegC"}) {
        Object& box = inGunman(name);
        EXPECT_NEAR(box.position().z, 0.0f, 1e-5f) << name;
        // The object's position alone is not enough: a collider whose centre is offset in z would
        // leave the plane even with its object at z = 0, so the centre of its world bounds is
        // checked as well.
        EXPECT_NEAR(box.getComponent<Collider>()->bounds().center().z, 0.0f, 1e-4f) << name;
    }
}

TEST_F(Characters, RagdollsFallAndComeToRestWhenSimulated) {
    engine.runFrames(5);
    struct Body {
        Object* root;
        Object* hips;
    };
    const Body bodies[] = {{hitman.player, hitman.skeleton.hips}, {gunman, gunman->findDeep("crotch")}};
    for (const Body& b : bodies) {
        // The animator goes off before the bodies are released, so that animation and simulation
        // do not both drive the same bones.
        b.root->getComponent<Animator>()->setEnabled(false);
        b.root->findDeep("RagdollFrame")->getComponent<Ragdoll>()->setKinematic(false);
    }
    // As the gunman's dead-or-held step does: his parts' colliders come on with the ragdoll.
    for (Collider* part : gunman->findDeep("ROOT")->getComponentsInChildren<Collider>()) part->setEnabled(true);
    // The hitman's hip height, taken before the fall, is the yardstick for both bodies. Each pair
    // of hips must end at least 0.8 below it.
    const float startY = hitman.skeleton.hips->position().y;
    // Four seconds are allowed for the fall. The positions are then stored in the order of bodies,
    // and one further second must move neither by 0.05 or more.
    engine.runFrames(240);
    std::vector<Vec3> settled;
    for (const Body& b : bodies) settled.push_back(b.hips->position());
    engine.runFrames(60);
    for (size_t i = 0; i < std::size(bodies); ++i) {
        const Vec3 now = bodies[i].hips->position();
        EXPECT_LT(now.y, startY - 0.8f) << "the body fell";
        EXPECT_GT(now.y, -0.2f) << "onto the floor, not through it";
        EXPECT_LT(glm::length(now - settled[i]), 0.05f) << "and lies still";
    }
}

TEST_F(Characters, ControllersAcceptEveryParameterOfTheirKind) {
    struct Param {
        const char* name;
        ParameterKind kind;
    };
    using K = ParameterKind;
    // Together with the size check below, this table is exact: 36 distinct names that must all be
    // found among exactly 36 parameters leave no room for an extra one. A parameter added to the
    // controller needs a row here, and the same goes for the gunman's 28.
    const Param player[] = {
        {"Move", K::Float},           {"Aimh", K::Float},          {"Aimv", K::Float},
        {"Are We Aiming?", K::Int},   {"Jump", K::Trigger},        {"Grounded", K::Bool},
        {"Hitground", K::Bool},       {"HitAbove", K::Bool},       {"BodyHit", K::Bool},
        {"Punch1", K::Bool},          {"Kick1", K::Bool},          {"FaceRight", K::Bool},
        {"FaceLeft", K::Bool},        {"AimMagnitude", K::Float},  {"StandingStill", K::Bool},
        {"AimRight", K::Bool},        {"AimBottomRight", K::Bool}, {"AimDown", K::Bool},
        {"AimLeft", K::Bool},         {"AimBottomLeft", K::Bool},  {"Fire", K::Bool},
        {"LeftHand", K::Bool},        {"ReturnR", K::Bool},        {"RightHand", K::Bool},
        {"ReturnL", K::Bool},         {"Sprint", K::Bool},         {"SprintLeftEnd", K::Bool},
        {"SprintRightEnd", K::Bool},  {"Shot", K::Float},          {"SpecialGrabRight", K::Bool},
        {"SpecialGrabLeft", K::Bool}, {"Judo", K::Bool},           {"ShieldMelee", K::Int},
        {"MeleeKill", K::Bool},       {"EnemyDead", K::Bool},      {"RunShotTimer", K::Float},
    };
    const Param enemy[] = {
        {"Move", K::Float},          {"Aimh", K::Float},         {"Aimv", K::Float},
        {"Are We Aiming?", K::Int},  {"Jump", K::Trigger},       {"LimbHit", K::Bool},
        {"BodyHit", K::Bool},        {"Grounded", K::Bool},      {"Hitground", K::Bool},
        {"HitAbove", K::Bool},       {"FaceRight", K::Bool},     {"FaceLeft", K::Bool},
        {"AimMagnitude", K::Float},  {"StandingStill", K::Bool}, {"AimRight", K::Bool},
        {"AimBottomRight", K::Bool}, {"AimDown", K::Bool},       {"AimLeft", K::Bool},
        {"AimBottomLeft", K::Bool},  {"Fire", K::Bool},          {"MeleedRight", K::Bool},
        {"MeleedLeft", K::Bool},     {"Judo", K::Bool},          {"ShieldMelee", K::Int},
        {"MeleeKill", K::Bool},      {"Distance", K::Float},     {"SpawnedTopRight", K::Bool},
        {"SpawnedTopLeft", K::Bool},
    };
    // A fatal assertion inside this lambda leaves the lambda, not the test, so a failure in the
    // hitman's table does not stop the gunman's from being checked.
    auto check = [](const Animator& a, const Param* params, size_t count) {
        const AnimatorController* c = a.controller();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parameters.size(), count) << c->name;
        for (size_t i = 0; i < count; ++i) {
            const int index = c->parameterIndex(Animator::stringToHash(params[i].name));
            // An unknown name gives a negative index. It must be caught here, because the cast to
            // size_t on the next line would turn -1 into a huge subscript.
            ASSERT_GE(index, 0) << c->name << " lacks " << params[i].name;
            EXPECT_EQ(c->parameters[size_t(index)].kind, params[i].kind) << params[i].name;
        }
    };
    check(playerAnimator(), player, std::size(player));
    check(gunmanAnimator(), enemy, std::size(enemy));
    // Every behaviour a state names is one the game's characters define.
    const std::vector<std::string> known = {"ResetShotTimer",
                                            "ResetVariables",
                                            "LockMoveAimShoot",
                                            "unlockmoveaimshoot",
                                            "resetActualLocks",
                                            "Stuned",
                                            "disableSlowmoBehaviour",
                                            "disableenemySlowmotion",
                                            "Animator_SlowMotion",
                                            "StepRightBotEnd",
                                            "UseLaserAimFollow",
                                            "ColliderSize",
                                            "TransitionBody",
                                            "InverseTransitionRotationLeftHandAimWalk",
                                            "MeleeAnimationScript",
                                            "GoToStage2",
                                            "EnemyMeleeAnimationScript",
                                            "enemystunned",
                                            "EnemyAnimator_SlowMotion",
                                            "CameraBackToNormal",
                                            "CameraBackToNormal2"};
    for (const Animator* a : {&playerAnimator(), &gunmanAnimator()}) {
        for (const AnimatorLayer& layer : a->controller()->layers) {
            for (const AnimatorState& state : layer.states) {
                for (const std::string& b : state.behaviours) {
                    // The comparison is exact, including case: "Stuned" and "unlockmoveaimshoot"
                    // match only as spelled in the list. A behaviour new to a state has to be
                    // added there too.
                    EXPECT_NE(std::find(known.begin(), known.end(), b), known.end()) << state.fullPath << ": " << b;
                }
            }
        }
    }
    // The guns have animators and controllers of their own, apart from the figures', so Fire must
    // exist there as well as in the two tables above.
    for (Object* gun : {hitman.pistol.gun, gunman->findDeep("EnemysGun")}) {
        Animator* a = gun->getComponent<Animator>();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->controller(), nullptr);
        EXPECT_GE(a->controller()->parameterIndex(Animator::stringToHash("Fire")), 0);
    }
}

TEST_F(Characters, WalkRunAndSprintDiffer) {
    // The widest swing of the upper leg over two seconds of each gait.
    auto swing = [&](float move) {
        playerAnimator().setFloat("Move", move);
        // Half a second passes unmeasured so that the blend from the previous gait does not count
        // towards this one's widest swing.
        engine.runFrames(30);
        float widest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            engine.runFrame();
            // deltaAngle folds the angle into a signed turn from zero, so a leg at 350 degrees
            // counts as a swing of 10 and not of 350.
            const float angle = std::fabs(deltaAngle(0.0f, hitman.skeleton.leftUpperLeg->localEulerAngles().z));
            widest = std::max(widest, angle);
        }
        return widest;
    };
    // The four gaits are measured one after another on the same animator, so their order matters:
    // each one starts from the pose the one before it left.
    const float standing = swing(0.0f);
    const float walk = swing(0.05f);
    const float run = swing(0.11f);
    const float sprint = swing(0.2f);
    EXPECT_LT(standing, 8.0f);
    EXPECT_GT(walk, 15.0f);
    // The margins add up: with walk above 15 degrees, run must exceed 25 and sprint 35.
    EXPECT_GT(run, walk + 10.0f);
    EXPECT_GT(sprint, run + 10.0f);
}

TEST_F(Characters, ThePistolFollowsTheAimAndKicksOnEveryShot) {
    Animator& a = playerAnimator();
    a.setInteger("Are We Aiming?", 1);
    struct Aim {
        float h, v;
        float elevation;  // degrees the barrel should point above level
        float facing;     // +1 right, -1 left
    };
    // The expected angles follow from the aim vector: (0.7, 0.7) gives 45 degrees and (0.7, -0.7)
    // gives -45. Straight up is entered as 88, and since elevation() cannot exceed 90, the
    // tolerance of 14 accepts 74 to 90.
    for (const Aim& aim : {Aim{1.0f, 0.0f, 0.0f, 1.0f}, Aim{0.7f, 0.7f, 45.0f, 1.0f}, Aim{0.0f, 1.0f, 88.0f, 1.0f},
                           Aim{0.7f, -0.7f, -45.0f, 1.0f}, Aim{-1.0f, 0.0f, 0.0f, -1.0f}}) {
        a.setFloat("Aimh", aim.h);
        a.setFloat("Aimv", aim.v);
        a.setBool("FaceRight", aim.facing > 0.0f);
        a.setBool("FaceLeft", aim.facing < 0.0f);
        engine.runFrames(40);
        const Vec3 up = hitman.pistol.gunAim->up();
        EXPECT_NEAR(elevation(up), aim.elevation, 14.0f) << aim.h << "," << aim.v;
        // elevation() ignores the sign of x, so a pistol pointing the wrong way would pass the
        // check above; this one tells left from right. It is skipped for the upright aim, where x
        // is close to zero (the cosine of 88 degrees is about 0.03). At 45 degrees it is about
        // 0.7, comfortably over 0.3.
        if (std::fabs(aim.elevation) < 60.0f) {
            EXPECT_GT(up.x * aim.facing, 0.3f) << aim.h << "," << aim.v;
        }
    }
    // The loop ended with an aim to the left, so the pistol is brought back to level and right,
    // and given time to settle, before the kick is measured.
    a.setFloat("Aimh", 1.0f);
    a.setFloat("Aimv", 0.0f);
    a.setBool("FaceRight", true);
    a.setBool("FaceLeft", false);
    engine.runFrames(40);
    for (int shot = 0; shot < 3; ++shot) {
        // Taken afresh for each shot, so the 2 degrees allowed at the end apply to that shot's own
        // return.
        const float before = elevation(hitman.pistol.gunAim->up());
        a.setBool("Fire", true);  // true for 0.1 s per shot
        float highest = before;
        for (int i = 0; i < 6; ++i) {
            engine.runFrame();
            // The peak is kept frame by frame because the kick may already be falling again when
            // the six frames are over.
            highest = std::max(highest, elevation(hitman.pistol.gunAim->up()));
        }
        // Fire is a bool and not a trigger, so it stays set until cleared. Without this the next
        // pass would find it already true and show no new shot.
        a.setBool("Fire", false);
        engine.runFrames(40);
        EXPECT_GT(highest, before + 5.0f) << "shot " << shot << " kicks the muzzle up";
        EXPECT_NEAR(elevation(hitman.pistol.gunAim->up()), before, 2.0f) << "and the aim comes back";
    }
}

TEST(CharacterAssets, ABrokenClipFileIsNamedAndTheFigureStillStands) {
    // The animation folder is a setting shared by the whole process; the shipped path is kept so
    // it can be put back afterwards.
    const std::string shipped = content::animationFolder();
    const std::string folder = std::string(OSTREL_BINARY_DIR) + "/broken_animation";
    std::filesystem::create_directories(folder);
    // The other three files are copied intact, which leaves the clip file written below as the
    // single source of trouble. Overwriting lets the test run again in a build folder that still
    // holds the copies, where copy_file would otherwise fail.
    for (const char* file : {"hitman.json", "pistol.json", "pistol_clips.json"}) {
        std::filesystem::copy_file(shipped + "/" + file, folder + "/" + file, std::filesystem::copy_options::overwrite_existing);
    }
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before anything loads it.
    std::ofstream(folder + "/hitman_clips.json")
        << R"({"clips": [{"name": "Walk", "length": 1, "tracks": {"spine": {"rotation": [[0, 0, 0]]}}}]})";
    content::setAnimationFolder(folder);
    std::vector<std::string> lines;
    setLogToStderr(false);
    // The observer holds a reference to the local vector, so it must be removed before the test
    // returns.
    setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    Engine engine;
    installAnimation(engine);
    engine.replaceSceneNow(1, "Broken", {[](Scene& scene) { content::buildHitman(scene, Vec3(0.0f)); }});
    engine.runFrames(3);
    // The observer, the log switch and the folder are restored before the first ASSERT. A failing
    // ASSERT returns from the test immediately and would otherwise leave later tests with a
    // dangling reference and the broken folder.
    setLogObserver({});
    setLogToStderr(true);
    content::setAnimationFolder(shipped);
    // The count covers the build and three frames, so a message repeated each frame would fail
    // here too.
    ASSERT_EQ(lines.size(), 1u) << "one line, once";
    EXPECT_NE(lines[0].find("hitman_clips.json: clip \"Walk\": tracks.spine.rotation[0]"), std::string::npos) << lines[0];
    Object* player = engine.scene().find("Player1");
    ASSERT_NE(player, nullptr);
    // One bad key in one clip leaves the animator with no controller at all, rather than with the
    // clips that could still be read.
    EXPECT_EQ(player->getComponent<Animator>()->controller(), nullptr);
    // After three frames the hips are still at their built height, which shows that nothing has
    // posed the skeleton.
    EXPECT_FLOAT_EQ(player->findDeep("RootHips")->localPosition().y, content::kHipsHeight) << "rest pose";
}
