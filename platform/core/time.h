#pragma once
// The game clocks. Scaled time follows the time scale; real time ignores it.
#include <cstdint>

namespace platform {

class Time {
public:
    // Scaled frame time; inside a physics step, the step length.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Step lengths below a microsecond would stall the loop; they are raised to one.
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step < 1e-6f ? 1e-6f : step; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    double time() const { return time_; }            // scaled seconds since start
    double realTime() const { return realTime_; }    // real seconds since start
    double fixedTime() const { return fixedTime_; }  // the physics clock
    uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count; }

    // Advances the frame clocks by one real frame time (the engine calls this). Real time is
    // capped as scaled time is: a frame after a stall (a debugger, a suspended laptop) or a
    // nonsensical time (negative, NaN, infinite) counts as at most the longest frame.
    void beginFrame(float realFrameTime) {
        ++frameCount_;
        float capped = realFrameTime;
        if (!(capped >= 0.0f)) capped = 0.0f;
        if (capped > maximumDeltaTime_) capped = maximumDeltaTime_;
        unscaledDeltaTime_ = capped;
        deltaTime_ = capped * timeScale_;
        time_ += deltaTime_;
        realTime_ += capped;
    }
    void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
    void advanceFixedTime() { fixedTime_ += fixedDeltaTime_; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    double fixedTime_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    int targetFrameRate_ = 60;
    int vSyncCount_ = 0;
};

}  // namespace platform
