// Trigger enter, stay and exit (also when a collider is disabled or destroyed inside), and
// collision enter with the other collider.
#include "physics_test_support.h"

namespace physics_test {
namespace {

class ContactsTest : public PhysicsTest {
protected:
    // A static trigger volume and a kinematic hit zone that the test moves in and out.
    void buildVolumeAndZone() {
        build([&](Scene& s) {
            volume = &box(s, "Volume", Vec3(0), Vec3(2), 0);
            volume->getComponent<BoxCollider>()->setTrigger(true);
            volumeLog = &volume->addComponent<ContactLog>();
            zone = &s.createObject("Zone");
            zone->setPosition(Vec3(10, 0, 0));
            zone->setLayer(kLayerPlayerHitZones);
            zone->addComponent<Rigidbody>().setKinematic(true);
            zone->addComponent<SphereCollider>(0.25f);
            zoneLog = &zone->addComponent<ContactLog>();
        });
    }
    Object* volume = nullptr;
    Object* zone = nullptr;
    ContactLog* volumeLog = nullptr;
    ContactLog* zoneLog = nullptr;
};

TEST_F(ContactsTest, AKinematicZoneEntersStaysInAndLeavesAStaticTrigger) {
    buildVolumeAndZone();
    steps(2);
    EXPECT_TRUE(volumeLog->events.empty());
    zone->setPosition(Vec3(0.5f, 0, 0));
    steps(1);
    EXPECT_EQ(volumeLog->events, std::vector<std::string>{"enter:Zone"});
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter:Volume"});
    steps(5);
    EXPECT_EQ(volumeLog->count("stay:Zone"), 5);  // every step
    EXPECT_EQ(zoneLog->count("stay:Volume"), 5);
    zone->setPosition(Vec3(10, 0, 0));
    steps(1);
    EXPECT_EQ(volumeLog->events.back(), "exit:Zone");
    EXPECT_EQ(zoneLog->events.back(), "exit:Volume");
    EXPECT_EQ(volumeLog->count("enter:Zone"), 1);
    steps(2);
    EXPECT_EQ(volumeLog->count("exit:Zone"), 1);
}

TEST_F(ContactsTest, ACreepingKinematicZoneEntersAndLeavesOnTheStepItsShapeCrossesTheFace) {
    // Animated parts and the triggers that follow them move a little every step and keep a
    // loose broadphase box: the call-ins must still follow the shape itself, over a path several
    // boxes long. The zone as a solid part of its body, then as a trigger of its own.
    for (const bool zoneIsTrigger : {false, true}) {
        SCOPED_TRACE(zoneIsTrigger ? "trigger zone" : "solid zone");
        buildVolumeAndZone();
        zone->getComponent<SphereCollider>()->setTrigger(zoneIsTrigger);
        zone->setPosition(Vec3(2.0f, 0, 0));  // the face is at x = 1, the zone's radius 0.25
        steps(2);
        int touchedAt = -1;
        for (int i = 1; i <= 60 && touchedAt < 0; ++i) {
            zone->setPosition(Vec3(2.0f - 0.02f * float(i), 0, 0));
            steps(1);
            if (volumeLog->count("enter:Zone") > 0) touchedAt = i;
        }
        EXPECT_EQ(touchedAt, 38);  // centre at 1.24: the first step the sphere is inside the face
        int leftAt = -1;
        for (int i = 1; i <= 60 && leftAt < 0; ++i) {
            zone->setPosition(Vec3(1.24f + 0.02f * float(i), 0, 0));
            steps(1);
            if (volumeLog->count("exit:Zone") > 0) leftAt = i;
        }
        EXPECT_EQ(leftAt, 1);  // centre at 1.26: a centimetre clear of the face
        EXPECT_EQ(volumeLog->count("enter:Zone"), 1);
        EXPECT_EQ(zoneLog->count("exit:Volume"), 1);
    }
}

TEST_F(ContactsTest, EachPartOfACompoundBodyEntersATriggerOnItsOwn) {
    // A kinematic arm of two boxes swept through the volume, lower part first.
    Object* arm = nullptr;
    buildVolumeAndZone();
    arm = &scene().createObject("Arm");
    arm->setPosition(Vec3(0, -3.0f, 0));
    arm->addComponent<Rigidbody>().setKinematic(true);
    box(scene(), "Upper", Vec3(0), Vec3(0.4f), 0, arm).setLocalPosition(Vec3(0, -0.5f, 0));
    box(scene(), "Lower", Vec3(0), Vec3(0.4f), 0, arm).setLocalPosition(Vec3(0, -1.5f, 0));
    steps(2);
    EXPECT_TRUE(volumeLog->events.empty());
    arm->setPosition(Vec3(0, 1.0f, 0));  // both parts inside: the lower at y = -0.5, the upper at 0.5
    steps(1);
    EXPECT_EQ(volumeLog->count("enter:Lower"), 1);
    EXPECT_EQ(volumeLog->count("enter:Upper"), 1);
    arm->setPosition(Vec3(0, 2.3f, 0));  // the upper part at 1.8, clear; the lower one at 0.8, in
    steps(1);
    EXPECT_EQ(volumeLog->count("exit:Upper"), 1);
    EXPECT_EQ(volumeLog->count("exit:Lower"), 0);
    EXPECT_EQ(volumeLog->events.back(), "exit:Upper");
    arm->setPosition(Vec3(0, 3.5f, 0));
    steps(1);
    EXPECT_EQ(volumeLog->count("exit:Lower"), 1);
    EXPECT_EQ(volumeLog->count("enter:Lower"), 1);
}

TEST_F(ContactsTest, DisablingOrDeactivatingAColliderInsideATriggerExitsIt) {
    buildVolumeAndZone();
    zone->setPosition(Vec3(0));
    steps(2);
    ASSERT_EQ(volumeLog->count("enter:Zone"), 1);
    zone->getComponent<SphereCollider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(volumeLog->events.back(), "exit:Zone");
    steps(2);
    EXPECT_EQ(volumeLog->count("exit:Zone"), 1);
    zone->getComponent<SphereCollider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(volumeLog->count("enter:Zone"), 2);
    zone->setActive(false);
    steps(1);
    EXPECT_EQ(volumeLog->count("exit:Zone"), 2);
}

TEST_F(ContactsTest, DestroyingAColliderInsideATriggerExitsIt) {
    buildVolumeAndZone();
    zone->setPosition(Vec3(0));
    steps(2);
    ASSERT_EQ(volumeLog->count("enter:Zone"), 1);
    scene().destroy(*zone);
    frames(1);  // removed at the end of this frame
    EXPECT_EQ(volumeLog->count("exit:Zone"), 1);
    steps(3);
    EXPECT_EQ(volumeLog->count("exit:Zone"), 1);
    EXPECT_EQ(volumeLog->events.back(), "exit:Zone");

    // A collider component destroyed on its own: both sides hear it.
    Object* other = nullptr;
    ContactLog* otherLog = nullptr;
    Object& ball = scene().createObject("Ball");
    ball.addComponent<SphereCollider>(0.3f);
    other = &ball;
    otherLog = &ball.addComponent<ContactLog>();
    steps(2);
    ASSERT_EQ(volumeLog->count("enter:Ball"), 1);
    scene().destroy(*other->getComponent<SphereCollider>());
    frames(1);
    EXPECT_EQ(volumeLog->count("exit:Ball"), 1);
    EXPECT_EQ(otherLog->count("exit:Volume"), 1);
}

TEST_F(ContactsTest, AFeetTriggerOnASimulatedBodyStaysOnTheGroundWhileItRests) {
    ContactLog* bodyLog = nullptr;
    build([&](Scene& s) {
        setLayerName(kLayerEnvironment, "Environment");
        floor(s, kLayerEnvironment);
        Object& player = s.createObject("Player");
        player.setLayer(kLayerPlayerBody);
        player.setPosition(Vec3(0, 1.0f, 0));
        Rigidbody& rb = player.addComponent<Rigidbody>();
        rb.setConstraints(kFreezeRotation);
        player.addComponent<CapsuleCollider>(0.3f, 2.0f, 1);
        bodyLog = &player.addComponent<ContactLog>();
        Object& feet = s.createObject("Feet", &player);
        feet.setLocalPosition(Vec3(0, -1.0f, 0));
        feet.addComponent<SphereCollider>(0.2f).setTrigger(true);
    });
    steps(120);                                   // falls a hair, lands and sleeps
    EXPECT_EQ(bodyLog->count("enter:Floor"), 1);  // the body's own object hears its part's trigger
    EXPECT_EQ(bodyLog->count("collide:Floor"), 1);
    const int stays = bodyLog->count("stay:Floor");
    steps(10);
    EXPECT_EQ(bodyLog->count("stay:Floor"), stays + 10);
    EXPECT_EQ(bodyLog->count("exit:Floor"), 0);
    // The trigger does not meet its own body's capsule.
    EXPECT_EQ(bodyLog->count("enter:Player"), 0);
}

TEST_F(ContactsTest, ACollisionEnterNamesTheOtherColliderOnBothSides) {
    ContactLog* ballLog = nullptr;
    ContactLog* floorLog = nullptr;
    build([&](Scene& s) {
        floorLog = &floor(s, kLayerLevel).addComponent<ContactLog>();
        Object& ball = s.createObject("Ball");
        ball.setPosition(Vec3(0, 2, 0));
        ball.addComponent<Rigidbody>().setMass(2.0f);
        ball.addComponent<SphereCollider>(0.5f);
        ballLog = &ball.addComponent<ContactLog>();
    });
    steps(100);
    ASSERT_EQ(ballLog->count("collide:Floor"), 1);
    ASSERT_EQ(floorLog->count("collide:Ball"), 1);
    const Collision& onBall = ballLog->collisions.front();
    EXPECT_EQ(onBall.other->object().name(), "Floor");
    EXPECT_EQ(onBall.self->object().name(), "Ball");
    EXPECT_EQ(onBall.otherRigidbody, nullptr);
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(onBall.contacts.front().point.y, 0.0f, 0.05f);
    EXPECT_GT(onBall.relativeVelocity.y, 4.0f);  // the floor's velocity minus the falling ball's
    const Collision& onFloor = floorLog->collisions.front();
    EXPECT_EQ(onFloor.other->object().name(), "Ball");
    ASSERT_NE(onFloor.otherRigidbody, nullptr);
    EXPECT_NEAR(onFloor.normal.y, -1.0f, 1e-3f);
    EXPECT_LT(onFloor.relativeVelocity.y, -4.0f);
}

TEST_F(ContactsTest, LayersSwitchedOffInTheMatrixNeverMeet) {
    physics.setLayersCollide(kLayerEnemyParts, kLayerLevel, false);
    EXPECT_FALSE(physics.layersCollide(kLayerLevel, kLayerEnemyParts));
    EXPECT_TRUE(physics.layersCollide(kLayerLevel, kLayerEnemyBody));
    Object* part = nullptr;
    Object* body = nullptr;
    build([&](Scene& s) {
        floor(s, kLayerLevel);
        part = &box(s, "Part", Vec3(-2, 1, 0), Vec3(0.5f), kLayerEnemyParts);
        part->addComponent<Rigidbody>();
        body = &box(s, "Body", Vec3(2, 1, 0), Vec3(0.5f), kLayerEnemyBody);
        body->addComponent<Rigidbody>();
        // A compound: an enemy part below an enemy body falls through, the body rests.
        Object& mixed = s.createObject("Mixed");
        mixed.setPosition(Vec3(6, 3, 0));
        mixed.setLayer(kLayerEnemyBody);
        mixed.addComponent<Rigidbody>();
        mixed.addComponent<BoxCollider>(Vec3(0.5f));
        box(s, "Dangling", Vec3(0), Vec3(0.5f), kLayerEnemyParts, &mixed).setLocalPosition(Vec3(0, -1.0f, 0));
    });
    steps(60);
    EXPECT_LT(part->position().y, -1.0f);
    EXPECT_NEAR(body->position().y, 0.25f, 0.05f);
    EXPECT_NEAR(scene().find("Mixed")->position().y, 0.25f, 0.05f);
}

}  // namespace
}  // namespace physics_test
