// Contacts: after each step the touching pairs are read from Bullet's manifolds; the call-ins
// compare them with the pairs of the step before (enter, stay, exit).
#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Points this close count as touching: Bullet keeps points a little apart as well.
constexpr float kTouching = 0.005f;
constexpr size_t kMaxPointsPerPair = std::tuple_size<decltype(Contact::points)>::value;

NativeCollider* colliderOf(const ProxyInfo& proxy, int index) {
    if (proxy.collider != nullptr) return proxy.collider;
    if (proxy.body == nullptr) return nullptr;
    const auto& children = proxy.body->children;
    if (index >= 0 && size_t(index) < children.size()) return children[size_t(index)];
    return children.size() == 1 ? children[0] : nullptr;
}

// The components that hear about a collider's contacts: those on its object and on the object
// of its rigid body.
std::vector<Component*> listeners(const NativeCollider& nc) {
    std::vector<Component*> result;
    const Object& own = nc.component->object();
    for (const auto& c : own.components()) result.push_back(c.get());
    if (nc.body != nullptr) {
        const Object& bodyObject = nc.body->component->object();
        if (&bodyObject != &own) {
            for (const auto& c : bodyObject.components()) result.push_back(c.get());
        }
    }
    return result;
}

enum class TriggerCall { Enter, Stay, Exit };

void sendTrigger(NativeCollider& self, NativeCollider& other, TriggerCall call) {
    if (self.component->object().isBeingDestroyed()) return;
    Collider& otherCollider = *other.component;
    for (Component* c : listeners(self)) {
        switch (call) {
        case TriggerCall::Enter: c->onTriggerEnter(otherCollider); break;
        case TriggerCall::Stay: c->onTriggerStay(otherCollider); break;
        case TriggerCall::Exit: c->onTriggerExit(otherCollider); break;
        }
    }
}

Vec3 velocityOf(const NativeCollider& nc) { return nc.body != nullptr ? nc.body->velocityBeforeStep : Vec3(0.0f); }

void sendCollision(PhysicsState& s, NativeCollider& self, NativeCollider& other, const Contact& contact, bool flip) {
    if (self.component->object().isBeingDestroyed()) return;
    Collision collision;
    collision.other = other.component;
    collision.otherRigidbody = other.body != nullptr ? other.body->component : nullptr;
    collision.self = self.component;
    collision.contacts.assign(contact.points.begin(), contact.points.begin() + long(contact.pointCount));
    if (flip) {
        for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
    }
    if (!collision.contacts.empty()) collision.normal = collision.contacts.front().normal;
    Vec3 selfVelocity = velocityOf(self);
    Vec3 otherVelocity = velocityOf(other);
    auto approach = s.approaches.find(pairKey(&self, &other));
    if (approach != s.approaches.end()) {
        const bool selfIsA = approach->second.a == &self;
        selfVelocity = selfIsA ? approach->second.velocityA : approach->second.velocityB;
        otherVelocity = selfIsA ? approach->second.velocityB : approach->second.velocityA;
    }
    collision.relativeVelocity = otherVelocity - selfVelocity;
    for (Component* c : listeners(self)) c->onCollisionEnter(collision);
}

}  // namespace

void collectContacts(PhysicsState& s) {
    s.found.clear();
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const auto* pa = static_cast<const ProxyInfo*>(m->getBody0()->getUserPointer());
        const auto* pb = static_cast<const ProxyInfo*>(m->getBody1()->getUserPointer());
        if (pa == nullptr || pb == nullptr) continue;
        // The points of one manifold mostly belong to one pair of colliders: look it up once.
        NativeCollider* lastA = nullptr;
        NativeCollider* lastB = nullptr;
        uint64_t key = 0;
        Contact* found = nullptr;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            NativeCollider* ca = colliderOf(*pa, pt.m_index0);
            NativeCollider* cb = colliderOf(*pb, pt.m_index1);
            if (ca == nullptr || cb == nullptr || ca == cb) continue;
            if (ca != lastA || cb != lastB) {
                lastA = ca;
                lastB = cb;
                key = pairKey(ca, cb);
                found = nullptr;
                PhysicsState::Approach& approach = s.approaches[key];
                if (approach.a == nullptr) {
                    approach.a = ca;
                    approach.velocityA = velocityOf(*ca);
                    approach.velocityB = velocityOf(*cb);
                }
                approach.seen = true;
            }
            if (pt.getDistance() > kTouching) continue;
            if (found == nullptr) found = &s.found[key];
            Contact& contact = *found;
            if (contact.a == nullptr) {
                contact.a = ca;
                contact.b = cb;
                contact.trigger = ca->trigger || cb->trigger;
            }
            if (contact.pointCount >= kMaxPointsPerPair) continue;
            // Bullet's normal lies on B and points towards A.
            const Vec3 normal = toVec(pt.m_normalWorldOnB);
            ContactPoint point;
            point.point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
            point.normal = contact.a == ca ? normal : -normal;
            point.separation = float(pt.getDistance());
            contact.points[contact.pointCount++] = point;
        }
    }
    for (auto it = s.approaches.begin(); it != s.approaches.end();) {
        if (!it->second.seen) {
            it = s.approaches.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
    s.contactsPending = true;
}

void deliverFoundContacts(PhysicsState& s) {
    if (!s.contactsPending) return;
    s.contactsPending = false;
    std::unordered_map<uint64_t, Contact> previous = std::move(s.touching);
    s.touching = std::move(s.found);
    s.found.clear();

    // The call-ins may change the world; they work from a copy of this step's pairs.
    std::vector<std::pair<Contact, bool>> now;
    now.reserve(s.touching.size());
    for (const auto& [key, contact] : s.touching) {
        auto it = previous.find(key);
        const bool isNew = it == previous.end();
        if (!isNew) previous.erase(it);
        now.emplace_back(contact, isNew);
    }
    std::vector<Contact> left;
    for (const auto& [key, contact] : previous) {
        if (contact.trigger) left.push_back(contact);
    }

    for (auto& [contact, isNew] : now) {
        if (contact.trigger) {
            const TriggerCall call = isNew ? TriggerCall::Enter : TriggerCall::Stay;
            sendTrigger(*contact.a, *contact.b, call);
            sendTrigger(*contact.b, *contact.a, call);
        } else if (isNew) {
            sendCollision(s, *contact.a, *contact.b, contact, false);
            sendCollision(s, *contact.b, *contact.a, contact, true);
        }
    }
    for (Contact& contact : left) {
        sendTrigger(*contact.a, *contact.b, TriggerCall::Exit);
        sendTrigger(*contact.b, *contact.a, TriggerCall::Exit);
    }
}

// A collider leaving for good: its pairs go, and the triggers it was in hear it leave.
void forgetContacts(PhysicsState& s, NativeCollider& collider, bool deliverExits) {
    std::vector<Contact> exits;
    for (auto it = s.touching.begin(); it != s.touching.end();) {
        if (it->second.a == &collider || it->second.b == &collider) {
            if (it->second.trigger) exits.push_back(it->second);
            it = s.touching.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.approaches.begin(); it != s.approaches.end();) {
        if (it->second.a == &collider || pairKey(it->second.a, &collider) == it->first) {
            it = s.approaches.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.found.begin(); it != s.found.end();) {
        if (it->second.a == &collider || it->second.b == &collider) {
            it = s.found.erase(it);
        } else {
            ++it;
        }
    }
    if (!deliverExits) return;
    for (Contact& contact : exits) {
        sendTrigger(*contact.a, *contact.b, TriggerCall::Exit);
        sendTrigger(*contact.b, *contact.a, TriggerCall::Exit);
    }
}

}  // namespace platform
