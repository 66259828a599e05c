/*
 * Implements the scene object: its place in the parent tree, its transform, its active state and
 * its components. Local position, rotation and scale are the stored truth; world setters convert
 * through the parent into local values. A change marks the object and its descendants dirty, and
 * placeInWorld later rebuilds the world matrix from the parent's. Active state is cached per
 * object and pushed down the tree, calling components' onEnable or onDisable where it flips. Edits
 * and activations also raise process-wide counters, so a reader can compare counts to learn
 * whether something changed.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <array>

#include "platform/core/scene.h"

namespace platform {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) { handle_ = HandleRegistry::add(this); }

Object::~Object() {
    // Components go first: their destructors may still look at their object.
    components_.clear();
    // The handle goes last, so a Ref to this object still resolves while its components are being
    // destroyed.
    HandleRegistry::remove(handle_);
}

namespace {
std::array<uint64_t, 32> gSceneEdits{};
uint64_t gActivations = 0;
}  // namespace

uint64_t activationCount() { return gActivations; }
void noteActivation() { ++gActivations; }

// The mask keeps the index within the 32 counters by wrapping: layer 33 reads counter 1, and -1
// reads counter 31.
uint64_t sceneEditCount(int layer) { return gSceneEdits[size_t(layer) & 31u]; }
void noteSceneEdit(int layer) { ++gSceneEdits[size_t(layer) & 31u]; }
void noteSceneEditOnEveryLayer() {
    for (uint64_t& count : gSceneEdits) ++count;
}

void Object::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    // Both layers are counted, the one left and the one joined, since the contents of each have
    // changed.
    noteSceneEdit(layer_);
    layer_ = clamped;
    noteSceneEdit(layer_);
}

void Object::setLayerRecursively(int layer) {
    setLayer(layer);
    for (Object* child : children_) child->setLayerRecursively(layer);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void Object::refreshActiveInHierarchy() {
    // Needs the object's own flag, no template root and an active parent. Switching on a child of
    // an inactive parent therefore only records the flag; its components hear onEnable once the
    // parent is switched on and this runs down to the child.
    bool now = activeSelf_ && templateRoot_ == nullptr && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        // Stored before the callbacks and the recursion: components see the new state, and
        // children compute theirs from it.
        activeInHierarchy_ = now;
        noteSceneEdit(layer_);
        noteActivation();
        for (const auto& c : components_) {
            if (!c->created_ || !c->enabled_) continue;
            if (now) {
                c->onEnable();
            } else {
                c->onDisable();
            }
        }
    }
    for (Object* child : children_) child->refreshActiveInHierarchy();
}

void Object::markWorldDirty() const {
    noteSceneEdit(layer_);
    // A dirty object's descendants are dirty already, and were counted when they became so:
    // whoever read a descendant's place since made its ancestors clean too.
    if (worldDirty_) return;
    worldDirty_ = true;
    // The cached inverse belongs to the old matrix. The early return above may skip this, because
    // the inverse was already dropped when the object first became dirty.
    inverseKnown_ = false;
    for (const Object* child : children_) child->markWorldDirty();
}

void Object::setLocalPosition(const Vec3& position) {
    localPosition_ = position;
    markWorldDirty();
}

void Object::setLocalRotation(const Quat& rotation) {
    // Normalized on entry because the matrix conversion expects a unit quaternion, and repeated
    // small turns would otherwise drift from unit length.
    localRotation_ = glm::normalize(rotation);
    markWorldDirty();
}

void Object::setLocalScale(const Vec3& scale) {
    localScale_ = scale;
    markWorldDirty();
}

namespace {

// Every object's matrix is a translation, a rotation and a scale, so its last row is always
// 0, 0, 0, 1: the products below leave out the terms that only add zeros and keep the order
// of the full product's sums, so they give the full 4x4 product's values (a zero's sign aside)
// for a fraction of its work. Bones are placed again every frame, and this was the largest
// single cost of a frame outside drawing.
Mat4 localMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    // Scaling the rotation's columns applies the scale first, along the object's own axes, then
    // the turn, then the move.
    return Mat4(Vec4(turn[0] * scale.x, 0.0f), Vec4(turn[1] * scale.y, 0.0f), Vec4(turn[2] * scale.z, 0.0f),
                Vec4(position, 1.0f));
}

Mat4 affineProduct(const Mat4& parent, const Mat4& local) {
    const Vec3 a0(parent[0]), a1(parent[1]), a2(parent[2]), a3(parent[3]);
    Mat4 result;
    for (int j = 0; j < 3; ++j) result[j] = Vec4(a0 * local[j][0] + a1 * local[j][1] + a2 * local[j][2], 0.0f);
    result[3] = Vec4(a0 * local[3][0] + a1 * local[3][1] + a2 * local[3][2] + a3, 1.0f);
    return result;
}

}  // namespace

void Object::placeInWorld() const {
    const Mat4 local = localMatrix(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        // The parent's localToWorld() must come before the read of its worldRotation_ below, which
        // is a plain cached field that placeInWorld fills.
        localToWorld_ = affineProduct(parent_->localToWorld(), local);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

Mat4 Object::worldToLocal() const {
    const Mat4& world = localToWorld();
    // Inverting is costly, so it is done on first request and kept until the object is next marked
    // dirty.
    if (!inverseKnown_) {
        worldToLocal_ = glm::inverse(world);
        inverseKnown_ = true;
    }
    return worldToLocal_;
}

Vec3 Object::lossyScale() const {
    Vec3 scale = localScale_;
    // Multiplies scales axis by axis and ignores rotations, so under a turned, unevenly scaled
    // parent it is only an approximation of the true world scale.
    for (const Object* p = parent_; p != nullptr; p = p->parent_) scale *= p->localScale_;
    return scale;
}

void Object::setPosition(const Vec3& position) {
    if (parent_ == nullptr) {
        setLocalPosition(position);
    } else {
        // Uses the parent's inverse, not this object's own, because a local position is expressed
        // in the parent's space.
        setLocalPosition(Vec3(parent_->worldToLocal() * Vec4(position, 1.0f)));
    }
}

void Object::setRotation(const Quat& rotation) {
    if (parent_ == nullptr) {
        setLocalRotation(rotation);
    } else {
        setLocalRotation(glm::inverse(parent_->rotation()) * rotation);
    }
}

void Object::setPositionAndRotation(const Vec3& position, const Quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

void Object::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 direction = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // left alone.
    if (glm::dot(direction, direction) < 1e-12f) return;
    setRotation(lookRotation(direction, worldUp));
}

void Object::translate(const Vec3& offset, bool inWorldSpace) {
    // A local offset is turned by the object's rotation but not scaled, so its length stays in
    // world units.
    setPosition(position() + (inWorldSpace ? offset : rotation() * offset));
}

void Object::rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    Quat delta = eulerToQuat(eulerDegrees);
    if (inWorldSpace) {
        // Multiplying on the left turns about the world's axes; on the right, as below, about the
        // object's own.
        setRotation(delta * rotation());
    } else {
        setLocalRotation(localRotation_ * delta);
    }
}

Vec3 Object::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Object::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

void Object::setParent(Object* parent, bool keepWorldTransform) {
    if (parent == parent_ || parent == this) return;
    if (parent != nullptr && parent->isChildOf(*this)) return;  // would make a loop
    // Read before the links change, since afterwards these would be worked out under the new
    // parent.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    // Even with unchanged local values the world place now depends on another parent. Without
    // keepWorldTransform the local values stay and the object may jump.
    markWorldDirty();
    if (keepWorldTransform) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3
        // locally. An axis the parent flattens to 0 can't be restored and gets 0.
        setLocalScale(Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f));
    }
    // The new parent may differ in active state, so this can enable or disable the whole subtree.
    refreshActiveInHierarchy();
}

// Follows names separated by slashes, one level of children per part: "a/b" is child b of child a.
// An empty path returns this object. The first child with a matching name is taken without
// backtracking, so a later sibling of the same name is not searched.
Object* Object::find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const Object* child : current->children_) {
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

// Depth first, without testing this object itself: a match deep under the first child is found
// before a direct second child of that name.
Object* Object::findDeep(std::string_view name) const {
    for (Object* child : children_) {
        if (child->name_ == name) return child;
        if (Object* found = child->findDeep(name)) return found;
    }
    return nullptr;
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return *o;
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* p = parent_; p != nullptr; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

Component& Object::attach(std::unique_ptr<Component> component) {
    // The reference stays valid after the move below, which hands over ownership but leaves the
    // component where it is.
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    // Told last, when the component already knows its object and is in the list.
    scene_->componentAttached(c);
    return c;
}

// Only sets flags on the object, its components and its descendants; nothing is freed here. An
// object already marked ends the walk, so repeated requests cost nothing.
void Object::markDestroyed() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    for (const auto& c : components_) c->destroyRequested_ = true;
    for (Object* child : children_) child->markDestroyed();
}

}  // namespace platform
