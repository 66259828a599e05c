#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// Defined in contacts.cpp.
void collectContacts(PhysicsState& s);
void deliverFoundContacts(PhysicsState& s);
void forgetContacts(PhysicsState& s, NativeCollider& collider, bool deliverExits);

namespace {

// Bullet's hinge takes the limit's relaxation factor as its bounce (see connect()).
constexpr float kHingeLimitBounce = 0.5f;
// How far above its angular sleep threshold a settling body may twitch and still count as still.
constexpr float kTwitchFactor = 2.0f;
// A body moving further than this share of its thickness in one step gets Bullet's swept test.
constexpr float kSweptBeyondThickness = 1.0f;

// Parts of one compound body on layers that do not touch never meet. Each shape carries its
// collider's layer and that layer's collision mask.
bool childShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const int la = a->getUserIndex();
    const int lb = b->getUserIndex();
    if (la < 0 || lb < 0 || la > 31 || lb > 31) return true;
    return ((uint32_t(a->getUserIndex2()) >> lb) & 1u) != 0 && ((uint32_t(b->getUserIndex2()) >> la) & 1u) != 0;
}

int depthOf(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o != nullptr; o = o->parent()) ++depth;
    return depth;
}

// Poses read back through a hierarchy differ from those written by rounding; only a real move
// counts (a tenth of a millimetre, or about a twentieth of a degree).
bool samePose(const Vec3& p0, const Quat& r0, const Vec3& p1, const Quat& r1) {
    const Vec3 d = p0 - p1;
    if (glm::dot(d, d) > 1e-8f) return false;
    return std::fabs(glm::dot(r0, r1)) > 1.0f - 1e-7f * 1000.0f;
}

// The shape of a collider, scale included, with its layer tagged on.
std::unique_ptr<btCollisionShape> buildShape(const Collider& c) {
    const Vec3 scale = c.worldScale();
    switch (c.shape()) {
        case ColliderShape::Box: {
            const Vec3 half = static_cast<const BoxCollider&>(c).size() * scale * 0.5f;
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet rounds box edges by the margin; keep it well inside small boxes.
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            return box;
        }
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider&>(c).radius() * std::max(scale.x, std::max(scale.y, scale.z));
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            const int axis = capsule.axis();
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (i != axis) across = std::max(across, scale[i]);
            }
            const float radius = capsule.radius() * across;
            const float cylinder = capsule.height() * scale[axis] - 2.0f * radius;
            if (cylinder <= 1e-4f) return std::make_unique<btSphereShape>(radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    return nullptr;
}

// A shape's volume, for placing the centre of mass of a body with several colliders.
float volumeOf(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(float(d.x() * d.y() * d.z()), 1e-9f);
}

btTransform bodyTransformFor(const NativeBody& nb, const Vec3& position, const Quat& rotation) {
    return toBt(position + rotation * nb.centreOfMass, rotation);
}

// Takes a joint's constraint out of Bullet's world (when it is in) and forgets it; the caller
// tells the component.
void dropConstraint(btDiscreteDynamicsWorld& world, NativeJoint& nj) {
    if (nj.constraint && nj.solving) world.removeConstraint(nj.constraint.get());
    nj.constraint.reset();
    nj.solving = false;
    nj.bodyA = nj.bodyB = nullptr;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    const auto* pa = static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
    const auto* pb = static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
    if (pa == nullptr || pb == nullptr) return true;
    if (pa->body != nullptr && pa->body == pb->body) return false;
    if (pa->trigger || pb->trigger) return true;
    const bool simulatedA = pa->collider == nullptr && pa->body != nullptr && !pa->body->kinematic;
    const bool simulatedB = pb->collider == nullptr && pb->body != nullptr && !pb->body->kinematic;
    return simulatedA || simulatedB;
}

uint64_t pairKey(const NativeCollider* a, const NativeCollider* b) {
    uint64_t ia = a->component->handleId().index;
    uint64_t ib = b->component->handleId().index;
    if (ia > ib) std::swap(ia, ib);
    return (ia << 32) | ib;
}

PhysicsState::PhysicsState(Engine& e) : engine(e) {
    masks.fill(kAllLayers);
    syncedEdits.fill(~uint64_t(0));  // the first ray cast syncs
    world.setGravity(toBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static colliders move only when the game moves them; their boxes are refreshed then.
    world.setForceUpdateAllAabbs(false);
    // A body still for this long falls asleep (Bullet keeps this for the whole process).
    gDeactivationTime = 1.0f;
    gCompoundChildShapePairCallback = childShapesMeet;
    gCompoundCompoundChildShapePairCallback = childShapesMeet;
}

PhysicsState::~PhysicsState() {
    for (auto& j : joints) {
        dropConstraint(world, *j);
        if (j->component) j->component->native_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->objectInWorld) world.removeCollisionObject(c->object.get());
        if (c->component) c->component->native_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        if (b->component) b->component->native_ = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// The private steps of a physics step. They live in a struct so they can reach the components'
// native records (PhysicsWorld is their friend).

struct WorldSync {
    PhysicsState& s;

    int groupOf(int layer) const { return int(layerBit(layer)); }
    int maskOf(int layer) const { return (layer >= 0 && layer < 32) ? int(s.masks[size_t(layer)]) : 0; }

    // ---- bodies --------------------------------------------------------------------------
    void removeJointsOf(NativeBody& nb) {
        for (auto& j : s.joints) {
            if (j->constraint && (j->bodyA == &nb || j->bodyB == &nb)) {
                dropConstraint(s.world, *j);
                j->component->native_ = nullptr;
            }
        }
    }

    void takeOutOfWorld(NativeBody& nb) {
        if (!nb.inWorld && !nb.parked) return;
        removeJointsOf(nb);
        if (nb.inWorld) s.world.removeRigidBody(nb.body.get());
        nb.inWorld = false;
        nb.parked = false;
    }

    // See NativeBody::parked. A body that held a simulated one in this sync or the last stays in.
    bool parks(const NativeBody& nb) const { return nb.kinematic && nb.children.empty() && nb.anchoredSync + 1 < s.syncs; }
    static bool live(const NativeBody& nb) { return nb.inWorld || nb.parked; }

    // Into Bullet's world, or parked beside it.
    void putInWorld(NativeBody& nb) {
        if (parks(nb)) {
            if (nb.inWorld) s.world.removeRigidBody(nb.body.get());
            nb.inWorld = false;
            nb.parked = true;
            return;
        }
        if (nb.parked) takeParkedMotion(nb);
        nb.parked = false;
        if (nb.inWorld) return;
        s.world.addRigidBody(nb.body.get(), nb.group, nb.mask);
        nb.inWorld = true;
    }

    void create(NativeBody& nb) {
        Rigidbody& rb = *nb.component;
        nb.compound = std::make_unique<btCompoundShape>(true, 4);
        nb.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &s.placeholder));
        nb.proxy.body = &nb;
        nb.body->setUserPointer(&nb.proxy);
        nb.depth = depthOf(rb.object());
        const Vec3 p = rb.object().position();
        const Quat q = rb.object().rotation();
        nb.previousPosition = nb.currentPosition = nb.writtenPosition = p;
        nb.previousRotation = nb.currentRotation = nb.writtenRotation = q;
        nb.body->setWorldTransform(bodyTransformFor(nb, p, q));
        nb.body->setLinearVelocity(toBt(rb.pendingVelocity_));
        nb.body->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
        nb.compoundDirty = true;
    }

    btVector3 inertiaFor(const NativeBody& nb, float mass) const {
        // The inertia of the shape's box: a little more than a capsule's or a sphere's own, which
        // keeps jointed limbs from trembling, and the same for one collider or several.
        btVector3 lo, hi;
        nb.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 d = hi - lo;
        btVector3 inertia(mass / 12.0f * (d.y() * d.y() + d.z() * d.z()), mass / 12.0f * (d.x() * d.x() + d.z() * d.z()),
                          mass / 12.0f * (d.x() * d.x() + d.y() * d.y()));
        // A degenerate shape must not leave an axis without inertia (NaN after inversion).
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(float(inertia[i]), 1e-6f);
        return inertia;
    }

    void applySettings(NativeBody& nb) {
        const Rigidbody::Settings& st = nb.component->settings_;
        btRigidBody& body = *nb.body;
        const bool kinematicChanged = nb.kinematic != st.kinematic || nb.settingsVersion == ~0u;
        const bool wasInWorld = live(nb);
        takeParkedMotion(nb);
        nb.parked = false;
        if (kinematicChanged && nb.inWorld) {
            // Re-entering the world lets the pair filter judge the body's pairs afresh.
            s.world.removeRigidBody(&body);
            nb.inWorld = false;
        }
        nb.kinematic = st.kinematic;
        if (st.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setActivationState(DISABLE_DEACTIVATION);
            nb.motion.setWorldTransform(body.getWorldTransform());
            body.setMotionState(&nb.motion);
        } else {
            body.setMotionState(nullptr);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(st.mass, inertiaFor(nb, st.mass));
            body.updateInertiaTensor();
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            if (kinematicChanged) {
                nb.fallen = false;
                nb.stillTime = 0.0f;
            }
        }
        if (st.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(toBt(s.gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setDamping(st.linearDamping, st.angularDamping);
        body.setFriction(st.friction);
        body.setSleepingThresholds(st.sleepLinear, st.sleepAngular);
        btVector3 linear(1, 1, 1), angular(1, 1, 1);
        for (int i = 0; i < 3; ++i) {
            if (st.constraints & (1u << i)) linear[i] = 0;
            if (st.constraints & (1u << (i + 3))) angular[i] = 0;
        }
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
        if (!st.kinematic) body.activate(true);
        nb.settingsVersion = st.version;
        if (wasInWorld && !nb.inWorld) putInWorld(nb);
    }

    void syncBodies() {
        for (auto& owned : s.bodies) {
            NativeBody& nb = *owned;
            Rigidbody& rb = *nb.component;
            const bool wanted = rb.object().activeInHierarchy();
            if (!wanted) {
                takeOutOfWorld(nb);
                continue;
            }
            if (!nb.body) create(nb);
            if (nb.settingsVersion != rb.settings_.version || nb.kinematic != rb.settings_.kinematic) applySettings(nb);
            putInWorld(nb);  // its colliders join it in this same step
        }
    }

    // ---- colliders -----------------------------------------------------------------------
    NativeBody* findOwner(const Collider& c) const {
        Rigidbody* rb = c.object().getComponentInParent<Rigidbody>();
        return rb != nullptr ? rb->native_ : nullptr;
    }

    bool ownerStillAbove(const NativeCollider& nc) const {
        if (nc.ownerGeneration != s.bodyGeneration) return false;
        if (nc.ownerObject == nullptr) return true;
        for (const Object* o = &nc.component->object(); o != nullptr; o = o->parent()) {
            if (o == nc.ownerObject) return true;
        }
        return false;
    }

    // Leaves the body's compound at once, so the compound never holds a shape that goes away.
    void detachFromBody(NativeCollider& nc) {
        NativeBody* body = nc.body;
        const bool member = nc.childIndex >= 0;
        if (body != nullptr) {
            auto& list = body->children;
            list.erase(std::remove(list.begin(), list.end(), &nc), list.end());
        }
        nc.body = nullptr;
        nc.childIndex = -1;
        nc.proxy.body = nullptr;
        nc.ownerObject = nullptr;
        nc.ownerGeneration = 0;  // look for the owner again when it comes back
        if (body != nullptr && member && body->body) rebuildCompound(*body);
    }

    void removeOwnObject(NativeCollider& nc) {
        if (nc.objectInWorld) {
            s.world.removeCollisionObject(nc.object.get());
            nc.objectInWorld = false;
        }
    }

    void takeOut(NativeCollider& nc) {
        removeOwnObject(nc);
        if (nc.body != nullptr && nc.childIndex >= 0) {
            detachFromBody(nc);
        }
    }

    void tagShape(NativeCollider& nc) {
        nc.shape->setUserIndex(nc.layer);
        nc.shape->setUserIndex2(maskOf(nc.layer));
    }

    void placeOwnObject(NativeCollider& nc, bool force) {
        const Collider& c = *nc.component;
        const Vec3 p = c.worldCenter();
        const Quat q = c.object().rotation();
        if (!force && samePose(p, q, nc.lastPosition, nc.lastRotation)) return;
        nc.lastPosition = p;
        nc.lastRotation = q;
        nc.object->setWorldTransform(toBt(p, q));
        nc.object->setInterpolationWorldTransform(nc.object->getWorldTransform());
        // A trigger that follows a body is kinematic: the step gives it its loose box (see
        // DynamicsWorld). An exact box each time it stirs would make Bullet search both trees.
        if (nc.objectInWorld && !nc.object->isKinematicObject()) s.world.updateSingleAabb(nc.object.get());
    }

    void syncOwnObject(NativeCollider& nc, bool rebuilt) {
        if (!nc.object) {
            nc.object = std::make_unique<btCollisionObject>();
            nc.object->setUserPointer(&nc.proxy);
        }
        nc.proxy.collider = &nc;
        nc.proxy.trigger = nc.trigger;
        nc.proxy.body = nc.body;
        int flags =
            nc.object->getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_KINEMATIC_OBJECT);
        flags |= nc.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (nc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (rebuilt) removeOwnObject(nc);
        nc.object->setCollisionFlags(flags);
        nc.object->setCollisionShape(nc.shape.get());
        // Triggers keep looking at resting bodies; solid static shapes only wait to be hit.
        nc.object->forceActivationState(nc.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        placeOwnObject(nc, !nc.objectInWorld);
        if (!nc.objectInWorld) {
            s.world.addCollisionObject(nc.object.get(), groupOf(nc.layer), maskOf(nc.layer));
            nc.objectInWorld = true;
        }
    }

    // A static collider in the world whose layer saw no edit since the last sync stands as it
    // was: every move, switch, reshape or re-layering of it (or above it) counts on its layer.
    // Most of the level's colliders are such, and every sync went over them all.
    bool standsAsSynced(const NativeCollider& nc) const {
        if (!nc.objectInWorld || nc.body != nullptr || nc.ownerGeneration != s.bodyGeneration || nc.layer < 0) return false;
        return s.syncedEdits[size_t(nc.layer)] == sceneEditCount(nc.layer) && nc.component->object().layer() == nc.layer;
    }

    void syncColliders() {
        for (auto& owned : s.colliders) {
            NativeCollider& nc = *owned;
            if (standsAsSynced(nc)) continue;
            Collider& c = *nc.component;
            if (!c.isActiveAndEnabled()) {
                takeOut(nc);
                continue;
            }
            bool rebuilt = false;
            const Vec3 scale = c.worldScale();
            const int layer = c.object().layer();
            if (!nc.shape || nc.shapeVersion != c.shapeVersion() || !approximatelyEqual(scale, nc.scale) || layer != nc.layer) {
                // The old shape stays alive until the compounds that hold it are rebuilt.
                if (nc.shape) s.retiredShapes.push_back(std::move(nc.shape));
                nc.shape = buildShape(c);
                s.rayIndex.forgetBoxes();
                nc.shapeVersion = c.shapeVersion();
                nc.scale = scale;
                nc.layer = layer;
                nc.trigger = c.isTrigger();
                tagShape(nc);
                rebuilt = true;
            }
            if (!ownerStillAbove(nc)) {
                NativeBody* owner = findOwner(c);
                if (owner != nc.body) {
                    takeOut(nc);
                    nc.body = owner;
                    rebuilt = true;
                }
                nc.ownerObject = owner != nullptr ? &owner->component->object() : nullptr;
                nc.ownerGeneration = s.bodyGeneration;
            }
            NativeBody* owner = nc.body;
            const bool ownerLive = owner != nullptr && owner->body && live(*owner);
            if (owner != nullptr && !ownerLive) {
                // The body is out of the world; its colliders wait with it.
                removeOwnObject(nc);
                continue;
            }
            if (owner != nullptr && !nc.trigger) {
                removeOwnObject(nc);
                const bool member = std::find(owner->children.begin(), owner->children.end(), &nc) != owner->children.end();
                if (!member) {
                    owner->children.push_back(&nc);
                    owner->compoundDirty = true;
                } else if (rebuilt) {
                    owner->compoundDirty = true;
                }
                updateLocalPose(nc, *owner, rebuilt);
            } else {
                if (owner != nullptr && (nc.childIndex >= 0 || std::find(owner->children.begin(), owner->children.end(), &nc) !=
                                                                   owner->children.end())) {
                    // A part that became a trigger leaves the compound and stands alone.
                    NativeBody* keep = nc.body;
                    detachFromBody(nc);
                    nc.body = keep;
                    nc.ownerObject = &keep->component->object();
                    nc.ownerGeneration = s.bodyGeneration;
                }
                syncOwnObject(nc, rebuilt);
            }
        }
    }

    // Where a compound part sits relative to its body's object; animated bones move it.
    void updateLocalPose(NativeCollider& nc, NativeBody& owner, bool rebuilt) {
        const Object& bodyObject = owner.component->object();
        // A collider on the body's own object keeps its place unless its shape changed.
        if (&nc.component->object() == &bodyObject && !rebuilt && nc.childIndex >= 0) return;
        const Quat inv = glm::inverse(bodyObject.rotation());
        const Vec3 p = inv * (nc.component->worldCenter() - bodyObject.position());
        const Quat q = inv * nc.component->object().rotation();
        if (samePose(p, q, nc.localPosition, nc.localRotation)) return;
        nc.localPosition = p;
        nc.localRotation = q;
        if (owner.direct) {
            owner.compoundDirty = true;  // the part moved off the centre: it needs a compound
        } else if (!owner.compoundDirty && nc.childIndex >= 0) {
            owner.compound->updateChildTransform(nc.childIndex, toBt(p - owner.centreOfMass, q), false);
            owner.aabbDirty = true;
        }
    }

    void rebuildCompound(NativeBody& nb) {
        btCompoundShape& compound = *nb.compound;
        while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        int group = 0, mask = 0;
        Vec3 weighted(0.0f);
        float volume = 0.0f;
        for (NativeCollider* child : nb.children) {
            const float v = volumeOf(*child->shape);
            weighted += child->localPosition * v;
            volume += v;
        }
        const Vec3 oldCentre = nb.centreOfMass;
        nb.centreOfMass = volume > 0.0f ? weighted / volume : Vec3(0.0f);
        int index = 0;
        for (NativeCollider* child : nb.children) {
            compound.addChildShape(toBt(child->localPosition - nb.centreOfMass, child->localRotation), child->shape.get());
            child->childIndex = index++;
            group |= groupOf(child->layer);
            mask |= maskOf(child->layer);
        }
        compound.recalculateLocalAabb();
        const bool wasInWorld = nb.inWorld;
        if (wasInWorld) {
            s.world.removeRigidBody(nb.body.get());
            nb.inWorld = false;
        }
        // Keep the object where it is while the centre of mass moves inside it.
        const btTransform current = nb.body->getWorldTransform();
        const Vec3 objectPosition = toVec(current.getOrigin()) - toQuat(current.getRotation()) * oldCentre;
        // A body of one collider at its centre uses that shape itself: Bullet's compound pairs
        // cost several times a plain shape's.
        nb.direct = nb.children.size() == 1 && std::fabs(glm::dot(nb.children[0]->localRotation, kQuatIdentity)) > 1.0f - 1e-6f;
        if (nb.children.empty()) {
            nb.body->setCollisionShape(&s.placeholder);
        } else if (nb.direct) {
            nb.body->setCollisionShape(nb.children[0]->shape.get());
        } else {
            nb.body->setCollisionShape(&compound);
        }
        nb.group = group;
        nb.mask = mask;
        const Quat rotation = toQuat(current.getRotation());
        nb.body->setWorldTransform(bodyTransformFor(nb, objectPosition, rotation));
        nb.body->setInterpolationWorldTransform(nb.body->getWorldTransform());
        if (nb.kinematic) nb.motion.setWorldTransform(nb.body->getWorldTransform());
        const Rigidbody::Settings& st = nb.component->settings_;
        if (!nb.kinematic) {
            nb.body->setMassProps(st.mass, inertiaFor(nb, st.mass));
            nb.body->updateInertiaTensor();
            // Fast small parts must not pass through thin geometry. A body moving less than its
            // own thickness in a step overlaps whatever lies across its path at the end of one
            // of the steps, so only faster ones need Bullet's swept test (with half the thickness,
            // every limb of a dead body sliding along the floor was swept every step).
            btVector3 lo, hi;
            nb.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            const float smallest = float(std::min(size.x(), std::min(size.y(), size.z())));
            nb.body->setCcdMotionThreshold(smallest * kSweptBeyondThickness);
            nb.body->setCcdSweptSphereRadius(smallest * 0.2f);
        }
        nb.compoundDirty = false;
        nb.aabbDirty = false;
        if (wasInWorld) putInWorld(nb);
        // A joint's frames sit at the centre of mass of each body as it was when the joint
        // connected: it connects again at the next sync of joints, or a ragdoll whose part took
        // its collider later (a character whose bones get theirs when it falls) would hang its
        // limbs apart.
        if (nb.centreOfMass != oldCentre) removeJointsOf(nb);
    }

    // Kinematic bodies follow their objects; simulated ones jump when the game moved them.
    // Between steps (a sync for ray casts) a parked body stays where the last step had it: it
    // holds no shape a ray could meet, and its pose is the one its motion is taken from.
    void placeBodies(bool forStep) {
        for (auto& owned : s.bodies) {
            NativeBody& nb = *owned;
            if (!nb.body || !nb.component->object().activeInHierarchy()) continue;
            if (nb.compoundDirty) rebuildCompound(nb);
            if (nb.aabbDirty) {
                nb.compound->recalculateLocalAabb();
                nb.aabbDirty = false;
            }
            putInWorld(nb);
            if (nb.parked && !forStep) continue;
            const Object& object = nb.component->object();
            const Vec3 p = object.position();
            const Quat q = object.rotation();
            if (nb.kinematic) {
                // The step takes the pose from the motion state (and the motion from the last
                // step's pose); the body holds it too so a ray cast before the step meets it.
                const btTransform t = bodyTransformFor(nb, p, q);
                nb.motion.setWorldTransform(t);
                nb.body->setWorldTransform(t);
                nb.currentPosition = p;
                nb.currentRotation = q;
                nb.written = false;
            } else if (!samePose(p, q, nb.writtenPosition, nb.writtenRotation)) {
                const btTransform t = bodyTransformFor(nb, p, q);
                nb.body->setWorldTransform(t);
                nb.body->setInterpolationWorldTransform(t);
                nb.body->activate();
                nb.previousPosition = nb.currentPosition = nb.writtenPosition = p;
                nb.previousRotation = nb.currentRotation = nb.writtenRotation = q;
                s.world.updateSingleAabb(nb.body.get());
            }
            nb.velocityBeforeStep = toVec(nb.body->getLinearVelocity());
        }
    }

    // ---- joints --------------------------------------------------------------------------
    void connect(NativeJoint& nj, NativeBody& a, NativeBody& b) {
        Joint& joint = *nj.component;
        if (!joint.captured_) joint.captureRestPose();
        // The frames sit in each object's space; the bodies' frames are shifted by their centres.
        const btTransform frameA = toBt(joint.ownFramePosition_ - a.centreOfMass, joint.ownFrameRotation_);
        const btTransform frameB = toBt(joint.otherFramePosition_ - b.centreOfMass, joint.otherFrameRotation_);
        const float rad = float(SIMD_PI / 180.0);
        switch (joint.kind) {
            case JointKind::Hinge: {
                auto hinge = std::make_unique<btHingeConstraint>(*a.body, *b.body, frameA, frameB);
                float low = joint.lowAngle, high = joint.highAngle;
                if (low > high) std::swap(low, high);
                // Bullet's hinge takes the relaxation factor as the limit's bounce: at 1 a forearm
                // pinned against its limit under a fallen body bounced off it every few steps and
                // never came to rest. Half keeps the limit firm without feeding that motion.
                hinge->setLimit(low * rad, high * rad, 0.9f, 0.3f, kHingeLimitBounce);
                nj.constraint = std::move(hinge);
                break;
            }
            case JointKind::Cone: {
                auto cone = std::make_unique<btConeTwistConstraint>(*a.body, *b.body, frameA, frameB);
                auto clampAngle = [](float degrees) { return std::clamp(std::fabs(degrees), 1.0f, 175.0f); };
                cone->setLimit(clampAngle(joint.swing2) * rad, clampAngle(joint.swing1) * rad, clampAngle(joint.twist) * rad,
                               0.9f, 0.3f, 1.0f);
                nj.constraint = std::move(cone);
                break;
            }
            case JointKind::Fixed: nj.constraint = std::make_unique<btFixedConstraint>(*a.body, *b.body, frameA, frameB); break;
        }
        nj.bodyA = &a;
        nj.bodyB = &b;
        joint.native_ = &nj;
    }

    void syncJoints() {
        for (auto& owned : s.joints) {
            NativeJoint& nj = *owned;
            Joint& joint = *nj.component;
            if (nj.ownGeneration != s.bodyGeneration) {
                Rigidbody* own = joint.object().getComponent<Rigidbody>();
                nj.own = own != nullptr ? own->native_ : nullptr;
                nj.ownGeneration = s.bodyGeneration;
            }
            Rigidbody* other = joint.connectedBody.get();
            NativeBody* a = nj.own;
            NativeBody* b = other != nullptr ? other->native_ : nullptr;
            const bool ready = joint.isActiveAndEnabled() && a != nullptr && b != nullptr && a != b && live(*a) && live(*b);
            if (nj.constraint && (!ready || nj.bodyA != a || nj.bodyB != b)) {
                dropConstraint(s.world, nj);
                joint.native_ = nullptr;
            }
            if (ready && !nj.constraint) connect(nj, *a, *b);
            if (!nj.constraint) continue;
            // Jointed bodies never collide whether or not the constraint is solved: the pair
            // filter keeps kinematic bodies apart.
            const bool solve = !(a->kinematic && b->kinematic);
            if (solve) {
                // A kinematic body holding a simulated one belongs in the world.
                for (NativeBody* held : {a, b}) {
                    held->anchoredSync = s.syncs;
                    if (held->parked) putInWorld(*held);
                }
            }
            if (solve && !nj.solving) s.world.addConstraint(nj.constraint.get(), true);
            if (!solve && nj.solving) s.world.removeConstraint(nj.constraint.get());
            nj.solving = solve;
        }
    }

    void syncAll(bool forStep = false) {
        ++s.syncs;
        syncBodies();
        syncColliders();
        placeBodies(forStep);
        syncJoints();
        s.retiredShapes.clear();
        s.rayIndex.markStale();
        for (int layer = 0; layer < 32; ++layer) s.syncedEdits[size_t(layer)] = sceneEditCount(layer);
    }

    // ---- after the step ------------------------------------------------------------------
    // A fallen body with a rest delay keeps its own still time: below its linear threshold and
    // at most a twitch above its angular one (a limb settling against a joint limit twitches now
    // and then, and Bullet's own count would start again at each twitch). Once still for the
    // delay it asks to sleep; Bullet puts the whole island to sleep at the next step when every
    // body in it asks, so a body still touching a moving one stays awake.
    void settleFallenBodies(float step) {
        for (NativeBody* nb : s.moving) {
            btRigidBody& body = *nb->body;
            const Rigidbody::Settings& st = nb->component->settings_;
            if (!(st.restDelay > 0.0f) || st.restDelay >= gDeactivationTime || !body.isActive()) {
                nb->stillTime = 0.0f;
                continue;
            }
            const float linear = float(body.getLinearVelocity().length());
            if (!nb->fallen) nb->fallen = linear > Rigidbody::kFallenSpeed;
            const bool still = nb->fallen && linear < st.sleepLinear &&
                               float(body.getAngularVelocity().length()) < kTwitchFactor * st.sleepAngular;
            nb->stillTime = still ? nb->stillTime + step : 0.0f;
            if (nb->stillTime >= st.restDelay) {
                body.setDeactivationTime(gDeactivationTime + step);
                body.setActivationState(WANTS_DEACTIVATION);
            }
        }
    }

    void writeBack() {
        std::vector<NativeBody*>& moving = s.moving;  // kept between steps: no allocation per step
        moving.clear();
        for (auto& owned : s.bodies) {
            NativeBody& nb = *owned;
            if (nb.inWorld && !nb.kinematic) moving.push_back(&nb);
        }
        std::sort(moving.begin(), moving.end(), [](const NativeBody* x, const NativeBody* y) { return x->depth < y->depth; });
        for (NativeBody* nb : moving) {
            btRigidBody& body = *nb->body;
            if (nb->written && body.getWorldTransform() == nb->writtenTransform) {
                // Not moved by this step (asleep): it rests where the last step put it.
                nb->previousPosition = nb->currentPosition;
                nb->previousRotation = nb->currentRotation;
                if (nb->writtenPosition != nb->currentPosition || nb->writtenRotation != nb->currentRotation) {
                    nb->component->object().setPositionAndRotation(nb->currentPosition, nb->currentRotation);
                    nb->writtenPosition = nb->currentPosition;
                    nb->writtenRotation = nb->currentRotation;
                }
                continue;
            }
            // Freezing holds the frozen axes exactly where they were.
            const uint32_t frozen = nb->component->settings_.constraints;
            btTransform t = body.getWorldTransform();
            Quat q = toQuat(t.getRotation());  // Bullet works the rotation out of the matrix: once
            Vec3 p = toVec(t.getOrigin()) - q * nb->centreOfMass;
            if (frozen & kFreezePosition) {
                for (int i = 0; i < 3; ++i) {
                    if (frozen & (1u << i)) p[i] = nb->currentPosition[i];
                }
            }
            if ((frozen & kFreezeRotation) == kFreezeRotation) q = nb->currentRotation;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(q.w)) {
                log("physics: body \"", nb->component->object().name(),
                    "\" left the numbers; putting it back at rest where it was");
                p = nb->currentPosition;
                q = nb->currentRotation;
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
            if (frozen != 0) {
                const btTransform held = bodyTransformFor(*nb, p, q);
                body.setWorldTransform(held);
                body.setInterpolationWorldTransform(held);
            }
            nb->previousPosition = nb->currentPosition;
            nb->previousRotation = nb->currentRotation;
            nb->currentPosition = p;
            nb->currentRotation = q;
            nb->component->object().setPositionAndRotation(p, q);
            nb->writtenPosition = p;
            nb->writtenRotation = q;
            nb->written = true;
            nb->writtenTransform = body.getWorldTransform();
        }
    }

    void interpolate(float alpha) {
        std::vector<NativeBody*>& moving = s.moving;
        moving.clear();
        for (auto& owned : s.bodies) {
            NativeBody& nb = *owned;
            if (nb.inWorld && !nb.kinematic && nb.written && nb.component->settings_.interpolate) moving.push_back(&nb);
        }
        std::sort(moving.begin(), moving.end(), [](const NativeBody* x, const NativeBody* y) { return x->depth < y->depth; });
        for (NativeBody* nb : moving) {
            if (nb->previousPosition == nb->currentPosition && nb->previousRotation == nb->currentRotation &&
                nb->writtenPosition == nb->currentPosition && nb->writtenRotation == nb->currentRotation) {
                // At rest and already standing at its pose, unless game code moved it since.
                const Object& object = nb->component->object();
                if (samePose(object.position(), object.rotation(), nb->writtenPosition, nb->writtenRotation)) continue;
            }
            const Vec3 p = lerp(nb->previousPosition, nb->currentPosition, alpha);
            const Quat q = slerp(nb->previousRotation, nb->currentRotation, alpha);
            nb->component->object().setPositionAndRotation(p, q);
            nb->writtenPosition = p;
            nb->writtenRotation = q;
        }
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : state_(std::make_unique<PhysicsState>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& installPhysics(Engine& engine) {
    if (PhysicsWorld* existing = engine.service<PhysicsWorld>()) return *existing;
    return engine.addModule(std::make_unique<PhysicsWorld>(engine));
}

Vec3 PhysicsWorld::gravity() const { return state_->gravity; }

void PhysicsWorld::setGravity(const Vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        log("physics: world gravity must be a number; keeping (", state_->gravity.x, ", ", state_->gravity.y, ", ",
            state_->gravity.z, ")");
        return;
    }
    if (gravity == state_->gravity) return;
    state_->gravity = gravity;
    state_->world.setGravity(toBt(gravity));
    // Bullet skips sleeping bodies; every body that uses gravity gets the new one.
    for (auto& nb : state_->bodies) {
        if (!nb->body || nb->kinematic || !nb->component->settings_.useGravity) continue;
        nb->body->setGravity(toBt(gravity));
        nb->body->activate();
    }
}

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        log("physics: layers ", layerA, " and ", layerB, " are not both in 0..31; the collision matrix is unchanged");
        return;
    }
    auto& m = state_->masks;
    if (collide) {
        m[size_t(layerA)] |= layerBit(layerB);
        m[size_t(layerB)] |= layerBit(layerA);
    } else {
        m[size_t(layerA)] &= ~layerBit(layerB);
        m[size_t(layerB)] &= ~layerBit(layerA);
    }
    // Every shape and Bullet object takes its new mask at the next sync.
    for (auto& nc : state_->colliders) nc->layer = -1;
    state_->rayIndex.markStale();
    noteSceneEditOnEveryLayer();
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (state_->masks[size_t(layerA)] & layerBit(layerB)) != 0;
}

uint32_t PhysicsWorld::collisionMask(int layer) const { return (layer >= 0 && layer < 32) ? state_->masks[size_t(layer)] : 0u; }

void PhysicsWorld::syncTransforms() { WorldSync{*state_}.syncAll(); }

std::vector<Rigidbody*> PhysicsWorld::rigidbodies(bool includeInactive) const {
    std::vector<Rigidbody*> result;
    for (auto& nb : state_->bodies) {
        Rigidbody* rb = nb->component;
        if (rb->object().isBeingDestroyed()) continue;
        if (!includeInactive && !rb->object().activeInHierarchy()) continue;
        result.push_back(rb);
    }
    return result;
}

void PhysicsWorld::setDebugRays(bool on) {
    state_->debugRays = on;
    if (!on) state_->debugLines.clear();
}

bool PhysicsWorld::debugRays() const { return state_->debugRays; }

void PhysicsWorld::drawRay(const Vec3& origin, const Vec3& direction, const Vec4& colour) {
    drawLine(origin, origin + direction, colour);
}

void PhysicsWorld::drawLine(const Vec3& from, const Vec3& to, const Vec4& colour) {
    if (!state_->debugRays) return;
    state_->debugLines.push_back(DebugLine{from, to, colour});
}

const std::vector<DebugLine>& PhysicsWorld::debugLines() const { return state_->debugLines; }

int PhysicsWorld::simulatedBodyCount() const {
    int n = 0;
    for (auto& nb : state_->bodies) n += (nb->inWorld && !nb->kinematic) ? 1 : 0;
    return n;
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (auto& nb : state_->bodies) n += (nb->inWorld && !nb->kinematic && nb->body->isActive()) ? 1 : 0;
    return n;
}

int PhysicsWorld::stepCount() const { return state_->steps; }

int PhysicsWorld::overlappingPairCount() const { return state_->world.getPairCache()->getNumOverlappingPairs(); }

int PhysicsWorld::touchingPairCount() const { return int(state_->touching.size()); }

float PhysicsWorld::lastStepLength() const { return state_->lastStep; }

void PhysicsWorld::simulate(float step) {
    PhysicsState& s = *state_;
    if (!(step > 0.0f) || !std::isfinite(step)) return;
    WorldSync sync{s};
    sync.syncAll(true);
    // Bullet takes the motion of the kinematic bodies in its world at the start of the step;
    // parked ones keep what it would take it from (see takeParkedMotion), so a bone that falls
    // later keeps its swing.
    for (auto& owned : s.bodies) {
        NativeBody& nb = *owned;
        if (!nb.parked) continue;
        nb.parkedFrom = nb.body->getInterpolationWorldTransform();
        nb.body->setInterpolationWorldTransform(nb.body->getWorldTransform());
        nb.parkedStep = step;
        nb.parkedMotionDue = true;
    }
    // One Bullet step of exactly the engine's step: the engine keeps the clock.
    s.world.stepSimulation(step, 0, step);
    ++s.steps;
    s.lastStep = step;
    sync.writeBack();
    sync.settleFallenBodies(step);
    s.rayIndex.markStale();
    collectContacts(s);
}

void PhysicsWorld::deliverContacts() { deliverFoundContacts(*state_); }

void PhysicsWorld::animate() {
    PhysicsState& s = *state_;
    const Time& time = s.engine.time();
    const float step = time.fixedDeltaTime();
    float alpha = step > 0.0f ? float((time.time() - time.fixedTime()) / step) : 1.0f;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    WorldSync{s}.interpolate(alpha);
}

void PhysicsWorld::endFrame() { state_->debugLines.clear(); }

void PhysicsWorld::sceneUnloading(Scene& /*scene*/) {
    state_->touching.clear();
    state_->found.clear();
    state_->approaches.clear();
    state_->contactsPending = false;
}

// ---- registration ---------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.native_ != nullptr || collider.object().isTemplate()) return;
    auto nc = std::make_unique<NativeCollider>();
    nc->component = &collider;
    nc->proxy.collider = nc.get();
    collider.native_ = nc.get();
    state_->colliders.push_back(std::move(nc));
    noteSceneEdit(collider.layer());  // met by the next ray cast, not only after the next step
}

void PhysicsWorld::syncForRays(uint32_t layerMask) {
    // Nothing on the ray's layers moved, came, went or changed since Bullet last took the
    // scene: the index stands. (Changes on other layers wait for a ray that looks at them.)
    const auto& synced = state_->syncedEdits;
    for (uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
        const int layer = __builtin_ctz(mask);
        if (synced[size_t(layer)] != sceneEditCount(layer)) {
            WorldSync{*state_}.syncAll();
            return;
        }
    }
}

void PhysicsWorld::removeCollider(Collider& collider) {
    NativeCollider* nc = collider.native_;
    if (nc == nullptr) return;
    PhysicsState& s = *state_;
    s.rayIndex.forgetBoxes();
    forgetContacts(s, *nc, true);
    WorldSync sync{s};
    sync.removeOwnObject(*nc);
    if (nc->body != nullptr) sync.detachFromBody(*nc);
    collider.native_ = nullptr;
    auto& list = s.colliders;
    list.erase(std::remove_if(list.begin(), list.end(), [nc](const auto& p) { return p.get() == nc; }), list.end());
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.native_ != nullptr || body.object().isTemplate()) return;
    auto nb = std::make_unique<NativeBody>();
    nb->component = &body;
    body.native_ = nb.get();
    state_->bodies.push_back(std::move(nb));
    ++state_->bodyGeneration;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    NativeBody* nb = body.native_;
    if (nb == nullptr) return;
    PhysicsState& s = *state_;
    s.rayIndex.forgetBoxes();
    WorldSync sync{s};
    sync.takeOutOfWorld(*nb);
    for (auto& nc : s.colliders) {
        if (nc->body == nb) {
            // Its colliders stand alone until the next step finds them a new owner.
            sync.removeOwnObject(*nc);
            nc->body = nullptr;
            nc->childIndex = -1;
            nc->proxy.body = nullptr;
            nc->ownerObject = nullptr;
            nc->ownerGeneration = 0;
        }
    }
    for (auto& nj : s.joints) {
        if (nj->bodyA == nb || nj->bodyB == nb) {
            dropConstraint(s.world, *nj);
            nj->component->native_ = nullptr;
        }
    }
    body.native_ = nullptr;
    auto& list = s.bodies;
    list.erase(std::remove_if(list.begin(), list.end(), [nb](const auto& p) { return p.get() == nb; }), list.end());
    ++s.bodyGeneration;
}

void PhysicsWorld::addJoint(Joint& joint) {
    if (joint.object().isTemplate()) return;
    for (auto& nj : state_->joints) {
        if (nj->component == &joint) return;
    }
    auto nj = std::make_unique<NativeJoint>();
    nj->component = &joint;
    state_->joints.push_back(std::move(nj));
}

void PhysicsWorld::removeJoint(Joint& joint) {
    auto& list = state_->joints;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->component != &joint) continue;
        dropConstraint(state_->world, **it);
        joint.native_ = nullptr;
        list.erase(it);
        return;
    }
}

void PhysicsWorld::bodyChanged(Rigidbody& body) {
    NativeBody* nb = body.native_;
    if (nb == nullptr || !nb->body) return;
    state_->rayIndex.markStale();
    WorldSync{*state_}.applySettings(*nb);
}

}  // namespace platform
