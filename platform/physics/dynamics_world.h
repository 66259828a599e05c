#pragma once
// Bullet's dynamics world with one change: kinematic objects (animated ragdoll parts, triggers
// that follow a body) keep a loose broadphase box. Only the physics service includes this.
#include <btBulletDynamicsCommon.h>

namespace platform {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    // How far a kinematic object's broadphase box reaches past its shape. Animated parts move
    // a few centimetres every step; with a tight box almost every one of them would be taken
    // out of the broadphase tree, put back and tested against both trees each step.
    static constexpr float kKinematicSlack = 0.2f;

    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // As Bullet's own, except that a kinematic object inside its box keeps the box, and one
    // that left it gets a new one with the slack around it. Pairs only appear earlier and
    // linger longer; contact points still come from the exact shapes.
    void updateAabbs() override;
};

}  // namespace platform
