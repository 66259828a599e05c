/*
 * Refits the broadphase boxes of active objects, or of every object while m_forceUpdateAllAabbs is
 * set, and rewrites a kinematic object's box only once its shape reaches outside it.
 */
#include "platform/physics/dynamics_world.h"

namespace platform {
namespace {

bool contains(const btBroadphaseProxy& proxy, const btVector3& lo, const btVector3& hi) {
    return proxy.m_aabbMin.x() <= lo.x() && proxy.m_aabbMin.y() <= lo.y() && proxy.m_aabbMin.z() <= lo.z() &&
           hi.x() <= proxy.m_aabbMax.x() && hi.y() <= proxy.m_aabbMax.y() && hi.z() <= proxy.m_aabbMax.z();
}

}  // namespace

void DynamicsWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btVector3 slack(kKinematicSlack, kKinematicSlack, kKinematicSlack);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (!object->isKinematicObject() || proxy == nullptr) {
            updateSingleAabb(object);
            continue;
        }
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        // Grown before the containment test, so a box that is kept still covers the contact
        // breaking distance around the shape.
        lo -= threshold;
        hi += threshold;
        if (contains(*proxy, lo, hi)) continue;
        if ((hi - lo).length2() >= btScalar(1e12)) {
            updateSingleAabb(object);  // Bullet's own handling of a runaway box
            continue;
        }
        // The slack goes into the stored box but not the tested one: a lo.x of 1.0 is stored as
        // 0.8, leaving 0.2 of movement that way before the next rewrite.
        m_broadphasePairCache->setAabb(proxy, lo - slack, hi + slack, m_dispatcher1);
    }
}

}  // namespace platform
