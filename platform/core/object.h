#pragma once
// Scene objects: a name, a tag, a physics layer, an active flag, a transform in a hierarchy,
// and the components that give the object its behaviour.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Scene;

// Counts, per layer, every change that can move, show, hide or re-layer what sits in a scene (a
// transform, the active flag, the layer, the parent, a component switched on or off), under the
// layer of the object changed. Services that mirror the scene, such as the physics world's ray
// casts, compare the counts of the layers they look at to know whether to look again.
uint64_t sceneEditCount(int layer);
void noteSceneEdit(int layer);
void noteSceneEditOnEveryLayer();
// Counts every object shown or hidden in its hierarchy and every component switched on or off:
// what waits to start while switched off needs looking at again only when this moved.
uint64_t activationCount();
void noteActivation();

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and everything below it.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return templateRoot_ != nullptr; }
    bool isBeingDestroyed() const { return destroyRequested_; }

    // Transform, local to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& rotation);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& scale);
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

    // Transform in the world.
    Vec3 position() const { return Vec3(localToWorld()[3]); }
    void setPosition(const Vec3& position);
    Quat rotation() const {
        localToWorld();
        return worldRotation_;
    }
    void setRotation(const Quat& rotation);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 right() const { return rotation() * kVecRight; }
    Vec3 up() const { return rotation() * kVecUp; }
    Vec3 forward() const { return rotation() * kVecForward; }
    void lookAt(const Vec3& target, const Vec3& worldUp = kVecUp);
    void translate(const Vec3& offset, bool inWorldSpace = false);
    void rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);

    const Mat4& localToWorld() const {
        if (worldDirty_) placeInWorld();
        return localToWorld_;
    }
    Mat4 worldToLocal() const;  // kept until the object moves: children placed in the world ask for it
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    void setParent(Object* parent, bool keepWorldTransform = true);
    const std::vector<Object*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // Finds a descendant by name, or by a path of names such as "Arm/Hand".
    Object* find(std::string_view path) const;
    // Finds a descendant at any depth by name.
    Object* findDeep(std::string_view name) const;
    Object& root();
    bool isChildOf(const Object& ancestor) const;

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args);
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    template <typename T>
    T* getComponentInParent(bool includeInactive = true) const;
    template <typename T>
    T* getComponentInChildren(bool includeInactive = true) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = true) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so services may keep what they found.
    uint32_t componentsVersion() const { return componentsVersion_; }

    Scene& scene() const { return *scene_; }
    HandleId handleId() const { return handle_; }

private:
    friend class Scene;
    Object(Scene& scene, std::string name);
    Component& attach(std::unique_ptr<Component> component);
    void markWorldDirty() const;
    void placeInWorld() const;  // works out the world matrix and rotation of a dirty object
    void refreshActiveInHierarchy();
    void markDestroyed();

    Scene* scene_;
    HandleId handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Object* templateRoot_ = nullptr;  // set on every object of a template hierarchy

    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kQuatIdentity;
    Vec3 localScale_{1.0f};
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_ = kQuatIdentity;
    mutable bool worldDirty_ = true;
    mutable Mat4 worldToLocal_{1.0f};
    mutable bool inverseKnown_ = false;  // worldToLocal_ is of the current place (never while dirty)

    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;

    // The last few getComponent answers, good while the component list is unchanged: objects
    // are asked for the same parts every frame, and each search cast every component before it.
    // An answer holds while the list stands, since a part once being destroyed never comes back.
    struct FoundPart {
        const void* type = nullptr;  // componentKey<T>
        void* found = nullptr;       // the T*, or null when there is none
        Component* part = nullptr;   // the same component
    };
    static constexpr size_t kFoundParts = 4;
    mutable std::array<FoundPart, kFoundParts> found_{};
    mutable uint32_t foundVersion_ = 0;
    mutable uint8_t foundNext_ = 0;
};

// One address per type, the key of Object's found parts.
template <typename T>
inline const char componentKey = 0;

}  // namespace platform

#include "platform/core/object_inl.h"
