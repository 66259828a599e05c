#pragma once
// An engine service that takes part in the frame: input, physics, animation, rendering, sound.
// Each hook is called at its place in the frame order (see docs/architecture.md).

namespace platform {

class Object;
class Component;
class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void pollInput() {}               // 1: the frame's input is read
    virtual void simulate(float /*step*/) {}  // 3: after the components' physics-step calls
    virtual void deliverContacts() {}         // 3: after the simulation
    virtual void animate() {}                 // 7: controllers advance
    virtual void render() {}                  // 9: skipped when nothing draws
    virtual void endFrame() {}                // after 10
    virtual void sceneLoaded(Scene& /*scene*/) {}
    // A scene built in the background is complete and takes over at the next frame: a module
    // readies what it will need for it (the renderer uploads its meshes and pictures), so the
    // first frame of the new scene costs no more than the others.
    virtual void sceneStaged(Scene& /*scene*/) {}
    // One build step of a scene loaded in the background has run (the scene is partial): a
    // module may ready what the step made, so less is left for `sceneStaged`.
    virtual void sceneStepBuilt(Scene& /*scene*/) {}
    virtual void sceneUnloading(Scene& /*scene*/) {}
    virtual void objectDestroyed(Object& /*object*/) {}
    virtual void componentDestroyed(Component& /*component*/) {}
};

}  // namespace platform
