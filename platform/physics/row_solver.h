#pragma once
// The sequential-impulse solver's inner step, one constraint row against its two bodies, as
// Bullet computes it, with the vector work done four lanes at a time. Bullet as Debian builds it
// has no SSE, and its scalar row step was the largest single cost of a step with fallen ragdolls
// (each joint and friction row runs ten times a step). Every product and sum is the one Bullet
// takes, in the same order, so the solver's results are the same to the last bit. Only the
// physics service includes this.
#include <btBulletDynamicsCommon.h>

namespace platform {

// Joint and friction rows: the impulse stays between the row's lower and upper limits.
btScalar solveRowBetweenLimits(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);
// Contact rows: the impulse only pushes (stays above the lower limit).
btScalar solveRowAboveLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

// Bullet's solver with these row steps. It sets its row steps afresh at the start of every
// group it solves, so they are put back in after that. Its iterations after the first walk the
// rows in Bullet's order with the row steps inlined (see solveSingleIteration).
class RowSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    // The group's rows are solved as Bullet's own iteration solves them in its default mode: joint
    // rows, contact rows, then friction rows, and its old-style joints' own step does nothing.
    bool plainGroup_ = false;
};

}  // namespace platform
