#include "platform/physics/trigger_dispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <new>

namespace platform {
namespace {

bool isTrigger(const btCollisionObjectWrapper* w) {
    return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Whether a face of one of two boxes has the other box farther from it than `gap`. The gap across
// a face is never more than the distance between the boxes (nor between Bullet's rounded boxes
// inside them), so such a pair is surely not within `gap` of touching.
bool boxesApart(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb, btScalar gap) {
    if (a.getShapeType() != BOX_SHAPE_PROXYTYPE || b.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 ha = static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin();
    const btVector3 hb = static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 between = tb.getOrigin() - ta.getOrigin();
    for (int face = 0; face < 6; ++face) {
        const btVector3 axis = face < 3 ? ra.getColumn(face) : rb.getColumn(face - 3);
        btScalar reach = 0;
        for (int i = 0; i < 3; ++i)
            reach += btFabs(ra.getColumn(i).dot(axis)) * ha[i] + btFabs(rb.getColumn(i).dot(axis)) * hb[i];
        if (btFabs(between.dot(axis)) - reach > gap) return true;
    }
    return false;
}

// Whether two convex shapes (one of them a trigger) overlap. The manifold holds this step's
// answer only: one point when they are within the contact threshold, none otherwise. Distances
// are those of Bullet's own test: core shapes (a capsule's segment, a box less its margin) by
// GJK, less both margins.
class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
    ~TriggerOverlapAlgorithm() override {
        if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
    }
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
        if (manifold_ == nullptr)
            manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        result->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
        const btTransform& t0 = body0->getWorldTransform();
        const btTransform& t1 = body1->getWorldTransform();
        // A point farther apart than this would not be kept; boxes clearly apart need no GJK.
        if (boxesApart(*shape0, t0, *shape1, t1, manifold_->getContactBreakingThreshold())) return;
        const btScalar margins = shape0->getMargin() + shape1->getMargin();
        // GJK works in shape 0's frame; any direction between the two will do to start.
        btVector3 guess = t0.getBasis().transpose() * (t0.getOrigin() - t1.getOrigin());
        if (guess.fuzzyZero()) guess.setValue(0, 1, 0);
        btGjkEpaSolver2::sResults apart;
        if (btGjkEpaSolver2::Distance(shape0, t0, shape1, t1, guess, apart)) {
            // The witnesses are the closest points of the two cores, in world space.
            btVector3 normalOnB = apart.witnesses[0] - apart.witnesses[1];
            const btScalar coreDistance = normalOnB.length();
            normalOnB = coreDistance > SIMD_EPSILON ? normalOnB / coreDistance : btVector3(0, 1, 0);
            const btVector3 onB = apart.witnesses[1] + normalOnB * shape1->getMargin();
            result->addContactPoint(normalOnB, onB, coreDistance - margins);
            return;
        }
        if (apart.status != btGjkEpaSolver2::sResults::Penetrating) {
            // GJK gave up on a degenerate pair: ask the full test.
            btGjkEpaSolver2::sResults deep;
            if (!btGjkEpaSolver2::Penetration(shape0, t0, shape1, t1, guess, deep)) return;
        }
        // The cores overlap: deep inside. Where exactly does not matter to a trigger.
        btVector3 normalOnB = t0.getOrigin() - t1.getOrigin();
        normalOnB = normalOnB.fuzzyZero() ? btVector3(0, 1, 0) : normalOnB.normalized();
        result->addContactPoint(normalOnB, (t0.getOrigin() + t1.getOrigin()) * btScalar(0.5), -margins);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ != nullptr) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) {
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && (isTrigger(body0) || isTrigger(body1)) &&
        body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = this;
        void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (memory) TriggerOverlapAlgorithm(info);
    }
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace platform
