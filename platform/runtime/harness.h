#pragma once
// The headless harness: an engine without window or sound, with a fixed frame time, a seed, a
// temporary profile and settings given in code. Tests and the built-in player drive it frame by
// frame. See docs/testing.md.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"

namespace platform {

struct HarnessOptions {
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    bool offscreenPictures = false;     // draw offscreen, for pixel checks and screenshots
    Vec2 pictureSize{1280.0f, 720.0f};  // the screen offscreen pictures are drawn (and played) on
    // The settings the game declares; the engine's own when empty.
    std::function<SettingsSchema()> schema;
    // The profile file; empty for a fresh one in the temporary folder.
    std::string profilePath;
    // Settings given before the services start, for those read once at start (the renderer's).
    std::function<void(Settings&)> startSettings;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    Settings& settings() { return *settings_; }
    ProfileStore& profile() { return *profile_; }
    const std::string& tempDir() const { return tempDir_; }
    // Empty when every service started.
    const std::string& startError() const { return startError_; }

    // A fixture scene built in code, made active at once.
    void buildScene(const std::function<void(Scene&)>& build, const std::string& name = "Fixture", int index = 1);
    // A registered scene, made active at once.
    void loadScene(int index) { engine_->replaceSceneNow(index); }
    void step(uint64_t frames = 1) { engine_->runFrames(frames); }
    // Called before every frame with the number of the frame about to run (input goes here).
    void beforeEachFrame(std::function<void(uint64_t frame)> hook);

    template <typename T>
    T* find() const {
        return engine_->scene().findObjectOfType<T>(true);
    }

private:
    std::string tempDir_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<ProfileStore> profile_;
    std::unique_ptr<Engine> engine_;
    std::string startError_;
};

}  // namespace platform
