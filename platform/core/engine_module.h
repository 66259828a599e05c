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
    virtual void sceneUnloading(Scene& /*scene*/) {}
    virtual void objectDestroyed(Object& /*object*/) {}
    virtual void componentDestroyed(Component& /*component*/) {}
};

}  // namespace platform
