#pragma once
// The engine: owns the clocks, the random generator, the scheduler, the active scene and the
// services, and runs one frame in the fixed order.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace platform {

struct EngineOptions {
    bool headless = true;
    float fixedFrameTime = 1.0f / 60.0f;  // real frame time of a headless frame
    uint64_t seed = 1;
};

using SceneBuildStep = std::function<void(Scene&)>;

// Progress of a scene loaded in the background: it climbs to `kBuilt` as the build steps are
// built, one a frame; the frame after the last, the modules ready the built scene (the renderer
// sends its meshes and pictures to the GPU) and it is 1 and done.
class SceneLoad {
public:
    static constexpr float kBuilt = 0.9f;
    float progress() const { return progress_; }
    bool done() const { return done_; }
    int index() const { return index_; }

private:
    friend class Engine;
    int index_ = -1;
    size_t stepsDone_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    std::unique_ptr<Scene> staging_;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Scene& scene() { return *scene_; }

    // Scenes by index, each built by steps (a background load runs one step per frame, then
    // readies the scene in a frame of its own).
    void registerScene(int index, std::string name, std::vector<SceneBuildStep> steps);
    bool hasScene(int index) const { return scenes_.count(index) != 0; }
    // Replaces the active scene at the start of the next frame. Unknown indices are logged.
    void loadScene(int index);
    std::shared_ptr<const SceneLoad> loadSceneAsync(int index);
    // Replaces the active scene right away (tests and start-up).
    void replaceSceneNow(int index);
    void replaceSceneNow(int index, std::string name, const std::vector<SceneBuildStep>& steps);
    const std::string& activeSceneName() const { return scene_->name(); }
    int activeSceneIndex() const { return scene_->index(); }

    // Services: modules take part in the frame; any object can be registered for lookup.
    template <typename T>
    T& addModule(std::unique_ptr<T> module);
    template <typename T>
    void setService(T* service) {
        const size_t slot = serviceSlot<std::remove_cv_t<T>>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <typename T>
    T* service() const;

    void runFrame();
    void runFrames(uint64_t count);
    // The real frame time of the next frame only, instead of the fixed or measured one (a
    // replay gives each frame the time it had when it was recorded). Set it before runFrame().
    void setNextFrameTime(float seconds) { nextFrameTime_ = seconds; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Called at the start of every frame before input is polled (the headless harness injects
    // input here).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    // Called after every frame (tools such as the run summary watch here).
    void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

    // Time per frame spent outside rendering, in milliseconds, one entry per frame.
    const std::vector<float>& simulationMilliseconds() const { return simMs_; }

    // Module notifications, called by the scene.
    void objectDestroyed(Object& object);
    void componentDestroyed(Component& component);

private:
    struct SceneDefinition {
        std::string name;
        std::vector<SceneBuildStep> steps;
    };
    void applyPendingLoad();
    void activate(std::unique_ptr<Scene> next);
    void runPhysics();
    float nextRealFrameTime();

    EngineOptions options_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<Scene> scene_;
    std::map<int, SceneDefinition> scenes_;
    int pendingLoad_ = -1;
    std::shared_ptr<SceneLoad> asyncLoad_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // Each service type gets a slot number the first time it is named: components look their
    // services up every frame, and hashing a type's name each time cost more than the lookup.
    static size_t nextServiceSlot();
    template <typename T>
    static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }
    std::vector<void*> services_;
    std::function<void()> beforeFrame_;
    std::function<void()> afterFrame_;
    std::vector<float> simMs_;
    std::chrono::steady_clock::time_point lastFrameStart_;
    std::optional<float> nextFrameTime_;
    bool firstFrame_ = true;
    bool quitRequested_ = false;
};

template <typename T>
T& Engine::addModule(std::unique_ptr<T> module) {
    T& ref = *module;
    setService<T>(&ref);
    modules_.push_back(std::move(module));
    return ref;
}

template <typename T>
T* Engine::service() const {
    const size_t slot = serviceSlot<std::remove_cv_t<T>>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
}

}  // namespace platform
