// The solver's row step: the same impulses and velocity changes as Bullet's own, to the bit,
// for joint, friction and contact rows, rows held at either limit and rows against a static body;
// and whole steps of a jointed chain falling onto a floor, the same to the bit with Bullet's own
// solver.
#include "platform/physics/row_solver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Runs Bullet's row functions and the platform's side by side on equal input and compares the raw
// bytes of what they write. A Row holds one constraint with copies of its two bodies, so a call
// changes nothing outside it. RowSolverTest makes random rows and hands the same one to both
// functions. ChainWorld builds the same scene around whichever solver it is given, and two of them
// are stepped in turn and compared after each step. Because nothing is compared with a tolerance,
// even a changed order of float operations in the platform's solver can fail a test.
struct Row {
    btSolverBody a, b;
    btSolverConstraint c;
};

// Compares the stored fourth component too, not just x, y and z. Comparing bytes also tells 0 from
// -0, which == would take as equal.
bool sameBits(const btVector3& x, const btVector3& y) { return std::memcmp(x.m_floats, y.m_floats, sizeof(x.m_floats)) == 0; }
bool sameBits(float x, float y) { return std::memcmp(&x, &y, sizeof(float)) == 0; }

class RowSolverTest : public ::testing::Test {
protected:
    // C++ doesn't fix the order in which the three arguments are drawn, so the rows may differ
    // between compilers. That does no harm, since both functions get the same row.
    btVector3 vector(float spread) {
        std::uniform_real_distribution<float> d(-spread, spread);
        return btVector3(d(random), d(random), d(random));
    }
    float value(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    void fillBody(btSolverBody& body, bool moves) {
        // Fields not set below start at zero instead of holding leftover memory, so a row depends
        // on the seed alone. The cast to void* keeps compilers from warning about memset on a
        // class.
        std::memset(static_cast<void*>(&body), 0, sizeof(body));
        body.m_deltaLinearVelocity = vector(3.0f);
        body.m_deltaAngularVelocity = vector(5.0f);
        // Zero inverse mass is how Bullet describes a body that no impulse can move.
        body.m_invMass = moves ? btVector3(1, 1, 1) * value(0.01f, 2.0f) : btVector3(0, 0, 0);
        // Frozen axes (a gunman's capsule) as well as free ones.
        body.m_linearFactor = btVector3(1, value(0, 1) < 0.3f ? 0.0f : 1.0f, value(0, 1) < 0.3f ? 0.0f : 1.0f);
        body.m_angularFactor = value(0, 1) < 0.3f ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
        // Bullet treats a solver body without an original body as fixed and applies no impulse to
        // it. The pointer only has to be non-null for the others, so they can share one body.
        body.m_originalBody = moves ? &anyBody : nullptr;
    }

    Row randomRow() {
        Row row;
        fillBody(row.a, true);
        // The first body can move in all rows; the second is static in about three of ten.
        fillBody(row.b, value(0, 1) < 0.7f);
        btSolverConstraint& c = row.c;
        std::memset(static_cast<void*>(&c), 0, sizeof(c));
        c.m_contactNormal1 = vector(1.0f);
        // Half of the rows have opposite normals, as contacts do; the others have unrelated ones,
        // so a shortcut that assumes the opposite sign would be caught.
        c.m_contactNormal2 = value(0, 1) < 0.5f ? -c.m_contactNormal1 : vector(1.0f);
        c.m_relpos1CrossNormal = vector(0.5f);
        c.m_relpos2CrossNormal = vector(0.5f);
        c.m_angularComponentA = vector(2.0f);
        c.m_angularComponentB = vector(2.0f);
        // May start outside the limits set below. With 4 applied and an upper limit of 0.3, the
        // step has to give a change of -3.7 and leave exactly 0.3.
        c.m_appliedImpulse = value(-5.0f, 5.0f);
        c.m_jacDiagABInv = value(0.001f, 10.0f);
        c.m_rhs = value(-10.0f, 10.0f);
        c.m_cfm = value(0, 1) < 0.5f ? 0.0f : value(0.0f, 0.1f);
        // Narrow limits make the rows stop at them often.
        const float reach = value(0, 1) < 0.5f ? value(0.0f, 0.5f) : 1e30f;
        // Zero is the limit of a row that can only push, such as a contact. The reach is never
        // negative, so the lower limit can't pass the upper one.
        c.m_lowerLimit = value(0, 1) < 0.5f ? 0.0f : -reach;
        c.m_upperLimit = reach;
        return row;
    }

    // Covers what a row step changes: both velocity changes of both bodies, the impulse summed up
    // so far and the returned residual.
    void expectSame(const Row& bullet, const Row& ours, float bulletResidual, float ourResidual) {
        EXPECT_TRUE(sameBits(bullet.a.m_deltaLinearVelocity, ours.a.m_deltaLinearVelocity));
        EXPECT_TRUE(sameBits(bullet.a.m_deltaAngularVelocity, ours.a.m_deltaAngularVelocity));
        EXPECT_TRUE(sameBits(bullet.b.m_deltaLinearVelocity, ours.b.m_deltaLinearVelocity));
        EXPECT_TRUE(sameBits(bullet.b.m_deltaAngularVelocity, ours.b.m_deltaAngularVelocity));
        EXPECT_TRUE(sameBits(float(bullet.c.m_appliedImpulse), float(ours.c.m_appliedImpulse)));
        EXPECT_TRUE(sameBits(bulletResidual, ourResidual));
    }

    void expectBulletsImpulses(btSingleConstraintRowSolver bullet, btSingleConstraintRowSolver ours);

    // The fixed seed gives the same rows on each run of a build, so the row number in a failure
    // can be found again.
    std::mt19937 random{25};
    // Only asked for its row functions; it solves nothing itself.
    btSequentialImpulseConstraintSolver bulletSolver;
    btSphereShape sphere{0.5f};
    // Takes the address of the sphere, so it has to stay declared after it.
    btRigidBody anyBody{btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &sphere)};
};

// Bullet's row step and ours from the same random rows.
void RowSolverTest::expectBulletsImpulses(btSingleConstraintRowSolver bullet, btSingleConstraintRowSolver ours) {
    for (int i = 0; i < 2000; ++i) {
        const Row start = randomRow();
        // The row functions write into their arguments, so each gets its own copy of the start.
        Row theirs = start, mine = start;
        const float theirResidual = bullet(theirs.a, theirs.b, theirs.c);
        const float ourResidual = ours(mine.a, mine.b, mine.c);
        SCOPED_TRACE(i);
        expectSame(theirs, mine, theirResidual, ourResidual);
        // One differing row is enough to look into; going on could print thousands of failures.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(RowSolverTest, BetweenLimitsGivesBulletsImpulsesToTheBit) {
    // The scalar functions are Bullet's plain versions. Its SIMD ones may round differently, so
    // they would be no fixed measure for equal bits.
    expectBulletsImpulses(bulletSolver.getScalarConstraintRowSolverGeneric(), platform::solveRowBetweenLimits);
}

TEST_F(RowSolverTest, AboveLowerLimitGivesBulletsImpulsesToTheBit) {
    // This pair clamps at the lower limit only, so the upper limits of the random rows play no
    // part.
    expectBulletsImpulses(bulletSolver.getScalarConstraintRowSolverLowerLimit(), platform::solveRowAboveLowerLimit);
}

// A limb chain (boxes and capsules, cone and hinge joints as the ragdolls have) dropped tumbling
// onto a floor box, in a world of its own.
struct ChainWorld {
    // The solver is passed in and not owned, so it has to outlive the world.
    explicit ChainWorld(btConstraintSolver& solver)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Zero mass makes the floor static. Its half height of 0.5 and centre at y = -0.5 put its
        // top at y = 0.
        floorBody = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &floor));
        floorBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floorBody->setFriction(1.0f);
        world.addRigidBody(floorBody.get());
        for (int i = 0; i < 6; ++i) {
            btCollisionShape* shape = i % 2 == 0 ? static_cast<btCollisionShape*>(&box) : &capsule;
            btVector3 inertia;
            shape->calculateLocalInertia(2.0f, inertia);
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(2.0f, nullptr, shape, inertia));
            // Each body starts 0.6 higher, 0.1 further along x and 0.3 radians more turned than
            // the one before: the last, i = 5, is at (0.5, 4.5) and turned by 1.5.
            body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 0.3f * float(i)),
                                                btVector3(0.1f * float(i), 1.5f + 0.6f * float(i), 0)));
            body->setFriction(2.0f);
            body->setAngularVelocity(btVector3(0.5f, 2.0f - float(i), 1.0f));
            body->setLinearVelocity(btVector3(6.0f, 0, 0.5f * float(i)));
            world.addRigidBody(body.get());
            // The first body has nothing to hang on to, so six bodies get five joints: hinges at i
            // = 1, 3 and 5, cones at 2 and 4.
            if (!bodies.empty()) {
                btRigidBody& above = *bodies.back();
                const btTransform frameA(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0));
                const btTransform frameB(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0));
                if (i % 2 == 0) {
                    auto cone = std::make_unique<btConeTwistConstraint>(*body, above, frameA, frameB);
                    cone->setLimit(0.6f, 0.6f, 0.4f, 0.9f, 0.3f, 1.0f);
                    joints.push_back(std::move(cone));
                } else {
                    auto hinge = std::make_unique<btHingeConstraint>(*body, above, frameA, frameB);
                    hinge->setLimit(-2.4f, 0.0f, 0.9f, 0.3f, 0.5f);
                    joints.push_back(std::move(hinge));
                }
                // The true turns off collisions between the two joined bodies, which would
                // otherwise push against their own joint.
                world.addConstraint(joints.back().get(), true);
            }
            bodies.push_back(std::move(body));
        }
    }
    ~ChainWorld() {
        // The world holds plain pointers, and the bodies, joints and shapes are declared after it,
        // so they are destroyed before it. They have to be taken out first. Joints go before
        // bodies because removing one also touches the two bodies it links.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(floorBody.get());
    }

    // The world is built from the addresses of the three members above it, so they have to stay
    // declared first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
    btBoxShape floor{btVector3(20, 0.5f, 20)};
    btBoxShape box{btVector3(0.2f, 0.3f, 0.15f)};
    btCapsuleShape capsule{0.12f, 0.36f};
    std::unique_ptr<btRigidBody> floorBody;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

TEST(RowSolverWorldTest, FallingChainMovesAsWithBulletsOwnSolver) {
    btSequentialImpulseConstraintSolver bullets;
    platform::RowSolver ours;
    ChainWorld theirs(bullets), mine(ours);
    for (int step = 0; step < 150; ++step) {
        // With zero substeps allowed, Bullet makes exactly one step of the given length and
        // doesn't interpolate, so both worlds advance alike. The 150 steps make 2.5 seconds.
        theirs.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        mine.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        for (size_t i = 0; i < theirs.bodies.size(); ++i) {
            const btRigidBody& a = *theirs.bodies[i];
            const btRigidBody& b = *mine.bodies[i];
            SCOPED_TRACE(testing::Message() << "step " << step << ", body " << i);
            // Stops at the first difference: from there on the two worlds drift apart, and later
            // failures would say nothing new.
            ASSERT_TRUE(sameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()));
            for (int r = 0; r < 3; ++r)
                ASSERT_TRUE(sameBits(a.getWorldTransform().getBasis()[r], b.getWorldTransform().getBasis()[r]));
            ASSERT_TRUE(sameBits(a.getLinearVelocity(), b.getLinearVelocity()));
            ASSERT_TRUE(sameBits(a.getAngularVelocity(), b.getAngularVelocity()));
        }
    }
    // The chain did fall, land and touch the floor (the contact and friction rows were solved).
    EXPECT_LT(float(mine.bodies[0]->getWorldTransform().getOrigin().y()), 1.0f);
    EXPECT_GT(mine.dispatcher.getNumManifolds(), 0);
}

}  // namespace
