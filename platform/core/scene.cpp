/*
 * Owns the objects of a scene and drives the calls of their components: creation, start, the frame
 * calls and the goodbye. A component enters through componentAttached, which files it in the lists
 * its frame calls ask for; runCreate then queues it for runStarts, and the frame calls go to
 * started components only. Destroying marks things, and collectDestroyed later takes them out of
 * the lists and frees them, so pointers stay good in between. While a scene is built or a
 * hierarchy is copied, creation calls are held back until the whole is in place.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

Scene::Scene(Engine& engine, int index, std::string name) : engine_(&engine), index_(index), name_(std::move(name)) {}

// The body runs before the members go, so goodbye calls still find the lists they may use.
Scene::~Scene() { destroyAll(); }

Object& Scene::createObject(std::string name, Object* parent) {
    // The constructor is private with Scene as a friend, so make_unique could not call it.
    objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    Object& object = *objects_.back();
    if (parent != nullptr) {
        // Handed down before any component is attached, since componentAttached reads it to tell
        // parts that are never run.
        object.templateRoot_ = parent->templateRoot_;
        object.setParent(parent, false);
        // Without this the child would outlive its parent and be left with a pointer to a freed
        // object.
        if (parent->destroyRequested_) object.markDestroyed();
    }
    object.refreshActiveInHierarchy();
    return object;
}

Object& Scene::createTemplate(std::string name) {
    Object& object = createObject(std::move(name));
    // A template's root points to itself, and whatever is created or copied under it takes the
    // same root.
    object.templateRoot_ = &object;
    object.refreshActiveInHierarchy();
    return object;
}

// Copies objects without their components, each parent before its children, so the first pair is
// the root of the copy.
void Scene::copyHierarchy(const Object& source, Object* parent, std::vector<std::pair<const Object*, Object*>>& pairs) {
    Object& copy = createObject(source.name_, nullptr);
    copy.tag_ = source.tag_;
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    copy.localPosition_ = source.localPosition_;
    copy.localRotation_ = source.localRotation_;
    copy.localScale_ = source.localScale_;
    if (parent != nullptr) {
        // The mark comes from the new parent, not from the source: a template copied into the
        // scene gives live objects.
        copy.templateRoot_ = parent->templateRoot_;
        copy.setParent(parent, false);
    }
    pairs.emplace_back(&source, &copy);
    for (const Object* child : source.children_) copyHierarchy(*child, &copy, pairs);
}

Object& Scene::instantiate(const Object& source, Object* parent) {
    std::vector<std::pair<const Object*, Object*>> pairs;
    // A count rather than a flag, because the overload with a pose wraps this one; the creation
    // calls run when the outermost level brings it back to 0.
    ++deferCreate_;
    {
        CloneScope scope;
        copyHierarchy(source, parent, pairs);
        // Every handle inside the source hierarchy maps to its counterpart in the copy, so
        // references copied along with the components point into the copy.
        for (auto& [from, to] : pairs) {
            scope.map(from->handle_, to->handle_);
            // Handles are reserved for all components before the first is cloned, so a reference
            // to one cloned later can be mapped too.
            for (const auto& c : from->components_) scope.map(c->handle_, HandleRegistry::reserve());
        }
        for (auto& [from, to] : pairs) {
            for (const auto& c : from->components_) {
                if (c->destroyRequested_) continue;
                to->attach(c->clone());
            }
        }
    }
    Object& root = *pairs.front().second;
    // A local pose means little without its parent. With a plain parent at x 10 and the source at
    // local x 1, the copy would land at 1 instead of 11.
    if (parent == nullptr && source.parent_ != nullptr) {
        root.setPosition(source.position());
        root.setRotation(source.rotation());
    }
    for (auto& [from, to] : pairs) to->refreshActiveInHierarchy();
    --deferCreate_;
    if (deferCreate_ == 0 && !building_) runPendingCreates();
    return root;
}

Object& Scene::instantiate(const Object& source, const Vec3& position, const Quat& rotation, Object* parent) {
    // Placed before the creation calls run, so they see the final pose.
    ++deferCreate_;
    Object& copy = instantiate(source, parent);
    copy.setPosition(position);
    copy.setRotation(rotation);
    --deferCreate_;
    if (deferCreate_ == 0 && !building_) runPendingCreates();
    return copy;
}

void Scene::componentAttached(Component& component) {
    components_.push_back(&component);
    // Asked once and kept: collectDestroyed uses the same bits to know which lists hold the
    // component.
    component.frameCalls_ = component.frameCalls();
    // Numbers only grow, so adding at the end keeps lateUpdaters_ sorted by order_, as latePlaceOf
    // needs.
    component.order_ = nextOrder_++;
    if (component.frameCalls_ & kUpdateCall) updaters_.push_back(&component);
    if (component.frameCalls_ & kPhysicsStepCall) physicsSteppers_.push_back(&component);
    if (component.frameCalls_ & kLateUpdateCall) lateUpdaters_.push_back(&component);
    // The part is already in the frame lists, but it never reaches awaitingStart_, so it stays
    // unstarted and runnable turns it away.
    if (component.object_->templateRoot_ != nullptr) return;  // template parts are never run
    if (building_ || deferCreate_ > 0) {
        awaitingCreate_.push_back(&component);
    } else {
        runCreate(component);
    }
}

void Scene::runCreate(Component& component) {
    if (component.created_ || component.destroyRequested_) return;
    // Set before the call, so it cannot run twice; it also tells collectDestroyed that a goodbye
    // call is owed.
    component.created_ = true;
    component.onCreate();
    // Queued after onCreate returns, so parts created from within that call start ahead of this
    // one.
    awaitingStart_.push_back(&component);
    startsAdded_ = true;
}

void Scene::endBuild() {
    building_ = false;
    runPendingCreates();
}

void Scene::runPendingCreates() {
    std::vector<Component*> pending;
    // Emptied first, because onCreate may instantiate more and so add to awaitingCreate_ during
    // the walk.
    pending.swap(awaitingCreate_);
    for (Component* c : pending) runCreate(*c);
}

void Scene::runStarts() {
    const size_t count = awaitingStart_.size();
    // What waits here is switched off (the rest started last time): it can start only once
    // something is switched on or more is added.
    if (!startsAdded_ && activationCount() == startsCheckedAt_) return;
    startsAdded_ = false;
    // Read before the calls: an onStart that switches something on moves the count past this
    // value, and the next run looks again.
    const uint64_t activations = activationCount();
    std::vector<Component*> later;
    // Walks by index, since onStart may add to the list and move its storage.
    for (size_t i = 0; i < count; ++i) {
        Component* c = awaitingStart_[i];
        if (c->destroyRequested_) continue;
        if (!c->isActiveAndEnabled()) {
            later.push_back(c);
            continue;
        }
        c->started_ = true;
        c->onStart();
    }
    // Components created by the calls above wait for the next frame.
    for (size_t i = count; i < awaitingStart_.size(); ++i) later.push_back(awaitingStart_[i]);
    awaitingStart_.swap(later);
    startsCheckedAt_ = activations;
}

namespace {
// Asked right before each call, so a component switched off, or whose object was destroyed,
// earlier in the same pass is left out.
inline bool runnable(const Component* c) {
    return c->started() && c->enabled() && !c->object().isBeingDestroyed() && c->object().activeInHierarchy();
}
}  // namespace

void Scene::runUpdates() {
    // Components attached by the calls land beyond this count and wait for the next pass; indexing
    // survives the list growing.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (runnable(c)) c->onUpdate();
    }
}

void Scene::runPhysicsSteps() {
    const size_t count = physicsSteppers_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = physicsSteppers_[i];
        if (runnable(c)) c->onPhysicsStep();
    }
}

// The list may shrink or grow during this walk, so the position and the end are members that
// restLateUpdate and wakeLateUpdate correct. Orders from lateNewFrom_ on belong to components
// attached during the pass.
void Scene::runLateUpdates() {
    lateRunning_ = true;
    lateNext_ = 0;
    lateEnd_ = lateUpdaters_.size();
    lateNewFrom_ = nextOrder_;
    while (lateNext_ < lateEnd_) {
        // Moves on before the call: if the component at index 2 rests itself, lateNext_ drops from
        // 3 to 2, where its successor now sits.
        Component* c = lateUpdaters_[lateNext_++];
        if (runnable(c)) c->onLateUpdate();
    }
    lateRunning_ = false;
}

// Gives the component's own place when it is listed, or the place it would take when it is
// resting.
std::vector<Component*>::iterator Scene::latePlaceOf(const Component& component) {
    return std::lower_bound(lateUpdaters_.begin(), lateUpdaters_.end(), component.order_,
                            [](const Component* c, uint64_t order) { return c->order_ < order; });
}

void Scene::restLateUpdate(Component& component) {
    if (component.lateResting_ || !(component.frameCalls_ & kLateUpdateCall)) return;
    auto it = latePlaceOf(component);
    if (it == lateUpdaters_.end() || *it != &component) return;
    const size_t at = size_t(it - lateUpdaters_.begin());
    lateUpdaters_.erase(it);
    component.lateResting_ = true;
    if (!lateRunning_) return;
    // With lateNext_ 3 and lateEnd_ 5, resting index 1 gives 2 and 4, and resting index 4 gives 3
    // and 4.
    if (at < lateNext_) --lateNext_;
    if (at < lateEnd_) --lateEnd_;
}

void Scene::wakeLateUpdate(Component& component) {
    if (!component.lateResting_) return;
    component.lateResting_ = false;
    auto it = latePlaceOf(component);
    const size_t at = size_t(it - lateUpdaters_.begin());
    lateUpdaters_.insert(it, &component);
    if (!lateRunning_) return;
    // A component put back behind the walk waits for the next pass; one put at lateNext_ or later,
    // if older than the pass, is still called in this one.
    if (at < lateNext_) ++lateNext_;
    // Judged by order, since position cannot tell at the boundary: with lateNewFrom_ 12, waking
    // order 7 widens the pass by one, while order 12 was attached during it and stays outside.
    if (component.order_ < lateNewFrom_) ++lateEnd_;
}

void Scene::destroy(Object& object) {
    if (object.destroyRequested_) return;
    object.markDestroyed();
    pendingDestroy_ = true;
}

void Scene::destroy(Object& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        destroy(object);
        return;
    }
    // Held as a Ref because the object may be freed before its time; runDelayedDestroys then reads
    // null and drops the entry.
    timedDestroys_.push_back({Ref<Object>(&object), engine_->time().time() + delaySeconds});
}

void Scene::destroy(Component& component) {
    component.destroyRequested_ = true;
    pendingDestroy_ = true;
}

void Scene::runDelayedDestroys() {
    if (timedDestroys_.empty()) return;
    const double now = engine_->time().time();
    auto keep = timedDestroys_.begin();
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end(); ++it) {
        Object* object = it->object.get();
        if (object == nullptr) continue;
        if (now >= it->at) {
            destroy(*object);
            continue;
        }
        *keep++ = *it;
    }
    timedDestroys_.erase(keep, timedDestroys_.end());
}

namespace {

// Drops from list the entries of gone, which appear in list in the same order (both were
// gathered in list's order; whatever was added since sits at its end): one walk comparing
// pointers, without looking into the things themselves.
template <typename T, typename Key>
void dropInOrder(std::vector<T>& list, const std::vector<Key*>& gone, Key* (*key)(const T&)) {
    // From A B C D with gone B D, C moves into B's place and A C remain. An entry of gone that is
    // not in list would stall next and keep everything to be dropped after it, so callers must
    // pass only what the list holds.
    size_t next = 0;
    auto keep = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (next < gone.size() && key(*it) == gone[next]) {
            ++next;
            continue;
        }
        if (keep != it) *keep = std::move(*it);
        ++keep;
    }
    list.erase(keep, list.end());
}

Component* itself(Component* const& c) { return c; }
Object* ownedObject(const std::unique_ptr<Object>& o) { return o.get(); }

// Needs a vector sorted with std::less, which orders unrelated pointers where a plain < gives no
// such promise.
bool among(const std::vector<Object*>& sorted, const Object* o) {
    return std::binary_search(sorted.begin(), sorted.end(), o, std::less<const Object*>());
}

}  // namespace

bool Scene::collectDestroyed() {
    if (!pendingDestroy_) return false;
    // Cleared before the goodbye calls, so a destroy() made inside one sets it again and is not
    // lost.
    pendingDestroy_ = false;

    // One pass removes what was destroyed when it began. What a goodbye call destroys is left,
    // still answering, to the next pass (destroy() asks for one), so nothing is freed while a
    // list still holds it.
    std::vector<Component*> going;
    for (Component* c : components_) {
        if (c->destroyRequested_) going.push_back(c);
    }
    std::vector<Object*> goingObjects;
    for (const auto& o : objects_) {
        if (o->destroyRequested_) goingObjects.push_back(o.get());
    }

    // Goodbye calls first, while everything still answers.
    for (Component* c : going) {
        // Parts that never had onCreate, such as those of templates, get no goodbye.
        if (c->created_) c->onDestroy();
    }
    for (Object* o : goingObjects) engine_->objectDestroyed(*o);
    for (Component* c : going) engine_->componentDestroyed(*c);
    engine_->scheduler().dropOrphans();

    dropInOrder(components_, going, &itself);
    for (auto [list, call] : {std::pair{&updaters_, kUpdateCall}, std::pair{&physicsSteppers_, kPhysicsStepCall},
                              std::pair{&lateUpdaters_, kLateUpdateCall}}) {
        std::vector<Component*> gone;
        for (Component* c : going) {
            // A resting component is not in lateUpdaters_, and naming it would stall dropInOrder.
            if ((c->frameCalls_ & call) && !(call == kLateUpdateCall && c->lateResting_)) gone.push_back(c);
        }
        if (!gone.empty()) dropInOrder(*list, gone, &itself);
    }
    std::vector<const Component*> sortedGoing(going.begin(), going.end());
    std::sort(sortedGoing.begin(), sortedGoing.end(), std::less<const Component*>());
    auto isGoing = [&](const Component* c) {
        return std::binary_search(sortedGoing.begin(), sortedGoing.end(), c, std::less<const Component*>());
    };
    if (!awaitingStart_.empty())
        awaitingStart_.erase(std::remove_if(awaitingStart_.begin(), awaitingStart_.end(), isGoing), awaitingStart_.end());
    if (!awaitingCreate_.empty())
        awaitingCreate_.erase(std::remove_if(awaitingCreate_.begin(), awaitingCreate_.end(), isGoing), awaitingCreate_.end());

    std::vector<Object*> sortedObjects = goingObjects;
    std::sort(sortedObjects.begin(), sortedObjects.end(), std::less<const Object*>());
    // Components destroyed on their own leave objects that stay.
    std::vector<Object*> keptObjects;
    // Gathered before any component is freed, since object_ is read here; from then on isGoing
    // compares addresses alone.
    for (Component* c : going) {
        if (c->object_ != nullptr && !among(sortedObjects, c->object_)) keptObjects.push_back(c->object_);
    }
    std::sort(keptObjects.begin(), keptObjects.end(), std::less<const Object*>());
    keptObjects.erase(std::unique(keptObjects.begin(), keptObjects.end()), keptObjects.end());
    for (Object* o : keptObjects) {
        auto& list = o->components_;
        const size_t before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return isGoing(c.get()); }), list.end());
        // Makes getComponent drop its stored answers, which may hold the address of a part just
        // freed.
        if (list.size() != before) ++o->componentsVersion_;
    }
    for (Object* o : goingObjects) {
        Object* parent = o->parent_;
        // Only a parent that stays needs its child list mended; one that goes takes its list with
        // it.
        if (parent != nullptr && !among(sortedObjects, parent)) {
            auto& siblings = parent->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
    }
    // Comes last, as it frees the objects and the components they own, and the loop above still
    // reads their parents.
    dropInOrder(objects_, goingObjects, &ownedObject);
    return true;
}

void Scene::destroyAll() {
    for (const auto& o : objects_) o->markDestroyed();
    // The objects were marked without destroy(), and collectDestroyed returns at once unless this
    // is set.
    pendingDestroy_ = true;
    // A goodbye call that destroys something more leaves it to a further pass.
    for (int pass = 0; pass < 8 && collectDestroyed(); ++pass) {}
    timedDestroys_.clear();
}

// The earliest created match wins, since objects_ keeps creation order through every removal.
Object* Scene::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->name_ == name && o->activeInHierarchy_ && !o->destroyRequested_) return o.get();
    }
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_) return o.get();
    }
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> result;
    for (const auto& o : objects_) {
        if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_) result.push_back(o.get());
    }
    return result;
}

// Inactive objects are included here, unlike in the searches above.
std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> result;
    for (const auto& o : objects_) {
        if (o->parent_ == nullptr && o->templateRoot_ == nullptr && !o->destroyRequested_) result.push_back(o.get());
    }
    return result;
}

}  // namespace platform
