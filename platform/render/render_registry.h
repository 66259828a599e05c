#pragma once
// The drawable components of the live scene, kept by the renderer so that a frame does not
// search the whole scene. Components add themselves when they are created (templates never
// are) and leave when the engine reports them destroyed.
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class Engine;

enum class RenderKind { Camera, Mesh, SkinnedMesh, Light, Sprite, Line, Particles, Rain, Lighting, Count };

class RenderRegistry {
public:
    void add(Component& component, RenderKind kind);
    void remove(Component& component);
    void clear();
    const std::vector<Component*>& of(RenderKind kind) const { return lists_[static_cast<size_t>(kind)]; }

private:
    std::array<std::vector<Component*>, static_cast<size_t>(RenderKind::Count)> lists_;
    std::unordered_map<const Component*, RenderKind> kinds_;
};

// Adds the component to the engine's renderer, if it has one (headless runs without pictures
// have none, and nothing needs to be kept).
void registerDrawable(Component& component, RenderKind kind);

}  // namespace platform
