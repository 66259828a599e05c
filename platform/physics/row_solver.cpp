#include "platform/physics/row_solver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

#if defined(__SSE2__)

inline __m128 lanes(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// v += change on x, y and z; the fourth lane is left as it was, as Bullet's scalar vectors do.
inline void addTo(btVector3& v, __m128 change) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 old = lanes(v);
    const __m128 sum = _mm_add_ps(old, change);
    _mm_storeu_ps(v.m_floats, _mm_or_ps(_mm_and_ps(xyz, sum), _mm_andnot_ps(xyz, old)));
}

// The row's velocity along its normal on either body: Bullet's four dot products, worked out side
// by side. The products are laid across (one lane per product, x, y and z in a vector each) and
// summed lane by lane as (x + y) + z, each product's own sum in Bullet's order; each body's two
// then add as Bullet adds them.
inline void velocitiesAlong(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& c, float& alongA,
                            float& alongB) {
    const __m128 linearA = _mm_mul_ps(lanes(c.m_contactNormal1), lanes(bodyA.m_deltaLinearVelocity));
    const __m128 angularA = _mm_mul_ps(lanes(c.m_relpos1CrossNormal), lanes(bodyA.m_deltaAngularVelocity));
    const __m128 linearB = _mm_mul_ps(lanes(c.m_contactNormal2), lanes(bodyB.m_deltaLinearVelocity));
    const __m128 angularB = _mm_mul_ps(lanes(c.m_relpos2CrossNormal), lanes(bodyB.m_deltaAngularVelocity));
    const __m128 lowA = _mm_unpacklo_ps(linearA, angularA);   // x x y y of body A's two products
    const __m128 lowB = _mm_unpacklo_ps(linearB, angularB);   // and of body B's
    const __m128 highA = _mm_unpackhi_ps(linearA, angularA);  // z z (and the unused fourth lanes)
    const __m128 highB = _mm_unpackhi_ps(linearB, angularB);
    const __m128 x = _mm_movelh_ps(lowA, lowB);
    const __m128 y = _mm_movehl_ps(lowB, lowA);
    const __m128 z = _mm_movelh_ps(highA, highB);
    alignas(16) float sums[4];
    _mm_store_ps(sums, _mm_add_ps(_mm_add_ps(x, y), z));
    alongA = sums[0] + sums[1];
    alongB = sums[2] + sums[3];
}

// btSolverBody::internalApplyImpulse(normal * invMass, angular, impulse).
inline void applyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    if (body.m_originalBody == nullptr) return;
    const __m128 magnitude = _mm_set1_ps(impulse);
    const __m128 linear =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(lanes(normal), lanes(body.m_invMass)), magnitude), lanes(body.m_linearFactor));
    addTo(body.m_deltaLinearVelocity, linear);
    addTo(body.m_deltaAngularVelocity, _mm_mul_ps(lanes(angular), _mm_mul_ps(magnitude, lanes(body.m_angularFactor))));
}

#else

inline void velocitiesAlong(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& c, float& alongA,
                            float& alongB) {
    alongA = c.m_contactNormal1.dot(bodyA.m_deltaLinearVelocity) + c.m_relpos1CrossNormal.dot(bodyA.m_deltaAngularVelocity);
    alongB = c.m_contactNormal2.dot(bodyB.m_deltaLinearVelocity) + c.m_relpos2CrossNormal.dot(bodyB.m_deltaAngularVelocity);
}

inline void applyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    body.internalApplyImpulse(normal * body.internalGetInvMass(), angular, impulse);
}

#endif

// The impulse the row still asks for, before its limits.
inline btScalar wantedImpulse(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& c) {
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    float alongA = 0.0f, alongB = 0.0f;
    velocitiesAlong(bodyA, bodyB, c, alongA, alongB);
    delta -= alongA * c.m_jacDiagABInv;
    delta -= alongB * c.m_jacDiagABInv;
    return delta;
}

inline btScalar apply(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c, btScalar delta) {
    applyImpulse(bodyA, c.m_contactNormal1, c.m_angularComponentA, delta);
    applyImpulse(bodyB, c.m_contactNormal2, c.m_angularComponentB, delta);
    // Bullet's residual, worked out in double as it does.
    return btScalar(delta * (1. / c.m_jacDiagABInv));
}

// Bullet's two clamps: to both limits, or to the lower one alone (contacts, which only push).
template <bool kClampAbove>
[[gnu::always_inline]] inline btScalar solveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    btScalar delta = wantedImpulse(bodyA, bodyB, c);
    const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kClampAbove && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return apply(bodyA, bodyB, c, delta);
}

}  // namespace

btScalar solveRowBetweenLimits(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    return solveRow<true>(bodyA, bodyB, c);
}

btScalar solveRowAboveLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    return solveRow<false>(bodyA, bodyB, c);
}

namespace {

// Whether a group's iterations are Bullet's plain ones: rows in order (not shuffled, contacts and
// friction not interleaved), no rolling friction, and only the joints the physics service makes,
// whose old-style steps do nothing (Bullet calls them in every iteration: the hinge's and the
// six-axis joint's are Bullet's empty default, the cone's works only when switched to it, which
// the service never does).
bool plainIterations(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                     int rollingFrictionRows) {
    if ((info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) != 0) return false;
    if (rollingFrictionRows != 0) return false;
    for (int i = 0; i < numConstraints; ++i) {
        const btTypedConstraint& c = *constraints[i];
        if (!c.isEnabled()) continue;
        switch (c.getConstraintType()) {
            case CONETWIST_CONSTRAINT_TYPE:
            case HINGE_CONSTRAINT_TYPE:
            case D6_SPRING_2_CONSTRAINT_TYPE: break;
            default: return false;
        }
    }
    return true;
}

// Bullet's btMax(a, b): a when a > b, else b.
inline void keepLargest(btScalar& largest, btScalar residual) {
    const btScalar squared = residual * residual;
    largest = largest > squared ? largest : squared;
}

}  // namespace

btScalar RowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                                 int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                 const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    setConstraintRowSolverGeneric(solveRowBetweenLimits);
    setConstraintRowSolverLowerLimit(solveRowAboveLowerLimit);
    plainGroup_ = plainIterations(constraints, numConstraints, info, m_tmpSolverContactRollingFrictionConstraintPool.size());
    return result;
}

// Bullet's iteration, row for row: the joint rows (each for as many iterations as it asks), then,
// within the group's iteration count, every contact row and every friction row, the friction's
// limits set from its contact's impulse; the largest squared residual is returned. The first
// iteration is left to Bullet: it also calls the joints' old-style steps, and makes a solver body
// for any joint body that has none yet, so the later ones only have rows to solve (the old-style
// steps do nothing, see plainIterations). Called straight, the row steps cost no call through
// Bullet's function pointers.
btScalar RowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                         int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (iteration == 0 || !plainGroup_ || m_tmpSolverBodyPool.size() == 0) {
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                         constraints, numConstraints, info, debugDrawer);
    }
    btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
    btScalar largest = 0;
    const int jointRows = m_tmpSolverNonContactConstraintPool.size();
    for (int j = 0; j < jointRows; ++j) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        if (iteration < row.m_overrideNumSolverIterations) {
            keepLargest(largest, solveRow<true>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
        }
    }
    if (iteration >= info.m_numIterations) return largest;
    const int contactRows = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contactRows; ++j) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        keepLargest(largest, solveRow<false>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
    }
    const int frictionRows = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictionRows; ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar total = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (total > btScalar(0)) {
            row.m_lowerLimit = -(row.m_friction * total);
            row.m_upperLimit = row.m_friction * total;
            keepLargest(largest, solveRow<true>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
        }
    }
    return largest;
}

}  // namespace platform
