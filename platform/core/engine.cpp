/*
 * Runs the frame loop and swaps scenes. runFrame advances the clock and then goes through input,
 * pending loads, physics, updates, animation, rendering and clean-up in a fixed order, calling
 * modules in the order they were added. loadScene and loadSceneAsync only record a request, which
 * applyPendingLoad takes up between input and physics, so the active scene is not replaced in the
 * middle of its updates. replaceSceneNow swaps at once, and both ways end in activate().
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {
// More physics steps than this in one frame means the game cannot keep up; the backlog is
// dropped rather than letting each frame take longer than the last.
constexpr int kMaxPhysicsStepsPerFrame = 64;
using Clock = std::chrono::steady_clock;
}  // namespace

// The counter is shared by the whole process, so an engine's service table can hold null gaps for
// types it never registered.
size_t Engine::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::Engine(EngineOptions options) : options_(options), random_(options.seed), scheduler_(time_) {
    // An empty scene with index -1 means scene() has something to return before the first load.
    scene_ = std::make_unique<Scene>(*this, -1, "Empty");
}

Engine::~Engine() {
    scheduler_.clear();
    if (scene_) {
        for (auto& m : modules_) m->sceneUnloading(*scene_);
        scene_->destroyAll();
        scene_.reset();
    }
    // A caller may still hold the SceneLoad, so its half-built scene is dropped here by hand;
    // otherwise it could outlive the engine it refers to. Scenes go before modules because
    // destroying objects notifies the modules.
    if (asyncLoad_) asyncLoad_->staging_.reset();
    modules_.clear();
}

void Engine::registerScene(int index, std::string name, std::vector<SceneBuildStep> steps) {
    scenes_[index] = SceneDefinition{std::move(name), std::move(steps)};
}

void Engine::loadScene(int index) {
    if (!hasScene(index)) {
        log("scene: there is no scene with index ", index, "; staying in \"", scene_->name(), "\"");
        return;
    }
    // A later request in the same frame overwrites this one.
    pendingLoad_ = index;
}

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(int index) {
    if (!hasScene(index)) {
        log("scene: there is no scene with index ", index, "; staying in \"", scene_->name(), "\"");
        return nullptr;
    }
    asyncLoad_ = std::make_shared<SceneLoad>();
    asyncLoad_->index_ = index;
    asyncLoad_->staging_ = std::make_unique<Scene>(*this, index, scenes_[index].name);
    asyncLoad_->staging_->beginBuild();
    return asyncLoad_;
}

void Engine::activate(std::unique_ptr<Scene> next) {
    scheduler_.clear();  // sequences stop with their scene
    for (auto& m : modules_) m->sceneUnloading(*scene_);
    scene_->destroyAll();  // while the scene is still the active one
    scene_ = std::move(next);
    // Runs after the swap, so code called from here on finds the new scene through scene().
    scene_->endBuild();
    for (auto& m : modules_) m->sceneLoaded(*scene_);
}

void Engine::replaceSceneNow(int index, std::string name, const std::vector<SceneBuildStep>& steps) {
    auto next = std::make_unique<Scene>(*this, index, std::move(name));
    next->beginBuild();
    // The old scene stays active while the steps run, so a step must use the scene it is handed,
    // not the engine's.
    for (const auto& step : steps) step(*next);
    activate(std::move(next));
}

void Engine::replaceSceneNow(int index) {
    if (!hasScene(index)) {
        log("scene: there is no scene with index ", index, "; staying in \"", scene_->name(), "\"");
        return;
    }
    const SceneDefinition& definition = scenes_[index];
    replaceSceneNow(index, definition.name, definition.steps);
}

void Engine::applyPendingLoad() {
    if (asyncLoad_) {
        SceneLoad& load = *asyncLoad_;
        const auto& steps = scenes_[load.index_].steps;
        if (load.done_) {
            // The load is taken out and cleared before activate(), so a load requested while the
            // scenes change is kept. A plain loadScene() waiting at this moment is discarded.
            std::unique_ptr<Scene> next = std::move(load.staging_);
            asyncLoad_.reset();
            pendingLoad_ = -1;
            activate(std::move(next));
            return;
        }
        if (load.stepsDone_ < steps.size()) {
            steps[load.stepsDone_](*load.staging_);
            ++load.stepsDone_;
            for (auto& m : modules_) m->sceneStepBuilt(*load.staging_);
            load.progress_ = SceneLoad::kBuilt * float(load.stepsDone_) / float(steps.size());
        } else {
            // Every step is built: the modules ready the scene in a frame of their own, so their
            // work never lands on top of a step's. It replaces the active scene at the next
            // frame start.
            for (auto& m : modules_) m->sceneStaged(*load.staging_);
            load.progress_ = 1.0f;
            load.done_ = true;
        }
    }
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared first, so a loadScene() made while the new scene is built waits for the next
        // frame. An unfinished background load carries on and replaces this scene later.
        pendingLoad_ = -1;
        replaceSceneNow(index);
    }
}

// A given time is used once. Windowed runs still note the clock when one is given, so the next
// measured frame does not include this one. The first frame has no earlier start to measure from
// and takes the fixed time.
float Engine::nextRealFrameTime() {
    const std::optional<float> given = std::exchange(nextFrameTime_, std::nullopt);
    if (options_.headless) return given.value_or(options_.fixedFrameTime);
    Clock::time_point now = Clock::now();
    if (firstFrame_) {
        firstFrame_ = false;
        lastFrameStart_ = now;
        return given.value_or(options_.fixedFrameTime);
    }
    float elapsed = std::chrono::duration<float>(now - lastFrameStart_).count();
    lastFrameStart_ = now;
    return given.value_or(elapsed);
}

void Engine::runPhysics() {
    int steps = 0;
    // Runs only whole steps; the rest carries over. With a step of 0.02 s and 0.05 s elapsed, two
    // steps run and 0.01 s is left.
    while (time_.fixedTime() + time_.fixedDeltaTime() <= time_.time()) {
        if (++steps > kMaxPhysicsStepsPerFrame) {
            while (time_.fixedTime() + time_.fixedDeltaTime() <= time_.time()) time_.advanceFixedTime();
            break;
        }
        time_.setInPhysicsStep(true);
        scene_->runPhysicsSteps();
        const float step = time_.fixedDeltaTime();
        for (auto& m : modules_) m->simulate(step);
        // A separate loop, so contacts are delivered only after every module has simulated the
        // step.
        for (auto& m : modules_) m->deliverContacts();
        time_.advanceFixedTime();
        time_.setInPhysicsStep(false);
    }
}

void Engine::runFrame() {
    const Clock::time_point frameStart = Clock::now();
    time_.beginFrame(nextRealFrameTime());
    if (beforeFrame_) beforeFrame_();

    for (auto& m : modules_) m->pollInput();  // 1
    applyPendingLoad();                       // 2
    runPhysics();                             // 3
    scene_->runStarts();                      // 4
    scene_->runUpdates();                     // 5
    scheduler_.resumeDue();                   // 6
    scene_->runDelayedDestroys();
    for (auto& m : modules_) m->animate();  // 7
    scene_->runLateUpdates();               // 8
    const Clock::time_point renderStart = Clock::now();
    for (auto& m : modules_) m->render();  // 9
    const Clock::time_point renderEnd = Clock::now();
    scene_->collectDestroyed();  // 10
    for (auto& m : modules_) m->endFrame();

    const Clock::time_point frameEnd = Clock::now();
    // Rendering time is taken out; the afterFrame_ hook and the sleep below come later and are not
    // counted.
    const float simMs = std::chrono::duration<float, std::milli>((frameEnd - frameStart) - (renderEnd - renderStart)).count();
    simMs_.push_back(simMs);
    if (afterFrame_) afterFrame_();

    // Windowed runs without vertical sync hold the target frame rate by sleeping.
    if (!options_.headless && time_.vSyncCount() == 0 && time_.targetFrameRate() > 0) {
        const auto budget = std::chrono::duration<double>(1.0 / time_.targetFrameRate());
        // Measured from the frame's start, so work counts against the budget: at 60 frames a
        // second, 10 ms of work leaves about 6.7 ms of sleep. A frame that overran does not sleep.
        const auto wakeAt = frameStart + std::chrono::duration_cast<Clock::duration>(budget);
        std::this_thread::sleep_until(wakeAt);
    }
}

void Engine::runFrames(uint64_t count) {
    // A quit requested during a frame lets that frame finish.
    for (uint64_t i = 0; i < count && !quitRequested_; ++i) runFrame();
}

void Engine::objectDestroyed(Object& object) {
    for (auto& m : modules_) m->objectDestroyed(object);
}

void Engine::componentDestroyed(Component& component) {
    for (auto& m : modules_) m->componentDestroyed(component);
}

}  // namespace platform
