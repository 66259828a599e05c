// Rigid bodies: kinematic versus simulated, freezing, gravity, impulses, interpolation, the
// step length changing mid-run, template copies and bad values.
#include "physics_test_support.h"

#include <cmath>
#include <limits>

#include "platform/physics/joint.h"

namespace physics_test {
namespace {

// The tests build a scene, keep raw pointers to its bodies and then advance the world. At the
// usual step of 0.02 seconds, 50 steps make one second, which is where most of the expected
// numbers come from.
class BodiesTest : public PhysicsTest {
protected:
    // A ball high above nothing.
    Rigidbody& ball(Scene& s, const std::string& name, const Vec3& at) {
        // The radius is 0.5, so a ball lying on a surface has its centre half a unit above it.
        Object& o = s.createObject(name);
        o.setPosition(at);
        o.addComponent<SphereCollider>(0.5f);
        return o.addComponent<Rigidbody>();
    }
};

TEST_F(BodiesTest, KinematicBodiesFollowTheirObjectsAndSimulatedOnesFall) {
    Rigidbody* kinematic = nullptr;
    Rigidbody* simulated = nullptr;
    build([&](Scene& s) {
        kinematic = &ball(s, "Bone", Vec3(-5, 10, 0));
        kinematic->setKinematic(true);
        simulated = &ball(s, "Falling", Vec3(5, 10, 0));
    });
    steps(50);  // one second
    EXPECT_FLOAT_EQ(kinematic->object().position().y, 10.0f);
    // The exact fall in one second is 4.905. Adding up step by step may differ: if speed is
    // updated before position, the fall is 9.81 * 0.0004 * (1 + 2 + ... + 50), about 5.003. The
    // tolerance of 0.15 covers that gap.
    EXPECT_NEAR(simulated->object().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(simulated->velocity().y, -9.81f, 0.05f);

    // The animation moves the bone; its body follows and pushes what it meets.
    kinematic->object().setPosition(Vec3(-5, 4, 0));
    // Moving the object alone does not move the body; a step has to run to carry the new position
    // over to physics.
    steps(1);
    EXPECT_NEAR(kinematic->position().y, 4.0f, 1e-5f);
    const auto hit = physics.raycast(Vec3(-5, 0, 0), Vec3(0, 1, 0), 10.0f);
    ASSERT_TRUE(hit.has_value());
    // The ray goes straight up and meets the underside of the ball: centre 4 minus radius 0.5
    // gives 3.5. This shows that the collider moved too, not just the reported position.
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);

    // Switching to simulated lets it fall from where it stands.
    kinematic->setKinematic(false);
    // Half a second of falling is about 1.2 units, from 4 to roughly 2.8, so below 3.
    steps(25);
    EXPECT_LT(kinematic->object().position().y, 3.0f);
    // The other way round, in the middle of a fall: the speed it had must not carry it any
    // further.
    simulated->setKinematic(true);
    const float heldAt = simulated->object().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(simulated->object().position().y, heldAt);
}

// Each body freezes a different set of axes and is pushed along both frozen and free ones, so the
// test shows that a constraint stops its own axes and leaves the others alone.
TEST_F(BodiesTest, FrozenAxesDoNotMove) {
    Rigidbody* heldUp = nullptr;
    Rigidbody* onRails = nullptr;
    Rigidbody* noSpin = nullptr;
    Rigidbody* allFrozen = nullptr;
    build([&](Scene& s) {
        heldUp = &ball(s, "HeldUp", Vec3(0, 5, 0));
        heldUp->setConstraints(kFreezePositionY);
        onRails = &ball(s, "OnRails", Vec3(3, 5, 0));
        onRails->setConstraints(kFreezePositionX | kFreezeRotation);
        noSpin = &ball(s, "NoSpin", Vec3(6, 5, 0));
        noSpin->setConstraints(kFreezeRotation);
        allFrozen = &ball(s, "Frozen", Vec3(9, 5, 0));
        allFrozen->setConstraints(kFreezeAll);
    });
    // One step first, so that the velocities below are set on bodies that already take part in the
    // simulation.
    steps(1);
    heldUp->setVelocity(Vec3(1, 0, 0));
    onRails->setVelocity(Vec3(2, 0, 1));
    noSpin->setAngularVelocity(Vec3(0, 0, 5));
    allFrozen->addImpulse(Vec3(10, 10, 10));
    steps(50);
    EXPECT_FLOAT_EQ(heldUp->object().position().y, 5.0f);
    // The free axis still works: 1 unit a second for one second.
    EXPECT_NEAR(heldUp->object().position().x, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(onRails->object().position().x, 3.0f);
    EXPECT_NEAR(onRails->object().position().z, 1.0f, 0.05f);
    // Y is not frozen for this body, so it falls about 4.9 units from 5 while it slides along z.
    EXPECT_LT(onRails->object().position().y, 1.0f);
    // The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation,
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(noSpin->object().rotation(), kQuatIdentity)), 1.0f, 1e-5f);
    EXPECT_EQ(allFrozen->object().position(), Vec3(9, 5, 0));
    // The game may still move a frozen body (a held enemy).
    allFrozen->object().setPosition(Vec3(9, 7, 0));
    // Constraints bind what the simulation does and not what the game sets, so the body must stay
    // at the new place and not be pulled back to the old one.
    steps(2);
    EXPECT_EQ(allFrozen->object().position(), Vec3(9, 7, 0));
}

TEST_F(BodiesTest, GravityCanBeSwitchedOffPerBodyAndChangedForTheWorld) {
    Rigidbody* floating = nullptr;
    Rigidbody* falling = nullptr;
    build([&](Scene& s) {
        floating = &ball(s, "Floating", Vec3(0, 5, 0));
        floating->setUseGravity(false);
        falling = &ball(s, "Falling", Vec3(5, 5, 0));
    });
    steps(50);
    EXPECT_FLOAT_EQ(floating->object().position().y, 5.0f);
    EXPECT_LT(falling->object().position().y, 1.0f);

    physics.setGravity(Vec3(0));
    // Taken after gravity is switched off: the body must keep this speed, neither gaining more nor
    // stopping.
    const Vec3 v = falling->velocity();
    steps(10);
    EXPECT_NEAR(falling->velocity().y, v.y, 1e-4f);
    physics.setGravity(Vec3(2, 0, 0));
    steps(50);
    // Sideways gravity of 2 for one second gives a speed of 2 along x, starting from none.
    EXPECT_NEAR(falling->velocity().x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(floating->object().position().x, 0.0f);
    // This body has hung still for 110 steps, more than two seconds. Turning its gravity on must
    // set it moving even so; the expected way is 0.5 * 2 * 1 = 1 unit.
    floating->setUseGravity(true);
    steps(50);
    EXPECT_GT(floating->object().position().x, 0.5f);
}

TEST_F(BodiesTest, AnImpulseChangesVelocityByItOverTheMass) {
    Rigidbody* heavy = nullptr;
    Rigidbody* light = nullptr;
    build([&](Scene& s) {
        heavy = &ball(s, "Heavy", Vec3(0, 0, 0));
        heavy->setMass(4.0f);
        light = &ball(s, "Light", Vec3(0, 5, 0));
        light->setMass(0.5f);
    });
    physics.setGravity(Vec3(0));
    heavy->addImpulse(Vec3(8, 0, 0));  // before the first step: kept until the body exists
    steps(1);
    // An ordinary impulse is divided by the mass: 8 / 4 = 2.
    EXPECT_NEAR(heavy->velocity().x, 2.0f, 1e-4f);
    // VelocityChange leaves the mass out, so both bodies gain 3 although one is eight times as
    // heavy; the heavy one goes from 2 to 5. The speeds are read with no step in between, so the
    // change has to show at once.
    light->addImpulse(Vec3(3, 0, 0), ImpulseMode::VelocityChange);
    heavy->addImpulse(Vec3(3, 0, 0), ImpulseMode::VelocityChange);
    EXPECT_NEAR(light->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(heavy->velocity().x, 5.0f, 1e-4f);
    const float before = light->object().position().x;
    steps(50);
    // Without gravity or contacts nothing may slow the body noticeably: 3 units in one second,
    // within 0.01.
    EXPECT_NEAR(light->object().position().x - before, 3.0f, 0.01f);
}

TEST_F(BodiesTest, DrawnTransformsInterpolateBetweenTheLastTwoSteps) {
    Rigidbody* body = nullptr;
    build([&](Scene& s) {
        body = &ball(s, "Smooth", Vec3(0));
        body->setInterpolate(true);
        body->setUseGravity(false);
        body->setVelocity(Vec3(1, 0, 0));
    });
    for (int frame = 0; frame < 30; ++frame) {
        // Runs drawn frames and not whole steps, because interpolation shows only when the clock
        // stands between two steps.
        frames(1);
        // Blending needs two poses, so frames before the second step are not checked.
        if (physics.stepCount() < 2) continue;
        const double t = engine.time().time();
        const double fixed = engine.time().fixedTime();
        // The share of a step that has passed since the last one. With 0.25 and a speed of 1, the
        // drawn ball stands 0.02 * 0.75 = 0.015 behind the physics position.
        const float alpha = float((t - fixed) / 0.02);
        const float physicsX = body->position().x;
        // The drawn pose lags the physics pose by one step, blended by the clock's remainder.
        EXPECT_NEAR(body->object().position().x, physicsX - 0.02f * (1.0f - alpha), 1e-4f) << frame;
    }
}

TEST_F(BodiesTest, ABodyAsleepStaysExactlyWhereItCameToRestUntilTheGameMovesIt) {
    Rigidbody* body = nullptr;
    build([&](Scene& s) {
        floor(s);
        body = &ball(s, "Resting", Vec3(0, 0.6f, 0));
        body->setInterpolate(true);
    });
    // The limit of 300 steps, six seconds, makes a body that never settles fail at the next line
    // instead of looping forever.
    for (int i = 0; i < 300 && !body->isSleeping(); ++i) steps(1);
    ASSERT_TRUE(body->isSleeping());
    const Vec3 rest = body->position();
    EXPECT_NEAR(rest.y, 0.5f, 0.02f);
    for (int frame = 0; frame < 20; ++frame) {
        frames(1);
        // Exact equality on purpose: a sleeping body must not creep by even a rounding error.
        EXPECT_EQ(body->position(), rest) << frame;
        // The drawn position goes through the interpolation, so it gets a small tolerance where
        // the physics position gets none.
        EXPECT_NEAR(glm::distance(body->object().position(), rest), 0.0f, 1e-5f) << frame;
    }
    // Moved by the game: it wakes there and falls again.
    body->object().setPosition(Vec3(3, 2, 0));
    steps(1);
    EXPECT_FALSE(body->isSleeping());
    EXPECT_NEAR(body->position().x, 3.0f, 1e-4f);
    steps(10);
    // Eleven steps after the move it should have dropped about 0.2 units from 2; a body that was
    // moved but not woken would still hang there.
    EXPECT_LT(body->object().position().y, 1.95f);
    EXPECT_NEAR(body->object().position().x, 3.0f, 1e-3f);
}

TEST_F(BodiesTest, TheStepLengthFollowsTheEngineWhenItChangesMidRun) {
    Rigidbody* body = nullptr;
    build([&](Scene& s) { body = &ball(s, "Falling", Vec3(0, 100, 0)); });
    steps(25);
    EXPECT_FLOAT_EQ(physics.lastStepLength(), 0.02f);
    double simulated = 25 * 0.02;
    // Focus: a quarter of the time at a quarter of the step.
    engine.time().setTimeScale(0.25f);
    engine.time().setFixedDeltaTime(0.005f);
    const int before = physics.stepCount();
    // Counted in drawn frames, as the number of steps is the thing being measured: a quarter of a
    // second at 0.005 a step makes 50, give or take one for the time left over in the clock.
    frames(60);
    const int focusSteps = physics.stepCount() - before;
    EXPECT_FLOAT_EQ(physics.lastStepLength(), 0.005f);
    EXPECT_NEAR(focusSteps, 50, 1);  // a quarter of a second of game time
    // Uses the steps that really ran and not the expected 50, so that the speed check below does
    // not depend on how the count was rounded.
    simulated += focusSteps * 0.005;
    // The speed depends only on the total simulated time, whatever the step lengths were: 0.5 +
    // 0.25 seconds give about -7.36. A world that kept the old step length would be far off.
    EXPECT_NEAR(body->velocity().y, -9.81f * simulated, 0.01f);
    engine.time().setTimeScale(1.0f);
    engine.time().setFixedDeltaTime(0.02f);
    steps(5);
    simulated += 5 * 0.02;
    EXPECT_FLOAT_EQ(physics.lastStepLength(), 0.02f);
    EXPECT_NEAR(body->velocity().y, -9.81f * simulated, 0.01f);
}

// The crate passes through three states in the air: solid, switched off, and trigger. These take
// 12 steps, 0.24 seconds, in which it falls only about 0.3 units from 2, so it is solid again well
// before it reaches the floor.
TEST_F(BodiesTest, CollidersRejoinTheirBodyAfterBeingSwitchedOffOrMadeTriggers) {
    Rigidbody* body = nullptr;
    BoxCollider* shape = nullptr;
    build([&](Scene& s) {
        floor(s);
        Object& crate = box(s, "Crate", Vec3(0, 2, 0), Vec3(1));
        shape = crate.getComponent<BoxCollider>();
        body = &crate.addComponent<Rigidbody>();
    });
    steps(5);
    shape->setEnabled(false);
    steps(5);
    shape->setEnabled(true);
    shape->setTrigger(true);
    steps(2);
    shape->setTrigger(false);
    steps(100);
    EXPECT_NEAR(body->object().position().y, 0.5f, 0.05f);  // it rests on the floor again
    const auto hit = physics.raycast(Vec3(-3, 0.5f, 0), Vec3(1, 0, 0), 10.0f);
    ASSERT_TRUE(hit.has_value());
    // The hit must name the body as well as the collider, which shows that the shape was joined to
    // the same body again and not left standing on its own.
    EXPECT_TRUE(hit->rigidbody == body);
}

TEST_F(BodiesTest, TemplateCopiesGetBodiesOfTheirOwn) {
    Object* enemyTemplate = nullptr;
    build([&](Scene& s) {
        enemyTemplate = &s.createTemplate("Enemy");
        // The body is added before its collider here, the reverse of ball(), so copies have to
        // work with that order too.
        enemyTemplate->addComponent<Rigidbody>();
        enemyTemplate->addComponent<CapsuleCollider>(0.4f, 2.0f, 1);
        floor(s);
    });
    // A capsule of height 2 with its centre at 1 stands on the floor from the start, while the
    // second copy begins in the air.
    Object& a = scene().instantiate(*enemyTemplate, Vec3(-2, 1, 0), kQuatIdentity);
    Object& b = scene().instantiate(*enemyTemplate, Vec3(2, 3, 0), kQuatIdentity);
    steps(1);
    a.getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 3));
    steps(10);
    EXPECT_GT(a.position().z, 0.3f);
    // Only the first copy was pushed; if the copies shared a body, this one or the template would
    // have moved along z too.
    EXPECT_FLOAT_EQ(b.position().z, 0.0f);
    EXPECT_FLOAT_EQ(enemyTemplate->position().z, 0.0f);
    const auto all = physics.rigidbodies();
    EXPECT_EQ(all.size(), 2u);  // the template's body is not in the scene
    // The clean-up that destroys every body's root leaves no body behind.
    for (Rigidbody* body : all) scene().destroy(body->object().root());
    // The check comes after a frame has run, which gives the destruction time to take effect.
    frames(1);
    EXPECT_TRUE(physics.rigidbodies().empty());
    // The emptied world must still step without touching the bodies that are gone.
    steps(2);
}

// A kinematic body without a collider (a living gunman's bone) meets nothing, so the world keeps
// it out of the broadphase; it must still hold what hangs on it, keep its joints and hand its
// motion on when it is let go.
TEST_F(BodiesTest, AKinematicBodyWithoutCollidersHoldsWhatHangsOnItAndKeepsItsMotion) {
    Rigidbody* hook = nullptr;
    Rigidbody* lamp = nullptr;
    Rigidbody* bone = nullptr;
    Rigidbody* childBone = nullptr;
    build([&](Scene& s) {
        Object& h = s.createObject("Hook");
        h.setPosition(Vec3(0, 10, 0));
        hook = &h.addComponent<Rigidbody>();
        hook->setKinematic(true);
        lamp = &ball(s, "Lamp", Vec3(0, 9, 0));
        auto& chain = lamp->object().addComponent<Joint>();
        // The lamp hangs one unit below the hook, and this joint is all that holds it there.
        chain.connectedBody = Ref<Rigidbody>(hook);
        chain.kind = JointKind::Fixed;

        Object& b = s.createObject("Bone");
        b.setPosition(Vec3(10, 5, 0));
        bone = &b.addComponent<Rigidbody>();
        bone->setKinematic(true);
        // The child bone is parented to the bone, so moving the bone's object carries it along
        // without a call of its own.
        Object& c = s.createObject("ChildBone", &b);
        c.setLocalPosition(Vec3(0, -1, 0));
        childBone = &c.addComponent<Rigidbody>();
        childBone->setKinematic(true);
        auto& knee = c.addComponent<Joint>();
        knee.connectedBody = Ref<Rigidbody>(bone);
    });
    steps(2);
    EXPECT_TRUE(childBone->object().getComponent<Joint>()->isConnected());
    steps(48);
    // A lamp without its joint would have fallen almost 5 units in these 50 steps.
    EXPECT_NEAR(lamp->object().position().y, 9.0f, 0.05f) << "the lamp fell off its hook";

    // Walked along by the animation at 5 units a second, then let go with its collider on.
    for (int i = 0; i < 10; ++i) {
        // 0.1 units in each step of 0.02 seconds makes the 5 units a second expected below.
        bone->object().setPosition(bone->object().position() + Vec3(0.1f, 0, 0));
        steps(1);
    }
    EXPECT_NEAR(bone->velocity().x, 5.0f, 0.2f);
    EXPECT_NEAR(childBone->velocity().x, 5.0f, 0.2f);
    // The collider goes on in the same moment the body is released, so joining the broadphase and
    // becoming simulated happen together and must not lose the speed.
    bone->object().addComponent<SphereCollider>(0.2f);
    bone->setKinematic(false);
    steps(1);
    // Nobody set a velocity: it was worked out from the movement of the object and has to survive
    // the switch.
    EXPECT_NEAR(bone->velocity().x, 5.0f, 0.2f);
    EXPECT_TRUE(childBone->object().getComponent<Joint>()->isConnected());
}

// A box sliding along the floor stops where its grip says: v^2 / (2 g mu), mu the product of the
// two frictions (the floor's collider counts 0.5).
TEST_F(BodiesTest, ASlidingBodyStopsSoonerTheHarderItGrips) {
    struct Case {
        float friction;
        float mu;  // against the floor
    };
    // The product with the floor's 0.5 gives the second number: 0.5 * 0.5 = 0.25 and 2 * 0.5 = 1.
    for (const Case c : {Case{0.5f, 0.25f}, Case{2.0f, 1.0f}}) {
        SCOPED_TRACE("friction " + std::to_string(c.friction));
        Rigidbody* body = nullptr;
        build([&](Scene& s) {
            floor(s);
            Object& o = s.createObject("Slider");
            o.setPosition(Vec3(-10, 0.25f, 0));
            o.addComponent<BoxCollider>(Vec3(0.5f));
            body = &o.addComponent<Rigidbody>();
            // The box must slide and not tip over, because the formula holds for sliding only.
            body->setConstraints(kFreezeRotation);
            body->setFriction(c.friction);
        });
        EXPECT_FLOAT_EQ(body->friction(), c.friction);
        steps(10);  // settled on the floor
        const float speed = 6.0f;
        const float start = body->object().position().x;
        body->setVelocity(Vec3(speed, 0, 0));
        // Six seconds are enough for both cases: the slower stop takes 6 / (9.81 * 0.25), about
        // 2.4 seconds.
        steps(300);
        // About 7.34 units for the weaker grip and 1.83 for the stronger one. The tolerance is a
        // tenth of the distance, so it fits both.
        const float expected = speed * speed / (2.0f * 9.81f * c.mu);
        EXPECT_NEAR(body->object().position().x - start, expected, expected * 0.1f);
        EXPECT_LT(glm::length(body->velocity()), 0.01f);
    }
}

TEST_F(BodiesTest, BadValuesAreLoggedClampedAndKeepTheWorldFinite) {
    Rigidbody* weightless = nullptr;
    BoxCollider* flat = nullptr;
    CapsuleCollider* capsule = nullptr;
    build([&](Scene& s) {
        floor(s);
        Object& o = s.createObject("Weightless");
        o.setPosition(Vec3(0, 2, 0));
        // A size that is zero on y and negative on z; each axis is logged separately.
        flat = &o.addComponent<BoxCollider>(Vec3(1, 0, -2));
        weightless = &o.addComponent<Rigidbody>();
        weightless->setKinematic(true);
        weightless->setMass(0.0f);
        Object& c = s.createObject("Capsule");
        c.setPosition(Vec3(3, 2, 0));
        // A negative radius and an axis number that does not exist; the axis falls back to 1 while
        // the radius becomes positive.
        capsule = &c.addComponent<CapsuleCollider>(-1.0f, 2.0f, 7);
        c.addComponent<Rigidbody>().setMass(std::numeric_limits<float>::quiet_NaN());
    });
    EXPECT_TRUE(logged("size y 0"));
    EXPECT_TRUE(logged("size z -2"));
    EXPECT_TRUE(logged("mass 0"));
    EXPECT_TRUE(logged("the axis 7"));
    EXPECT_GT(flat->size().y, 0.0f);
    EXPECT_GT(capsule->radius(), 0.0f);
    EXPECT_EQ(capsule->axis(), 1);
    EXPECT_GE(weightless->mass(), Rigidbody::kMinimumMass);
    weightless->setKinematic(false);  // a body of no mass set to simulated
    weightless->setVelocity(Vec3(std::numeric_limits<float>::infinity(), 0, 0));
    EXPECT_TRUE(logged("velocity that is not a number"));
    // A good value first and a bad one after it, which shows that a refused value leaves the last
    // good one in place.
    weightless->setRestDelay(0.5f);
    weightless->setRestDelay(-1.0f);
    EXPECT_TRUE(logged("rest delay -1"));
    EXPECT_FLOAT_EQ(weightless->restDelay(), 0.5f);
    weightless->setFriction(-0.5f);
    weightless->setFriction(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(logged("friction -0.5"));
    EXPECT_TRUE(logged("friction nan"));
    // No accepted value was set before, so after two refused ones this is still the default.
    EXPECT_FLOAT_EQ(weightless->friction(), 0.5f);
    // This comes after the body was set to simulated, so the bad size has to be caught on a later
    // change as well and not only at creation.
    flat->setSize(Vec3(std::numeric_limits<float>::quiet_NaN(), 1, 1));
    steps(100);
    for (Rigidbody* body : physics.rigidbodies()) {
        const Vec3 p = body->object().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << body->object().name();
        // A body below this height would have sunk through the floor, for example because its
        // shape had lost its volume.
        EXPECT_GT(p.y, -0.5f) << body->object().name();
    }
    const Bounds bounds = flat->bounds();
    EXPECT_GT(bounds.size().y, 0.0f);
}

TEST_F(BodiesTest, BoundsFollowTheShapeAndTheTransform) {
    BoxCollider* head = nullptr;
    CapsuleCollider* body = nullptr;
    build([&](Scene& s) {
        Object& o = s.createObject("Head");
        o.setPosition(Vec3(1, 2, 0));
        o.setEulerAngles(Vec3(0, 0, 90));
        // Turned by 90 degrees about z, the offset (0, 1, 0) becomes (-1, 0, 0), so the centre
        // moves from (1, 2, 0) to (0, 2, 0). The sides 2 and 1 change places in the bounds.
        head = &o.addComponent<BoxCollider>(Vec3(2, 1, 1), Vec3(0, 1, 0));
        Object& c = s.createObject("Body");
        c.setLocalScale(Vec3(2));
        // Axis 0 lays the capsule along x. The object's scale of 2 doubles both measures: the
        // length becomes 4 and the radius 0.5, so the height is 1.
        body = &c.addComponent<CapsuleCollider>(0.25f, 2.0f, 0);
    });
    const Bounds b = head->bounds();
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center().x, 0.0f, 1e-4f);  // the centre turned with the object
    EXPECT_NEAR(b.center().y, 2.0f, 1e-4f);
    const Bounds c = body->bounds();
    EXPECT_NEAR(c.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(c.size().y, 1.0f, 1e-4f);
    // Just inside the rounded end at x = 2; the point below lies just outside the side at y = 0.5.
    // Both would come out differently if the scale were ignored or the axis wrong.
    EXPECT_TRUE(body->containsPoint(Vec3(1.9f, 0, 0)));
    EXPECT_FALSE(body->containsPoint(Vec3(0, 0.6f, 0)));
}

}  // namespace
}  // namespace physics_test
