// The humanoid ragdoll: built on a skeleton of bone objects, animated while kinematic, and as a
// simulated body it falls from standing height, stays in the level and comes to rest.
#include "physics_test_support.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/joint.h"
#include "platform/physics/ragdoll.h"
#include "tests/support/humanoid_skeleton.h"

namespace physics_test {
namespace {

using Skeleton = test_support::HumanoidSkeleton;

Skeleton makeSkeleton(Scene& s, const Vec3& at, int layer) {
    return test_support::makeHumanoidSkeleton(s, "Gunman", at, 0, layer);
}

class RagdollTest : public PhysicsTest {
protected:
    // A room: floor, walls left and right, and a back and a front wall.
    void buildLevel(Scene& s) {
        floor(s, kLayerLevel);
        box(s, "LeftWall", Vec3(-4, 2, 0), Vec3(1, 4, 10), kLayerLevel);
        box(s, "RightWall", Vec3(4, 2, 0), Vec3(1, 4, 10), kLayerLevel);
        box(s, "BackWall", Vec3(0, 2, 4), Vec3(10, 4, 1), kLayerLevel);
        box(s, "FrontWall", Vec3(0, 2, -4), Vec3(10, 4, 1), kLayerLevel);
    }
};

TEST_F(RagdollTest, TheBuilderGivesElevenBodiesWithJointsAndColliders) {
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        Skeleton k = makeSkeleton(s, Vec3(0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones, RagdollOptions{60.0f});
    });
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_EQ(ragdoll->parts.size(), kHumanoidPartCount);
    EXPECT_NEAR(ragdoll->totalMass(), 60.0f, 0.01f);
    EXPECT_TRUE(ragdoll->isKinematic());
    int joints = 0;
    for (const auto& part : ragdoll->parts) {
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->isKinematic());
        EXPECT_NE(part->object().getComponent<Collider>(), nullptr);
        joints += part->object().getComponent<Joint>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(joints, 10);  // every part but the hips hangs on its parent
    steps(2);
    for (const auto& part : ragdoll->parts) {
        if (Joint* j = part->object().getComponent<Joint>()) {
            EXPECT_TRUE(j->isConnected());
        }
    }
    ragdoll->setPartMass(size_t(RagdollPart::Head), 5.0f);
    EXPECT_FLOAT_EQ(ragdoll->part(RagdollPart::Head)->mass(), 5.0f);
    // Hit tests see the body parts where the bones stand.
    const auto hit = physics.raycast(Vec3(-3, 1.85f, 0), Vec3(1, 0, 0), 10.0f, layerBit(kLayerEnemyParts));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Head");
}

TEST_F(RagdollTest, KinematicPartsFollowTheAnimatedBones) {
    Skeleton k;
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        k = makeSkeleton(s, Vec3(0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
    });
    steps(5);
    k.bones.leftUpperArm->setLocalEulerAngles(Vec3(0, 0, -90));  // the arm rises sideways
    steps(1);
    const Vec3 hand = k.bones.leftLowerArm->position();
    EXPECT_NEAR(hand.y, k.bones.leftUpperArm->position().y, 1e-3f);
    EXPECT_NEAR(ragdoll->part(RagdollPart::LeftLowerArm)->position().x, hand.x, 1e-4f);
    // Nothing fell while kinematic.
    EXPECT_NEAR(k.bones.hips->position().y, 1.0f, 1e-5f);
}

TEST_F(RagdollTest, DroppedFromStandingItRestsOnTheFloorWithinThreeSecondsInsideTheLevel) {
    physics.setLayersCollide(kLayerEnemyParts, kLayerEnemyParts, true);
    Skeleton k;
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        k = makeSkeleton(s, Vec3(0, 0.05f, 0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
    });
    steps(3);
    ragdoll->setKinematic(false);
    ragdoll->part(RagdollPart::Chest)->addImpulse(Vec3(0, 0, 1.5f), ImpulseMode::VelocityChange);
    frames(180);  // three seconds

    auto inside = [&](const Vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && p.y > -0.02f && p.y < 1.0f &&
               std::fabs(p.x) < 3.5f && std::fabs(p.z) < 3.5f;
    };
    std::vector<Vec3> rest;
    for (const auto& part : ragdoll->parts) {
        const Vec3 p = part->object().position();
        EXPECT_TRUE(inside(p)) << part->object().name() << " at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LT(glm::length(part->velocity()), 0.1f) << part->object().name();
        rest.push_back(p);
    }
    // At rest: another second moves nothing by more than a few millimetres (no jitter).
    frames(60);
    for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const Vec3 p = ragdoll->parts[i]->object().position();
        EXPECT_LT(glm::length(p - rest[i]), 0.005f) << ragdoll->parts[i]->object().name();
        EXPECT_TRUE(ragdoll->parts[i]->isSleeping()) << ragdoll->parts[i]->object().name();
    }
    // Every part lies on the floor, below its standing height.
    EXPECT_LT(k.bones.head->position().y, 0.6f);
}

TEST_F(RagdollTest, AKillShotsPushOnOneLimbNeitherTunnelsNorExplodes) {
    physics.setLayersCollide(kLayerEnemyParts, kLayerEnemyParts, true);
    Skeleton k;
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        k = makeSkeleton(s, Vec3(0, 0.05f, 0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
        ragdoll->setMass(5.0f);
    });
    steps(2);
    ragdoll->setKinematic(false);
    // The strongest push a shot gives, on a lower leg, down and sideways into the floor.
    ragdoll->part(RagdollPart::LeftLowerLeg)->addImpulse(glm::normalize(Vec3(1, -1, 0.3f)) * 350.0f);
    frames(180);
    for (const auto& part : ragdoll->parts) {
        const Vec3 p = part->object().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << part->object().name();
        EXPECT_GT(p.y, -0.05f) << part->object().name();
        EXPECT_LT(std::fabs(p.x), 3.5f) << part->object().name();
        EXPECT_LT(std::fabs(p.z), 3.5f) << part->object().name();
    }
}

TEST_F(RagdollTest, ALetGoRagdollStillFallsAtTheSpeedOfGravity) {
    Skeleton k;
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        k = makeSkeleton(s, Vec3(0, 1.0f, 0), kLayerEnemyParts);  // feet a unit above the floor
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
    });
    steps(3);
    const float startY = k.bones.hips->position().y;
    ragdoll->setKinematic(false);
    // Damping must not slow the fall: the hips drop 0.8 units in the time free fall takes.
    const float drop = 0.8f;
    const float freeFall = std::sqrt(2.0f * drop / 9.81f);
    int frameCount = 0;
    while (k.bones.hips->position().y > startY - drop && frameCount < 120) {
        frames(1);
        ++frameCount;
    }
    const float fallTime = float(frameCount) / 60.0f;
    EXPECT_NEAR(fallTime, freeFall, 0.1f * freeFall);
}

// A dead body let go with a push: how it is pushed, and how fast its parts may ever move (faster
// is an explosion).
struct FallCase {
    const char* name;
    RagdollPart part;
    Vec3 push;
    ImpulseMode mode;
    float massPerPart;  // 0: the builder's shares of its default mass
    float speedLimit;
};

class RagdollSettlesTest : public RagdollTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(RagdollSettlesTest, ComesToRestInsideTheLevelWellWithinThreeSeconds) {
    const FallCase& c = GetParam();
    physics.setLayersCollide(kLayerEnemyParts, kLayerEnemyParts, true);
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        Skeleton k = makeSkeleton(s, Vec3(0, 0.05f, 0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
        if (c.massPerPart > 0.0f) ragdoll->setMass(c.massPerPart);
    });
    steps(3);
    ragdoll->setKinematic(false);
    if (glm::length(c.push) > 0.0f) ragdoll->part(c.part)->addImpulse(c.push, c.mode);

    // The worst seen over the whole fall: the fastest part, the lowest and the farthest out.
    float fastest = 0.0f, lowest = 1e9f, farthest = 0.0f;
    bool finite = true;
    auto watch = [&](int frameCount) {
        for (int f = 0; f < frameCount; ++f) {
            frames(1);
            for (const auto& part : ragdoll->parts) {
                const Vec3 p = part->object().position();
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                lowest = std::min(lowest, p.y);
                farthest = std::max({farthest, std::fabs(p.x), std::fabs(p.z)});
                fastest = std::max(fastest, glm::length(part->velocity()));
            }
        }
    };
    watch(150);  // two and a half seconds: every part asleep or all but still
    for (const auto& part : ragdoll->parts) {
        EXPECT_TRUE(part->isSleeping() || glm::length(part->velocity()) < 0.15f)
            << part->object().name() << " still moves at " << glm::length(part->velocity());
    }
    watch(60);  // a second later the whole body sleeps: nothing creeps on for good
    for (const auto& part : ragdoll->parts) {
        EXPECT_TRUE(part->isSleeping()) << part->object().name() << " moves at " << glm::length(part->velocity());
        EXPECT_GT(part->object().position().y, -0.02f) << part->object().name();
    }
    EXPECT_TRUE(finite);
    // A joint's pivot may sink a few centimetres into the floor or a wall at the impact, no more.
    EXPECT_GT(lowest, -0.1f) << "a part went through the floor";
    EXPECT_LT(farthest, 3.6f) << "a part went through a wall";
    EXPECT_LT(fastest, c.speedLimit);
}

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

// The shot's push is the game's strongest, on the game's parts of 5 mass each.
INSTANTIATE_TEST_SUITE_P(
    Pushes, RagdollSettlesTest,
    ::testing::Values(FallCase{"None", RagdollPart::Chest, Vec3(0), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"ChestForward", RagdollPart::Chest, Vec3(0, 0, 1.0f), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"ChestForwardHard", RagdollPart::Chest, Vec3(0, 0, 1.5f), ImpulseMode::VelocityChange, 0.0f,
                               10.0f},
                      FallCase{"ChestBack", RagdollPart::Chest, Vec3(0, 0, -1.0f), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"ChestRight", RagdollPart::Chest, Vec3(1.0f, 0, 0), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"ChestLeft", RagdollPart::Chest, Vec3(-1.0f, 0, 0), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"ChestDown", RagdollPart::Chest, Vec3(0, -1.0f, 0), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"HeadBack", RagdollPart::Head, Vec3(0, 0, 2.0f), ImpulseMode::VelocityChange, 0.0f, 10.0f},
                      FallCase{"KillShotOnTheChest", RagdollPart::Chest, Vec3(350.0f, 0, 0), ImpulseMode::Impulse, 5.0f, 70.0f},
                      FallCase{"KillShotOnALowerLeg", RagdollPart::LeftLowerLeg, glm::normalize(Vec3(1, -1, 0.3f)) * 350.0f,
                               ImpulseMode::Impulse, 5.0f, 70.0f}),
    [](const ::testing::TestParamInfo<FallCase>& test) { return std::string(test.param.name); });

TEST_F(RagdollTest, ARagdollAnimatedAgainAfterFallingHoldsTogetherWhenItFallsOnceMore) {
    Skeleton k;
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        k = makeSkeleton(s, Vec3(0, 0.05f, 0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
    });
    // How far each jointed part stands from its parent in the bind pose.
    std::vector<float> bindDistances;
    for (const auto& part : ragdoll->parts) {
        const Joint* joint = part->object().getComponent<Joint>();
        bindDistances.push_back(
            joint != nullptr ? glm::distance(part->object().position(), joint->connectedBody->object().position()) : 0.0f);
    }
    auto expectJoined = [&](const char* when) {
        for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
            const Object& o = ragdoll->parts[i]->object();
            const Joint* joint = o.getComponent<Joint>();
            if (joint == nullptr) continue;
            EXPECT_TRUE(joint->isConnected()) << when << ": " << o.name();
            const float d = glm::distance(o.position(), joint->connectedBody->object().position());
            EXPECT_NEAR(d, bindDistances[i], 0.03f) << when << ": " << o.name();
        }
    };
    steps(2);
    ragdoll->setKinematic(false);
    frames(90);
    expectJoined("fallen");
    // Picked up by the animation again: the bones are put back in the standing pose.
    ragdoll->setKinematic(true);
    k.root->setPosition(Vec3(0, 0.05f, 0));
    for (Object* bone :
         {k.bones.hips, k.bones.chest, k.bones.head, k.bones.leftUpperArm, k.bones.leftLowerArm, k.bones.rightUpperArm,
          k.bones.rightLowerArm, k.bones.leftUpperLeg, k.bones.leftLowerLeg, k.bones.rightUpperLeg, k.bones.rightLowerLeg}) {
        bone->setLocalRotation(kQuatIdentity);
    }
    k.bones.hips->setLocalPosition(Vec3(0, 1.0f, 0));
    steps(5);
    expectJoined("animated");
    EXPECT_NEAR(k.bones.hips->position().y, 1.05f, 1e-4f);
    ragdoll->setKinematic(false);
    ragdoll->part(RagdollPart::Chest)->addImpulse(Vec3(0, 0, 1.5f), ImpulseMode::VelocityChange);
    frames(90);
    expectJoined("fallen again");
    EXPECT_LT(k.bones.head->position().y, 0.6f);
}

// A gunman's bones carry no colliders while he lives; they switch on when he falls. The joints
// connected on the bare bodies must hold at the bodies' new centres of mass.
TEST_F(RagdollTest, APartWhoseColliderSwitchesOnWhenItFallsStaysOnItsJoint) {
    Ragdoll* ragdoll = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        Skeleton k = makeSkeleton(s, Vec3(0, 0.05f, 0), kLayerEnemyParts);
        ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones);
        for (const auto& part : ragdoll->parts) part->object().getComponent<Collider>()->setEnabled(false);
    });
    steps(3);
    std::vector<float> bindDistances;
    for (const auto& part : ragdoll->parts) {
        const Joint* joint = part->object().getComponent<Joint>();
        bindDistances.push_back(
            joint != nullptr ? glm::distance(part->object().position(), joint->connectedBody->object().position()) : 0.0f);
    }
    for (const auto& part : ragdoll->parts) part->object().getComponent<Collider>()->setEnabled(true);
    ragdoll->setKinematic(false);
    ragdoll->part(RagdollPart::Chest)->addImpulse(Vec3(0, 0, 1.0f), ImpulseMode::VelocityChange);
    frames(90);
    EXPECT_LT(ragdoll->part(RagdollPart::Head)->object().position().y, 0.6f);
    for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const Object& o = ragdoll->parts[i]->object();
        const Joint* joint = o.getComponent<Joint>();
        if (joint == nullptr) continue;
        EXPECT_TRUE(joint->isConnected()) << o.name();
        EXPECT_NEAR(glm::distance(o.position(), joint->connectedBody->object().position()), bindDistances[i], 0.03f) << o.name();
    }
}

TEST_F(RagdollTest, ACopiedRagdollIsIndependentOfItsTemplate) {
    Object* source = nullptr;
    build([&](Scene& s) {
        buildLevel(s);
        Skeleton k = makeSkeleton(s, Vec3(0), kLayerEnemyParts);
        RagdollBuilder::buildHumanoid(*k.root, k.bones);
        source = k.root;
    });
    Object& copy = scene().instantiate(*source, Vec3(2, 0, 0), kQuatIdentity);
    Ragdoll* copied = copy.getComponent<Ragdoll>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->parts.size(), kHumanoidPartCount);
    EXPECT_TRUE(copied->part(RagdollPart::Head)->object().isChildOf(copy));
    steps(2);
    copied->setKinematic(false);
    steps(50);
    EXPECT_LT(copied->part(RagdollPart::Head)->object().position().y, 1.0f);
    EXPECT_NEAR(source->getComponent<Ragdoll>()->part(RagdollPart::Head)->object().position().y, 1.65f, 1e-4f);
}

TEST_F(RagdollTest, AMissingBoneIsLoggedAndBuildsNothing) {
    build([&](Scene& s) {
        Skeleton k = makeSkeleton(s, Vec3(0), kLayerEnemyParts);
        k.bones.head = nullptr;
        EXPECT_EQ(RagdollBuilder::buildHumanoid(*k.root, k.bones), nullptr);
    });
    EXPECT_TRUE(logged("lacks bone"));
    EXPECT_TRUE(physics.rigidbodies().empty());
}

}  // namespace
}  // namespace physics_test
