#pragma once
// The boxes ray casts walk: every collider shape in the world (each part of a compound body on
// its own), in a box tree per layer, so a ray opens only the trees of its mask. It is rebuilt
// on the first ray cast after the world changed (only refitted while the same shapes stay), so
// a step's hundreds of rays share one build; boxes, spheres and capsules are met by exact tests
// instead of Bullet's general convex cast.
#include <cstdint>
#include <vector>

#include "platform/physics/native.h"

namespace platform {

struct RayLeaf {
    btVector3 lo, hi;
    btTransform transform;  // the shape's world pose
    const btCollisionShape* shape = nullptr;
    const btCollisionObject* object = nullptr;
    NativeCollider* collider = nullptr;
    uint32_t layers = 0;
};

struct RayNode {
    btVector3 lo, hi;
    uint32_t layers = 0;
    int left = -1, right = -1;  // children of an inner node
    int first = 0, count = 0;   // leaves of a leaf node (count > 0)
};

struct RayIndexHit {
    NativeCollider* collider = nullptr;
    float fraction = 1.0f;  // along from..to
    btVector3 normal{0, 0, 0};
};

class RayIndex {
public:
    void markStale() { stale_ = true; }
    bool stale() const { return stale_; }
    // A shape was made or let go: a shape met at the next gathering may stand at the address of
    // one gone, so no box is taken over from the last gathering.
    void forgetBoxes() {
        stale_ = true;
        boxesKnown_ = false;
    }
    // Reads the shapes where Bullet holds them now.
    void rebuild(const btCollisionObjectArray& objects);

    // The closest shape on `layers` along from..to that does not hold `origin`.
    RayIndexHit closest(const Vec3& from, const Vec3& to, uint32_t layers, const Vec3& origin) const;

private:
    // Takes the next shape into gathered_[count]; a shape standing where it stood at the last
    // gathering keeps its box.
    void addLeaf(const btCollisionShape* shape, const btTransform& transform, const btCollisionObject* object,
                 NativeCollider* collider, size_t& count);
    int buildNode(int first, int count);

    struct Centre {
        float at[3];
        int leaf;
    };
    bool sameShapes() const;
    void refit();

    std::vector<RayLeaf> gathered_;  // this step's shapes, in the world's order
    std::vector<RayLeaf> leaves_;    // the same in the tree's order
    std::vector<int> slots_;         // where each gathered shape stands among the leaves
    std::vector<Centre> centres_;    // the build sorts these, then the leaves take their order
    int refits_ = 0;
    std::vector<RayNode> nodes_;
    std::vector<int> roots_;  // a tree per layer
    bool stale_ = true;
    bool boxesKnown_ = false;  // gathered_ holds the last gathering, its shapes all still alive
    bool moved_ = false;       // this gathering found a shape that came, went or moved
};

}  // namespace platform
