// The solver's row step: the same impulses and velocity changes as Bullet's own, to the bit,
// for joint, friction and contact rows, rows held at either limit and rows against a static body.
#include "platform/physics/row_solver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

struct Row {
    btSolverBody a, b;
    btSolverConstraint c;
};

bool sameBits(const btVector3& x, const btVector3& y) { return std::memcmp(x.m_floats, y.m_floats, sizeof(x.m_floats)) == 0; }
bool sameBits(float x, float y) { return std::memcmp(&x, &y, sizeof(float)) == 0; }

class RowSolverTest : public ::testing::Test {
protected:
    btVector3 vector(float spread) {
        std::uniform_real_distribution<float> d(-spread, spread);
        return btVector3(d(random), d(random), d(random));
    }
    float value(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    void fillBody(btSolverBody& body, bool moves) {
        std::memset(static_cast<void*>(&body), 0, sizeof(body));
        body.m_deltaLinearVelocity = vector(3.0f);
        body.m_deltaAngularVelocity = vector(5.0f);
        body.m_invMass = moves ? btVector3(1, 1, 1) * value(0.01f, 2.0f) : btVector3(0, 0, 0);
        // Frozen axes (a gunman's capsule) as well as free ones.
        body.m_linearFactor = btVector3(1, value(0, 1) < 0.3f ? 0.0f : 1.0f, value(0, 1) < 0.3f ? 0.0f : 1.0f);
        body.m_angularFactor = value(0, 1) < 0.3f ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
        body.m_originalBody = moves ? &anyBody : nullptr;
    }

    Row randomRow() {
        Row row;
        fillBody(row.a, true);
        fillBody(row.b, value(0, 1) < 0.7f);
        btSolverConstraint& c = row.c;
        std::memset(static_cast<void*>(&c), 0, sizeof(c));
        c.m_contactNormal1 = vector(1.0f);
        c.m_contactNormal2 = value(0, 1) < 0.5f ? -c.m_contactNormal1 : vector(1.0f);
        c.m_relpos1CrossNormal = vector(0.5f);
        c.m_relpos2CrossNormal = vector(0.5f);
        c.m_angularComponentA = vector(2.0f);
        c.m_angularComponentB = vector(2.0f);
        c.m_appliedImpulse = value(-5.0f, 5.0f);
        c.m_jacDiagABInv = value(0.001f, 10.0f);
        c.m_rhs = value(-10.0f, 10.0f);
        c.m_cfm = value(0, 1) < 0.5f ? 0.0f : value(0.0f, 0.1f);
        // Narrow limits make the rows stop at them often.
        const float reach = value(0, 1) < 0.5f ? value(0.0f, 0.5f) : 1e30f;
        c.m_lowerLimit = value(0, 1) < 0.5f ? 0.0f : -reach;
        c.m_upperLimit = reach;
        return row;
    }

    void expectSame(const Row& bullet, const Row& ours, float bulletResidual, float ourResidual) {
        EXPECT_TRUE(sameBits(bullet.a.m_deltaLinearVelocity, ours.a.m_deltaLinearVelocity));
        EXPECT_TRUE(sameBits(bullet.a.m_deltaAngularVelocity, ours.a.m_deltaAngularVelocity));
        EXPECT_TRUE(sameBits(bullet.b.m_deltaLinearVelocity, ours.b.m_deltaLinearVelocity));
        EXPECT_TRUE(sameBits(bullet.b.m_deltaAngularVelocity, ours.b.m_deltaAngularVelocity));
        EXPECT_TRUE(sameBits(float(bullet.c.m_appliedImpulse), float(ours.c.m_appliedImpulse)));
        EXPECT_TRUE(sameBits(bulletResidual, ourResidual));
    }

    void expectBulletsImpulses(btSingleConstraintRowSolver bullet, btSingleConstraintRowSolver ours);

    std::mt19937 random{25};
    btSequentialImpulseConstraintSolver bulletSolver;
    btSphereShape sphere{0.5f};
    btRigidBody anyBody{btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &sphere)};
};

// Bullet's row step and ours from the same random rows.
void RowSolverTest::expectBulletsImpulses(btSingleConstraintRowSolver bullet, btSingleConstraintRowSolver ours) {
    for (int i = 0; i < 2000; ++i) {
        const Row start = randomRow();
        Row theirs = start, mine = start;
        const float theirResidual = bullet(theirs.a, theirs.b, theirs.c);
        const float ourResidual = ours(mine.a, mine.b, mine.c);
        SCOPED_TRACE(i);
        expectSame(theirs, mine, theirResidual, ourResidual);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(RowSolverTest, BetweenLimitsGivesBulletsImpulsesToTheBit) {
    expectBulletsImpulses(bulletSolver.getScalarConstraintRowSolverGeneric(), platform::solveRowBetweenLimits);
}

TEST_F(RowSolverTest, AboveLowerLimitGivesBulletsImpulsesToTheBit) {
    expectBulletsImpulses(bulletSolver.getScalarConstraintRowSolverLowerLimit(), platform::solveRowAboveLowerLimit);
}

}  // namespace
