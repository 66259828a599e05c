// Ray casts: layer masks, the closest hit, triggers, origins inside colliders and bad rays.
#include "physics_test_support.h"

#include <cmath>
#include <limits>

namespace physics_test {
namespace {

// Builds small scenes, casts rays through them and compares the object, distance, normal and body
// of the hit with values worked out by hand. A test usually calls build(), then steps(1), then
// raycast(). One form of raycast() returns an optional hit, the other fills a RaycastHit and
// returns whether something was met. The later tests leave out the step between a change and the
// cast, so there the cast itself has to take up what changed. Box sizes are whole edge lengths: a
// box of size 1 at x = 5 is met at 4.5.
class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, EachGameLayerIsMetOnlyWhenInTheMask) {
    // The name is set before it is looked up. The loop below then also runs on the number that the
    // lookup gave back, not just on the constants.
    setLayerName(kLayerEnvironment, "Environment");
    const int environment = layerFromName("Environment");
    ASSERT_EQ(environment, kLayerEnvironment);
    for (int layer : {kLayerPlayerBody, kLayerPlayerRagdoll, kLayerLevel, kLayerPlayerHitZones, kLayerEnemyParts, kLayerEnemyBody,
                      kLayerLockOn, environment}) {
        SCOPED_TRACE(layer);
        // The scene is built anew for each layer. A target left over from an earlier pass would be
        // on a layer of the inverse mask below and turn the expected miss into a hit.
        build([&](Scene& s) { box(s, "Target", Vec3(5, 0, 0), Vec3(1), layer); });
        steps(1);
        const auto in = physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(layer));
        ASSERT_TRUE(in.has_value());
        EXPECT_EQ(in->object->name(), "Target");
        // The same ray with just this layer's bit taken out of the mask has to miss, which shows
        // that the bit alone decides.
        EXPECT_FALSE(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, kAllLayers & ~layerBit(layer)).has_value());
        // The shot ray's pair of layers still finds level geometry and body parts.
        const bool shotLayer = layer == kLayerLevel || layer == kLayerEnemyParts;
        const uint32_t shotMask = layerBit(kLayerLevel) | layerBit(kLayerEnemyParts);
        EXPECT_EQ(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, shotMask).has_value(), shotLayer);
    }
}

TEST_F(RaycastTest, ReturnsTheClosestOfSeveralHits) {
    build([&](Scene& s) {
        // The boxes aren't made in order of distance, so the first or the last one made can't be
        // the right answer by chance. Behind has its near face 2.5 away too, but on the side the
        // ray points away from.
        box(s, "Far", Vec3(9, 0, 0), Vec3(1));
        box(s, "Near", Vec3(3, 0, 0), Vec3(1));
        box(s, "Middle", Vec3(6, 0, 0), Vec3(1));
        box(s, "Behind", Vec3(-3, 0, 0), Vec3(1));
    });
    steps(1);
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: 3 - 0.5 = 2.5, not
    // 1.25 lengths of the direction.
    ASSERT_TRUE(physics.raycast(Vec3(0), Vec3(2, 0, 0), 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // A collider that belongs to no Rigidbody leaves this empty, so code that uses a hit has to
    // check it first.
    EXPECT_FALSE(hit.rigidbody);
    // Out of reach.
    EXPECT_FALSE(physics.raycast(Vec3(0), Vec3(1, 0, 0), 2.0f, kAllLayers).has_value());
}

TEST_F(RaycastTest, MeetsTriggersAndReportsTheBodyOfACompoundPart) {
    build([&](Scene& s) {
        Object& volume = box(s, "Volume", Vec3(4, 0, 0), Vec3(1));
        volume.getComponent<BoxCollider>()->setTrigger(true);
        Object& enemy = s.createObject("Enemy");
        enemy.setPosition(Vec3(0, 5, 0));
        // A kinematic body isn't pulled down by gravity during the step, so the enemy stays at y =
        // 5, where the second ray is cast.
        enemy.addComponent<Rigidbody>().setKinematic(true);
        // The local position puts the part at (3, 5, 0) in the world, so its near face is at x =
        // 2.5.
        box(s, "HeadBox", Vec3(0, 0, 0), Vec3(1), kLayerEnemyParts, &enemy).setLocalPosition(Vec3(3, 0, 0));
    });
    steps(1);
    // No mask is passed, and the default one lets the trigger through. The enemy's part is 5 units
    // above this ray.
    const auto trigger = physics.raycast(Vec3(0), Vec3(1, 0, 0), 10.0f);
    ASSERT_TRUE(trigger.has_value());
    EXPECT_EQ(trigger->object->name(), "Volume");
    EXPECT_TRUE(trigger->collider->isTrigger());

    const auto part = physics.raycast(Vec3(0, 5, 0), Vec3(1, 0, 0), 10.0f, layerBit(kLayerEnemyParts));
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->object->name(), "HeadBox");
    ASSERT_TRUE(part->rigidbody);
    // The hit names the child that holds the collider, while the body is the one on its parent.
    // Code that wants the whole enemy goes through the body, code that wants the part through the
    // object.
    EXPECT_EQ(part->rigidbody->object().name(), "Enemy");
    EXPECT_NEAR(part->distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, AColliderHoldingTheOriginIsNotMet) {
    build([&](Scene& s) {
        // On x, Around spans -1 to 1 and the ball -0.3 to 0.7, so both hold the origin. Their far
        // sides at 1 and 0.7 must not count as hits either: the ray goes on to the wall at 4.5.
        box(s, "Around", Vec3(0), Vec3(2));
        Object& ball = s.createObject("Ball");
        ball.addComponent<SphereCollider>(0.5f, Vec3(0));
        ball.setPosition(Vec3(0.2f, 0, 0));
        box(s, "Wall", Vec3(5, 0, 0), Vec3(1));
    });
    steps(1);
    const auto hit = physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Wall");
}

TEST_F(RaycastTest, FollowsShapesThatChangeAndObjectsThatMove) {
    Object* target = nullptr;
    build([&](Scene& s) { target = &box(s, "Head", Vec3(5, 0, 0), Vec3(1)); });
    steps(1);
    EXPECT_NEAR(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f)->distance, 4.5f, 1e-3f);
    auto& shape = *target->getComponent<BoxCollider>();
    // The box now reaches 1.5 to either side of its centre, so at x = 6 it is met at 6 - 1.5 =
    // 4.5. The move alone would give 5.5, the new size alone 3.5.
    shape.setSize(Vec3(3, 1, 1));
    shape.setCenter(Vec3(0, 0, 0));
    target->setPosition(Vec3(6, 0, 0));
    // No step runs before the next cast; the changes further down go through steps(1) instead.
    physics.syncTransforms();
    EXPECT_NEAR(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f)->distance, 4.5f, 1e-3f);
    // Only the shape moves up, to y from 2.5 to 3.5, while the object stays at y = 0. So the ray
    // at y = 0 now misses and the one at y = 3 hits.
    shape.setCenter(Vec3(0, 3, 0));
    steps(1);
    EXPECT_FALSE(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f).has_value());
    EXPECT_TRUE(physics.raycast(Vec3(0, 3, 0), Vec3(1, 0, 0), 100.0f).has_value());
    target->setActive(false);
    steps(1);
    EXPECT_FALSE(physics.raycast(Vec3(0, 3, 0), Vec3(1, 0, 0), 100.0f).has_value());
}

// The exact shape tests: where a ray meets a turned box, a sphere and capsules on each axis
// (side and cap), and which way the normal faces.
TEST_F(RaycastTest, MeetsEachShapeWhereItsSurfaceIs) {
    // One ray with the distance and the normal expected of it. A zero normal means that the normal
    // isn't checked.
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float distance;
        Vec3 normal;
    };
    build([&](Scene& s) {
        Object& turned = box(s, "Turned", Vec3(0, 0, 0), Vec3(2, 2, 2));
        turned.setRotation(eulerToQuat(Vec3(0, 0, 45)));  // a corner points along +x
        s.createObject("Ball").setPosition(Vec3(0, 10, 0));
        s.find("Ball")->addComponent<SphereCollider>(0.5f);
        // The capsules lie along x, y and z at y = 20, 30 and 40. The height of 3 counts the caps:
        // the straight part reaches 1 from the centre and the tip 1.5, so a ray from 5 away meets
        // the side at 4.5 and the cap at 3.5.
        for (int axis = 0; axis < 3; ++axis) {
            Object& c = s.createObject("Capsule" + std::to_string(axis));
            c.setPosition(Vec3(0, 20 + 10 * axis, 0));
            c.addComponent<CapsuleCollider>(0.5f, 3.0f, axis);
        }
    });
    steps(1);
    // Serves twice: as the distance from the centre of the turned box to its corner, and as the
    // length of the direction (1, 1, 0). For the face case the origin is 9.5 / 1.414 = 6.718 from
    // the centre along the normal, and the face is 1 out, which leaves 5.718.
    const float corner = std::sqrt(2.0f);
    const Case cases[] = {
        {"turned box corner", Vec3(-5, 0, 0), Vec3(1, 0, 0), 5.0f - corner, Vec3(0)},  // either face's normal
        {"turned box face", Vec3(-5, -4.5f, 0), Vec3(1, 1, 0), 9.5f / corner - 1.0f, glm::normalize(Vec3(-1, -1, 0))},
        {"sphere", Vec3(0, 10, -5), Vec3(0, 0, 1), 4.5f, Vec3(0, 0, -1)},
        {"capsule x side", Vec3(1, 25, 0), Vec3(0, -1, 0), 4.5f, Vec3(0, 1, 0)},
        {"capsule x cap", Vec3(-5, 20, 0), Vec3(1, 0, 0), 3.5f, Vec3(-1, 0, 0)},
        {"capsule y side", Vec3(-5, 30.9f, 0), Vec3(1, 0, 0), 4.5f, Vec3(-1, 0, 0)},
        {"capsule y cap", Vec3(0, 35, 0), Vec3(0, -1, 0), 3.5f, Vec3(0, 1, 0)},
        {"capsule z side", Vec3(0, 45, 1), Vec3(0, -1, 0), 4.5f, Vec3(0, 1, 0)},
        {"capsule z cap", Vec3(0, 40, -5), Vec3(0, 0, 1), 3.5f, Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // The shapes stand 10 apart on y, so with all layers in the mask a ray still meets just
        // the shape it is meant for.
        ASSERT_TRUE(physics.raycast(c.origin, c.direction, 100.0f, kAllLayers, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        if (c.normal != Vec3(0)) {
            // Both vectors have length 1, so the dot product is 1 when they agree; a normal facing
            // into the shape would give -1.
            EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
        }
    }
    // Just past a capsule's cap nothing is met.
    EXPECT_FALSE(physics.raycast(Vec3(-5, 40, 1.6f), Vec3(1, 0, 0), 100.0f, kAllLayers).has_value());
}

// Bodies that keep moving for many steps (the ray structure is refitted, then rebuilt) are met
// where the last step left them, parts of compound bodies included.
TEST_F(RaycastTest, FollowsMovingBodiesOverManySteps) {
    Object* mover = nullptr;
    build([&](Scene& s) {
        mover = &s.createObject("Mover");
        mover->setPosition(Vec3(0, 0, 0));
        Rigidbody& body = mover->addComponent<Rigidbody>();
        // Without gravity the body stays at y = 0, which the fixed heights of the rays below
        // depend on.
        body.setUseGravity(false);
        body.setVelocity(Vec3(1, 0, 0));
        mover->addComponent<BoxCollider>(Vec3(1));
        // The arm belongs to the mover's body but has a layer of its own, so the two can be asked
        // for apart.
        box(s, "Arm", Vec3(0, 2, 0), Vec3(0.5f), kLayerEnemyParts, mover);
    });
    for (int i = 0; i < 40; ++i) {
        steps(1);
        SCOPED_TRACE(i);
        // Read back after the step, so the rays follow the body without the test knowing how long
        // a step is. A ray structure one step behind would give the arm's distance wrong by that
        // step's travel.
        const float x = mover->position().x;
        // Comes from below: 5 up to the centre less half the box's edge is 4.5.
        const auto body = physics.raycast(Vec3(x, -5, 0), Vec3(0, 1, 0), 100.0f, layerBit(0));
        ASSERT_TRUE(body.has_value());
        EXPECT_NEAR(body->distance, 4.5f, 1e-3f);
        // Starts 5 behind the arm, whose half edge is 0.25, hence 4.75.
        const auto arm = physics.raycast(Vec3(x - 5, 2, 0), Vec3(1, 0, 0), 100.0f, layerBit(kLayerEnemyParts));
        ASSERT_TRUE(arm.has_value());
        EXPECT_EQ(arm->object->name(), "Arm");
        EXPECT_NEAR(arm->distance, 4.75f, 1e-3f);
        // The mover's own box ends at y = 0.5, and the arm isn't on layer 0, so at y = 2 this mask
        // finds nothing. A part must not take on the layer of its body.
        EXPECT_FALSE(physics.raycast(Vec3(x - 5, 2, 0), Vec3(1, 0, 0), 100.0f, layerBit(0)).has_value());
    }
}

TEST_F(RaycastTest, BadRaysLogAndMissWithoutHarm) {
    build([&](Scene& s) { box(s, "Wall", Vec3(5, 0, 0), Vec3(1)); });
    steps(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 origin, direction;
        float length;
        const char* log;
    };
    const Case cases[] = {
        {Vec3(0), Vec3(0), 100.0f, "zero direction"},
        {Vec3(nan, 0, 0), Vec3(1, 0, 0), 100.0f, "not a number"},
        {Vec3(0), Vec3(1, inf, 0), 100.0f, "not a number"},
        {Vec3(0), Vec3(1, 0, 0), nan, "not a number"},
    };
    for (const Case& c : cases) {
        // Three cases expect the same words, so a line left from the case before would let the
        // next one pass without logging.
        logLines.clear();
        EXPECT_FALSE(physics.raycast(c.origin, c.direction, c.length).has_value());
        EXPECT_TRUE(logged(c.log)) << c.log;
    }
    logLines.clear();
    // A length of zero or less is a quiet miss, unlike the cases above: the check at the end wants
    // no log lines from these three casts.
    EXPECT_FALSE(physics.raycast(Vec3(0), Vec3(1, 0, 0), 0.0f).has_value());
    EXPECT_FALSE(physics.raycast(Vec3(0), Vec3(1, 0, 0), -3.0f).has_value());
    EXPECT_TRUE(physics.raycast(Vec3(0), Vec3(1, 0, 0), inf).has_value());  // an endless ray
    EXPECT_TRUE(logLines.empty());
}

TEST_F(RaycastTest, DebugLinesAreKeptOnlyWhileTheFlagIsOnAndLastOneFrame) {
    build([&](Scene& s) { box(s, "Wall", Vec3(5, 0, 0), Vec3(1)); });
    steps(1);
    // With the flag still off, neither a drawn ray nor a cast may leave a line.
    physics.drawRay(Vec3(0), Vec3(1, 0, 0));
    physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f);
    EXPECT_TRUE(physics.debugLines().empty());
    physics.setDebugRays(true);
    // Here the length of the direction counts: the line ends at 0 + 2 = 2 on y, while raycast()
    // takes its length as a separate argument.
    physics.drawRay(Vec3(0), Vec3(0, 2, 0), Vec4(0, 1, 0, 1));
    physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f);
    // The lines keep the order of the calls, so index 0 is the drawn ray and index 1 the cast.
    ASSERT_EQ(physics.debugLines().size(), 2u);
    EXPECT_NEAR(physics.debugLines()[0].to.y, 2.0f, 1e-6f);
    EXPECT_NEAR(physics.debugLines()[1].to.x, 4.5f, 1e-3f);  // ends at the hit
    frames(1);
    EXPECT_TRUE(physics.debugLines().empty());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Each change is made after the last step and before the cast, in the same frame: the ray meets
// the world as it stands at the cast.
TEST_F(RaycastTest, MeetsCollidersAsTheyStandAtTheCastWithoutWaitingForAStep) {
    // One change to the box or its carrier and what the ray should then find. When the box isn't
    // met the ray has to reach the wall behind it, so a cast that simply finds nothing fails too;
    // the distance is then unused.
    struct Case {
        const char* change;
        std::function<void(Object& box, Object& carrier)> make;
        bool met;        // whether the ray along +x at y = 0 meets "Box"
        float distance;  // where, when met
    };
    const Case cases[] = {
        {"deactivated", [](Object& b, Object&) { b.setActive(false); }, false, 0.0f},
        {"collider disabled", [](Object& b, Object&) { b.getComponent<BoxCollider>()->setEnabled(false); }, false, 0.0f},
        {"moved away", [](Object& b, Object&) { b.setPosition(Vec3(5, 6, 0)); }, false, 0.0f},
        {"moved nearer", [](Object& b, Object&) { b.setPosition(Vec3(3, 0, 0)); }, true, 2.5f},
        {"carrier moved", [](Object&, Object& c) { c.setPosition(Vec3(-2, 0, 0)); }, true, 2.5f},
        // A ray on another layer first, where something changed too: the box is still met where it
        // stands now.
        {"moved nearer, then a ray on another layer",
         [](Object& b, Object&) {
             // The post is far above the ray and alone on layer 10. If the cast on that layer used
             // up the news of the box's move, the later cast on layer 15 would still find it at
             // 4.5 instead of 2.5.
             b.setPosition(Vec3(3, 0, 0));
             box(b.scene(), "Post", Vec3(0, 30, 0), Vec3(1), 10);
             b.scene().engine().service<PhysicsWorld>()->raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(10));
         },
         true, 2.5f},
        {"carrier moved, then a ray on another layer",
         [](Object&, Object& c) {
             // Only the parent is moved. The box goes with it from x = 5 to 3, so its near face is
             // at 2.5 although nothing was set on the box itself.
             c.setPosition(Vec3(-2, 0, 0));
             box(c.scene(), "Post", Vec3(0, 30, 0), Vec3(1), 10);
             c.scene().engine().service<PhysicsWorld>()->raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(10));
         },
         true, 2.5f},
        {"off the mask's layer", [](Object& b, Object&) { b.setLayer(14); }, false, 0.0f},
        {"grown", [](Object& b, Object&) { b.getComponent<BoxCollider>()->setSize(Vec3(3)); }, true, 3.5f},
        {"switched on",
         [](Object& b, Object&) {
             // The cast in between makes the world see the box while it is inactive. Without it
             // the two calls could cancel out, and bringing a box back wouldn't be tested.
             b.setActive(false);
             b.scene().engine().service<PhysicsWorld>()->raycast(Vec3(0), Vec3(1, 0, 0), 100.0f);  // meets nothing
             b.setActive(true);
         },
         true, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Object* boxObject = nullptr;
        Object* carrier = nullptr;
        build([&](Scene& s) {
            carrier = &s.createObject("Carrier");
            carrier->addComponent<Rigidbody>().setKinematic(true);
            boxObject = &box(s, "Box", Vec3(0), Vec3(1), 15, carrier);
            // The box is made at the origin and then set in world space. The carrier is at the
            // origin, so the box's local offset is (5, 0, 0) as well.
            boxObject->setPosition(Vec3(5, 0, 0));
            box(s, "Wall", Vec3(20, 0, 0), Vec3(1), 15);
        });
        steps(1);
        // Shows that the ray meets the box before the change, so a different result afterwards
        // comes from the change.
        ASSERT_EQ(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(15))->object->name(), "Box");
        c.make(*boxObject, *carrier);
        const auto hit = physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(15));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.met ? "Box" : "Wall");
        if (c.met) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        }
    }
}

TEST_F(RaycastTest, AColliderMadeInThisFrameIsMetAtOnce) {
    build([&](Scene& s) { box(s, "Wall", Vec3(20, 0, 0), Vec3(1), 15); });
    steps(1);
    // This cast comes before the new box exists, so whatever the world keeps for rays is in use by
    // then and has to take in the newcomer.
    ASSERT_EQ(physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(15))->object->name(), "Wall");
    // Added straight to the running scene with no step after it. Its near face at 5.5 is in front
    // of the wall's at 19.5.
    box(scene(), "New", Vec3(6, 0, 0), Vec3(1), 15);
    const auto hit = physics.raycast(Vec3(0), Vec3(1, 0, 0), 100.0f, layerBit(15));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "New");
}

}  // namespace
}  // namespace physics_test
