// Contacts: after each step the touching pairs are read from Bullet's manifolds; the call-ins
// compare them with the pairs of the step before (enter, stay, exit).
#include <algorithm>
#include <array>
#include <cstdint>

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
// of its rigid body. Taken before the calls, which may add components; held inline, as every
// trigger pair is told every step.
class Listeners {
public:
    explicit Listeners(const NativeCollider& nc) {
        const Object& own = nc.component->object();
        add(own);
        if (nc.body != nullptr) {
            const Object& bodyObject = nc.body->component->object();
            if (&bodyObject != &own) add(bodyObject);
        }
    }
    template <typename F>
    void each(F&& call) const {
        for (size_t i = 0; i < std::min(count_, few_.size()); ++i) call(*few_[i]);
        for (Component* c : more_) call(*c);
    }

private:
    void add(const Object& object) {
        for (const auto& c : object.components()) {
            if (count_ < few_.size()) {
                few_[count_] = c.get();
            } else {
                more_.push_back(c.get());
            }
            ++count_;
        }
    }
    std::array<Component*, 12> few_{};
    std::vector<Component*> more_;
    size_t count_ = 0;
};

enum class TriggerCall { Enter, Stay, Exit };

void sendTrigger(NativeCollider& self, NativeCollider& other, TriggerCall call) {
    if (self.component->object().isBeingDestroyed()) return;
    Collider& otherCollider = *other.component;
    Listeners(self).each([&](Component& c) {
        switch (call) {
            case TriggerCall::Enter: c.onTriggerEnter(otherCollider); break;
            case TriggerCall::Stay: c.onTriggerStay(otherCollider); break;
            case TriggerCall::Exit: c.onTriggerExit(otherCollider); break;
        }
    });
}

Vec3 velocityOf(const NativeCollider& nc) { return nc.body != nullptr ? nc.body->velocityBeforeStep : Vec3(0.0f); }

const PhysicsState::Approach* findApproach(const PhysicsState& s, uint64_t key) {
    auto it = std::lower_bound(s.approaches.begin(), s.approaches.end(), key,
                               [](const PhysicsState::Approach& a, uint64_t k) { return a.key < k; });
    return it != s.approaches.end() && it->key == key ? &*it : nullptr;
}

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
    if (const PhysicsState::Approach* approach = findApproach(s, contact.key)) {
        const bool selfIsA = approach->a == &self;
        selfVelocity = selfIsA ? approach->velocityA : approach->velocityB;
        otherVelocity = selfIsA ? approach->velocityB : approach->velocityA;
    }
    collision.relativeVelocity = otherVelocity - selfVelocity;
    Listeners(self).each([&](Component& c) { c.onCollisionEnter(collision); });
}

// Orders entries by key, those of one key in the order read (as std::stable_sort would), by
// sorting small (key, place) pairs and moving each entry once: a step reads hundreds of pairs,
// and a stable sort of the entries themselves moved them many times and took a buffer each step.
template <typename Entry>
void sortByKey(std::vector<Entry>& entries, std::vector<std::pair<uint64_t, uint32_t>>& order, std::vector<Entry>& scratch) {
    if (std::is_sorted(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; })) return;
    order.clear();
    for (size_t i = 0; i < entries.size(); ++i) order.emplace_back(entries[i].key, uint32_t(i));
    std::sort(order.begin(), order.end());
    scratch.clear();
    for (const auto& o : order) scratch.push_back(entries[o.second]);
    entries.swap(scratch);
}

// A pair may come from more than one manifold: one entry per pair, its points in the order read.
void mergeSamePairs(PhysicsState& s, std::vector<Contact>& contacts) {
    sortByKey(contacts, s.sortOrder, s.contactScratch);
    size_t kept = 0;
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (kept > 0 && contacts[kept - 1].key == contacts[i].key) {
            Contact& into = contacts[kept - 1];
            const Contact& from = contacts[i];
            const bool flip = from.a != into.a;
            for (size_t p = 0; p < from.pointCount && into.pointCount < kMaxPointsPerPair; ++p) {
                ContactPoint point = from.points[p];
                if (flip) point.normal = -point.normal;
                into.points[into.pointCount++] = point;
            }
            continue;
        }
        if (kept != i) contacts[kept] = contacts[i];
        ++kept;
    }
    contacts.resize(kept);
}

// The pairs near after this step: those near before keep the velocities of their first step.
void keepApproaches(PhysicsState& s) {
    std::vector<PhysicsState::Approach>& seen = s.approachesSeen;
    sortByKey(seen, s.sortOrder, s.approachScratch);
    seen.erase(std::unique(seen.begin(), seen.end(), [](const auto& x, const auto& y) { return x.key == y.key; }), seen.end());
    auto before = s.approaches.begin();
    for (PhysicsState::Approach& now : seen) {
        while (before != s.approaches.end() && before->key < now.key) ++before;
        if (before != s.approaches.end() && before->key == now.key) now = *before;
    }
    std::swap(s.approaches, s.approachesSeen);
    s.approachesSeen.clear();
}

}  // namespace

void collectContacts(PhysicsState& s) {
    s.found.clear();
    s.approachesSeen.clear();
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
        size_t current = SIZE_MAX;  // this pair's entry in found
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            NativeCollider* ca = colliderOf(*pa, pt.m_index0);
            NativeCollider* cb = colliderOf(*pb, pt.m_index1);
            if (ca == nullptr || cb == nullptr || ca == cb) continue;
            if (ca != lastA || cb != lastB) {
                lastA = ca;
                lastB = cb;
                key = pairKey(ca, cb);
                current = SIZE_MAX;
                s.approachesSeen.push_back(PhysicsState::Approach{key, ca, velocityOf(*ca), velocityOf(*cb)});
            }
            if (pt.getDistance() > kTouching) continue;
            if (current == SIZE_MAX) {
                current = s.found.size();
                Contact& fresh = s.found.emplace_back();
                fresh.key = key;
                fresh.a = ca;
                fresh.b = cb;
                fresh.trigger = ca->trigger || cb->trigger;
            }
            Contact& contact = s.found[current];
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
    mergeSamePairs(s, s.found);
    keepApproaches(s);
    s.contactsPending = true;
}

void deliverFoundContacts(PhysicsState& s) {
    if (!s.contactsPending) return;
    s.contactsPending = false;
    // previous <- last step's pairs, touching <- this step's; the old storage is reused.
    std::vector<Contact> previous = std::move(s.touching);
    s.touching = std::move(s.found);
    s.found = std::move(s.spare);
    s.found.clear();

    // The call-ins may change the world: they work from a list made first. Pairs that stay
    // touching are only told again when one side is a trigger.
    struct Call {
        NativeCollider* a;
        NativeCollider* b;
        TriggerCall trigger;
        bool collision;
        size_t entered;  // the collision's contact in `entered`
    };
    std::vector<Call> calls;
    std::vector<Contact> entered;
    calls.reserve(s.touching.size());
    std::vector<const Contact*> exits;
    size_t p = 0;
    for (const Contact& contact : s.touching) {
        while (p < previous.size() && previous[p].key < contact.key) {
            if (previous[p].trigger) exits.push_back(&previous[p]);
            ++p;
        }
        const bool isNew = p == previous.size() || previous[p].key != contact.key;
        if (!isNew) ++p;
        if (contact.trigger) {
            calls.push_back(Call{contact.a, contact.b, isNew ? TriggerCall::Enter : TriggerCall::Stay, false, 0});
        } else if (isNew) {
            calls.push_back(Call{contact.a, contact.b, TriggerCall::Enter, true, entered.size()});
            entered.push_back(contact);
        }
    }
    for (; p < previous.size(); ++p) {
        if (previous[p].trigger) exits.push_back(&previous[p]);
    }
    for (const Contact* gone : exits) calls.push_back(Call{gone->a, gone->b, TriggerCall::Exit, false, 0});
    s.spare = std::move(previous);  // the exits' pairs are copied into calls; storage kept

    for (const Call& call : calls) {
        if (call.collision) {
            sendCollision(s, *call.a, *call.b, entered[call.entered], false);
            sendCollision(s, *call.b, *call.a, entered[call.entered], true);
        } else {
            sendTrigger(*call.a, *call.b, call.trigger);
            sendTrigger(*call.b, *call.a, call.trigger);
        }
    }
}

// A collider leaving for good: its pairs go, and the triggers it was in hear it leave.
void forgetContacts(PhysicsState& s, NativeCollider& collider, bool deliverExits) {
    auto involves = [&collider](const Contact& c) { return c.a == &collider || c.b == &collider; };
    std::vector<Contact> exits;
    for (const Contact& c : s.touching) {
        if (c.trigger && involves(c)) exits.push_back(c);
    }
    s.touching.erase(std::remove_if(s.touching.begin(), s.touching.end(), involves), s.touching.end());
    s.found.erase(std::remove_if(s.found.begin(), s.found.end(), involves), s.found.end());
    s.approaches.erase(std::remove_if(s.approaches.begin(), s.approaches.end(),
                                      [&collider](const PhysicsState::Approach& a) {
                                          return a.a == &collider || pairKey(a.a, &collider) == a.key;
                                      }),
                       s.approaches.end());
    if (!deliverExits) return;
    for (Contact& contact : exits) {
        sendTrigger(*contact.a, *contact.b, TriggerCall::Exit);
        sendTrigger(*contact.b, *contact.a, TriggerCall::Exit);
    }
}

}  // namespace platform
