#pragma once
// Bullet's collision dispatcher with one change: a trigger and a solid shape only need to know
// whether they overlap, not how deep. Bullet's own convex test measures every overlap with EPA,
// which costs most for the bodies standing deep inside a trigger volume step after step; here
// trigger pairs take a plain GJK test instead. Only the physics service includes this.
#include <btBulletDynamicsCommon.h>

namespace platform {

class TriggerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;
};

}  // namespace platform
