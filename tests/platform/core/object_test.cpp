// Objects, handles, templates and scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/engine_module.h"
#include "platform/core/keep_newest.h"
#include "platform/core/log.h"

using namespace platform;

namespace {

// Checks the object model by driving a real Engine: weak references, deferred destruction,
// template copies, scene replacement, transforms and lookups. The tests create objects in the
// engine's current scene, act on them, and then run frames where the effect is deferred. That
// order matters, because destroy only marks its target and the removal happens while a frame runs.
// Gun and Holder are small components whose fields make copied values and redirected references
// visible.
struct Gun : ComponentOf<Gun> {
    int ammo = 7;
};

// gun and hand are pointed inside a copied hierarchy and outside is pointed beyond it, the two
// cases a copy has to treat differently. created counts onCreate calls, which shows when creation
// runs.
struct Holder : ComponentOf<Holder> {
    Ref<Gun> gun;
    Ref<Object> hand;
    Ref<Object> outside;
    int created = 0;
    void onCreate() override { ++created; }
};

Engine& fixtureEngine(Engine& engine) {
    // The empty list means no build steps, so the tests start without objects of the fixture's
    // making. The scene is current as soon as this returns, and callers can chain scene() at once.
    engine.replaceSceneNow(1, "Fixture", {});
    return engine;
}

}  // namespace

TEST(Handles, ReadAsAbsentOnceTheirTargetIsRemoved) {
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& object = scene.createObject("target");
    Gun& gun = object.addComponent<Gun>();
    Ref<Object> objectRef(object);
    Ref<Gun> gunRef(gun);
    Ref<Component> baseRef = gunRef;

    scene.destroy(object);
    // Deferred: it still answers until the frame ends.
    ASSERT_TRUE(objectRef);
    EXPECT_EQ(gunRef->ammo, 7);
    EXPECT_TRUE(object.isBeingDestroyed());
    // Lookup by name already leaves the object out, although references to it still answer.
    EXPECT_EQ(scene.find("target"), nullptr);

    engine.runFrame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(gunRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(gunRef.get(), nullptr);

    // A new object in the same slot does not revive the old reference.
    scene.createObject("newcomer").addComponent<Gun>();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(gunRef);
}

TEST(Handles, DestroyingAParentRemovesItsChildrenAndDelayedDestroyWaits) {
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& parent = scene.createObject("parent");
    Object& child = scene.createObject("child", &parent);
    Ref<Object> childRef(child);
    Object& later = scene.createObject("later");
    Ref<Object> laterRef(later);
    // The delay falls between the two checks of laterRef: at 1/60 s a frame, 26 frames make about
    // 0.43 s and 36 make 0.6 s.
    scene.destroy(later, 0.5f);
    scene.destroy(parent);
    engine.runFrame();
    EXPECT_FALSE(childRef);
    engine.runFrames(25);
    EXPECT_TRUE(laterRef);
    engine.runFrames(10);
    EXPECT_FALSE(laterRef);
}

// Destroying from inside onDestroy must not extend the pass under way. The friend object and the
// part are only marked in the second frame, then get their own onDestroy calls in a later one, so
// the shared count goes from 0 to 2.
TEST(Handles, WhatAGoodbyeCallDestroysGoesInTheNextPassWithItsOwnGoodbye) {
    struct Counted : ComponentOf<Counted> {
        int* goodbyes = nullptr;
        int updates = 0;
        void onUpdate() override { ++updates; }
        void onDestroy() override { ++*goodbyes; }
    };
    struct TakesOthersAlong : ComponentOf<TakesOthersAlong> {
        Ref<Object> friendObject;
        Ref<Counted> friendPart;
        void onDestroy() override {
            // The first call removes an object with its components, the second a single component
            // from an object that stays. Both references are dereferenced unchecked, so their
            // targets must still exist when the leaving object goes.
            scene().destroy(*friendObject);
            scene().destroy(*friendPart);
        }
    };
    // Declared before the engine so that it outlives the components holding pointers to it.
    int goodbyes = 0;
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& leaving = scene.createObject("leaving");
    Object& friendObject = scene.createObject("friend");
    Object& keeper = scene.createObject("keeper");
    friendObject.addComponent<Counted>().goodbyes = &goodbyes;
    Counted& part = keeper.addComponent<Counted>();
    part.goodbyes = &goodbyes;
    Counted& stays = keeper.addComponent<Counted>();
    stays.goodbyes = &goodbyes;
    auto& taker = leaving.addComponent<TakesOthersAlong>();
    taker.friendObject = Ref<Object>(friendObject);
    taker.friendPart = Ref<Counted>(part);
    Ref<Object> friendRef(friendObject);
    Ref<Counted> partRef(part);
    engine.runFrame();

    scene.destroy(leaving);
    engine.runFrame();
    EXPECT_EQ(scene.find("leaving"), nullptr);
    ASSERT_TRUE(friendRef);  // still answering until the next pass
    EXPECT_TRUE(friendRef->isBeingDestroyed());
    EXPECT_EQ(goodbyes, 0);
    engine.runFrames(2);
    EXPECT_FALSE(friendRef);
    EXPECT_FALSE(partRef);
    EXPECT_EQ(goodbyes, 2);  // each had its own goodbye, once
    EXPECT_EQ(keeper.getComponents<Counted>(), std::vector<Counted*>{&stays});
    // One update in each of the 1 + 1 + 2 frames: removing the other Counted from the same object
    // neither skipped nor repeated a call.
    EXPECT_EQ(stays.updates, 4);
}

TEST(Templates, CopiesAreWholeHierarchiesWithTheirOwnReferences) {
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& elsewhere = scene.createObject("elsewhere");
    Object& prefab = scene.createTemplate("Enemy");
    Object& hand = scene.createObject("hand", &prefab);
    hand.setLocalPosition({0.5f, 1.0f, 0.0f});
    Gun& gun = hand.addComponent<Gun>();
    gun.ammo = 3;
    Holder& holder = prefab.addComponent<Holder>();
    // These references point at the template's own parts. Copying them unchanged would leave every
    // instance tied to the template, so instantiate has to redirect them to the matching parts of
    // each copy.
    holder.gun = gun;
    holder.hand = hand;
    holder.outside = elsewhere;

    // Templates are never run nor found.
    EXPECT_EQ(holder.created, 0);
    EXPECT_EQ(scene.findObjectOfType<Holder>(), nullptr);
    EXPECT_FALSE(prefab.activeInHierarchy());

    Object& a = scene.instantiate(prefab, Vec3(3.0f, 0.0f, 0.0f), kQuatIdentity);
    Object& b = scene.instantiate(prefab, Vec3(-3.0f, 0.0f, 0.0f), kQuatIdentity);
    Holder* ha = a.getComponent<Holder>();
    Holder* hb = b.getComponent<Holder>();
    ASSERT_NE(ha, nullptr);
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(ha->created, 1);  // creation ran before instantiate returned
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_EQ(ha->hand.get(), a.find("hand"));
    EXPECT_EQ(hb->hand.get(), b.find("hand"));
    EXPECT_EQ(ha->gun.get(), a.find("hand")->getComponent<Gun>());
    EXPECT_NE(ha->gun.get(), hb->gun.get());
    EXPECT_EQ(ha->gun->ammo, 3);
    EXPECT_EQ(ha->outside.get(), &elsewhere);  // outside references stay as they were
    // The copy's root is at x = 3 without rotation and the hand's local x is 0.5, so its world x
    // is 3.5.
    EXPECT_NEAR(a.find("hand")->position().x, 3.5f, 1e-5f);

    ha->gun->ammo = 0;
    EXPECT_EQ(hb->gun->ammo, 3);
    EXPECT_EQ(gun.ammo, 3);
    // The template carries a Holder too, but only the two copies count.
    EXPECT_EQ(scene.findObjectsOfType<Holder>().size(), 2u);
}

TEST(Scenes, ReplacementDestroysTheOldSceneAndUnknownIndicesChangeNothing) {
    struct Goodbye : ComponentOf<Goodbye> {
        int* destroyed = nullptr;
        void onDestroy() override { ++*destroyed; }
    };
    int destroyed = 0;
    std::vector<std::string> lines;
    setLogToStderr(false);
    setLogObserver([&](std::string_view line) { lines.emplace_back(line); });

    Engine engine;
    // A scene is built from a list of steps. The second one here makes "splash", so finding that
    // object tells a finished scene from a half-built one.
    engine.registerScene(0, "MainMenu",
                         {[&](Scene& s) { s.createObject("menu").addComponent<Goodbye>().destroyed = &destroyed; },
                          [](Scene& s) { s.createObject("splash"); }});
    engine.registerScene(1, "Level", {[](Scene& s) { s.createObject("level"); }, [](Scene& s) { s.createObject("hud"); }});
    engine.replaceSceneNow(0);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_NE(engine.scene().find("splash"), nullptr);

    // An unregistered index does not throw: the request ends as a log line and the current scene
    // stays.
    engine.loadScene(7);
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("no scene with index 7"), std::string::npos);

    engine.loadScene(1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");  // replaced at the next frame start
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "Level");
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(engine.scene().find("hud"), nullptr);

    // A module hears of the background scene once, complete, before it takes over.
    struct Watcher : EngineModule {
        std::vector<std::string> staged;
        void sceneStaged(Scene& s) override { staged.push_back(s.name() + (s.find("splash") ? " whole" : " partial")); }
    };
    Watcher& watcher = engine.addModule(std::make_unique<Watcher>());
    // The background load advances with the frames: one for each of the two build steps, one to
    // ready the scene, and a fourth in which it takes over. Until then Level stays active.
    auto load = engine.loadSceneAsync(0);
    ASSERT_NE(load, nullptr);
    engine.runFrame();
    EXPECT_FALSE(load->done());
    EXPECT_TRUE(watcher.staged.empty());
    EXPECT_EQ(engine.activeSceneName(), "Level");
    engine.runFrame();  // the last step: built, not yet readied
    EXPECT_FALSE(load->done());
    EXPECT_TRUE(watcher.staged.empty());
    EXPECT_FLOAT_EQ(load->progress(), SceneLoad::kBuilt);
    engine.runFrame();  // readied in a frame of its own
    EXPECT_TRUE(load->done());
    EXPECT_EQ(watcher.staged, std::vector<std::string>{"MainMenu whole"});
    EXPECT_EQ(engine.activeSceneName(), "Level");
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    // Still 1: the first menu was counted when Level replaced it, Level has no Goodbye, and the
    // menu built since is alive.
    EXPECT_EQ(destroyed, 1);
    setLogObserver({});
    setLogToStderr(true);
}

TEST(Transforms, HierarchyConversionsAndLookAt) {
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& parent = scene.createObject("parent");
    parent.setPosition({1.0f, 2.0f, 0.0f});
    parent.setEulerAngles({0.0f, 90.0f, 0.0f});  // faces +x... its forward turns to +x
    Object& child = scene.createObject("child", &parent);
    // The parent's quarter turn carries local +z to world +x, so the child lands at (1, 2, 0) +
    // (1, 0, 0) = (2, 2, 0).
    child.setLocalPosition({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(approximatelyEqual(parent.forward(), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(approximatelyEqual(child.position(), {2.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(approximatelyEqual(parent.inverseTransformPoint(child.position()), {0.0f, 0.0f, 1.0f}));

    parent.setPosition({0.0f, 0.0f, 0.0f});  // children follow
    EXPECT_TRUE(approximatelyEqual(child.position(), {1.0f, 0.0f, 0.0f}));

    child.setParent(nullptr);  // keeps its world pose
    EXPECT_TRUE(approximatelyEqual(child.position(), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(approximatelyEqual(child.forward(), {1.0f, 0.0f, 0.0f}));

    // The target is straight above the child at (1, 0, 0), so the view direction is +y. The up
    // hint must be another axis, because one parallel to the view would leave the roll undefined.
    child.lookAt({1.0f, 5.0f, 0.0f}, kVecForward);
    EXPECT_TRUE(approximatelyEqual(child.forward(), {0.0f, 1.0f, 0.0f}));

    Vec3 euler = parent.eulerAngles();
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    parent.setEulerAngles({0.0f, -90.0f, 0.0f});
    EXPECT_NEAR(parent.eulerAngles().y, 270.0f, 1e-3f);  // read back in 0..360
}

TEST(Transforms, WorldMatricesAreTheProductsOfEveryLocalTransform) {
    // Turned, scaled (unevenly and mirrored) and moved at every level: each world matrix must
    // equal the full product of the local ones down the hierarchy, and the world rotation
    // that of the rotations.
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    struct Level {
        Vec3 position, degrees, scale;
    };
    const Level levels[] = {
        {{1.5f, -2.0f, 0.25f}, {10.0f, 35.0f, -20.0f}, {1.0f, 1.0f, 1.0f}},
        {{0.0f, 3.0f, -1.0f}, {-80.0f, 0.0f, 45.0f}, {2.0f, 0.5f, 1.5f}},
        {{-0.7f, 0.1f, 2.2f}, {0.0f, 180.0f, 0.0f}, {-1.0f, 1.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{4.0f, -0.5f, 0.0f}, {33.0f, -71.0f, 12.0f}, {0.3f, 0.3f, 3.0f}},
    };
    Object* parent = nullptr;
    Mat4 expected(1.0f);
    Quat expectedTurn = kQuatIdentity;
    for (const Level& level : levels) {
        Object& o = scene.createObject("level", parent);
        o.setLocalPosition(level.position);
        o.setLocalEulerAngles(level.degrees);
        o.setLocalScale(level.scale);
        const Mat4 local =
            glm::translate(Mat4(1.0f), level.position) * glm::mat4_cast(o.localRotation()) * glm::scale(Mat4(1.0f), level.scale);
        // The comparisons below are exact, so the grouping of the products matters: the same
        // matrices multiplied in another grouping can differ in their last bits. The product is
        // built from the top down, one level at a time.
        expected = parent == nullptr ? local : expected * local;
        expectedTurn = parent == nullptr ? o.localRotation() : glm::normalize(expectedTurn * o.localRotation());
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) EXPECT_EQ(o.localToWorld()[column][row], expected[column][row]) << column << row;
        }
        EXPECT_EQ(o.rotation(), expectedTurn);
        parent = &o;
    }
    // Moving the top again reaches the bottom.
    scene.find("level")->setLocalPosition({0.0f, 0.0f, 0.0f});
    // levels[4] holds the deepest object's local position, so its parent's matrix applied to that
    // point gives its world position. The w of 1 lets the translation count.
    EXPECT_TRUE(approximatelyEqual(parent->position(), Vec3(parent->parent()->localToWorld() * Vec4(levels[4].position, 1.0f))));
}

TEST(Lookups, ByTagTypeAndHierarchy) {
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& root = scene.createObject("root");
    root.setTag("Player1");
    root.addComponent<Holder>();
    Object& arm = scene.createObject("arm", &root);
    Object& hand = scene.createObject("hand", &arm);
    hand.addComponent<Gun>();
    Object& hidden = scene.createObject("hidden", &root);
    hidden.addComponent<Gun>();
    // Inactive but not destroyed: the hierarchy queries below still reach it by default, while the
    // scene-wide search by type leaves it out.
    hidden.setActive(false);

    EXPECT_EQ(scene.findWithTag("Player1"), &root);
    EXPECT_EQ(scene.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(hand.getComponentInParent<Holder>(), root.getComponent<Holder>());
    EXPECT_EQ(root.getComponentInChildren<Gun>(), hand.getComponent<Gun>());
    EXPECT_EQ(root.getComponentsInChildren<Gun>().size(), 2u);
    EXPECT_EQ(root.getComponentsInChildren<Gun>(false).size(), 1u);
    EXPECT_EQ(&hand.root(), &root);
    // find follows a slash-separated path down from the object, while findDeep takes a bare name
    // and reaches the grandchild directly.
    EXPECT_EQ(root.find("arm/hand"), &hand);
    EXPECT_EQ(root.findDeep("hand"), &hand);
    EXPECT_EQ(scene.findObjectsOfType<Gun>().size(), 1u);
    EXPECT_FALSE(hidden.activeInHierarchy());
}

// Five copies against a limit of 3: the two made first, 0 and 1, are gone after a frame, and 2 to
// 4 stay. The component is set up once on the template, and each copy brings its group and limit
// along.
TEST(Templates, KeepNewestDestroysTheOldestCopiesPastItsLimit) {
    Engine engine;
    Scene& scene = fixtureEngine(engine).scene();
    Object& mark = scene.createTemplate("Mark");
    auto& keep = mark.addComponent<KeepNewest>();
    keep.group = "test-marks";
    keep.limit = 3;
    std::vector<Ref<Object>> copies;
    for (int i = 0; i < 5; ++i) copies.emplace_back(scene.instantiate(mark));
    engine.runFrame();
    EXPECT_FALSE(copies[0]);
    EXPECT_FALSE(copies[1]);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(copies[size_t(i)]) << i;
}
