#pragma once
// A recording attached to a running engine: the recorder writes each frame's input after the
// frame; the player gives each frame its recorded input and frame time before it runs. Both are
// told the frame's number (0 for the run's first frame) by the frame loop.
#include <memory>
#include <string>

#include "app/replay/replay_file.h"

namespace platform {
class Engine;
class ProfileStore;
}  // namespace platform

namespace app {

class ReplayRecorder {
public:
    explicit ReplayRecorder(std::unique_ptr<ReplayWriter> writer) : writer_(std::move(writer)) {}
    // After frame `index` ran: the input it was made of, and its real frame time.
    void afterFrame(const platform::Engine& engine, uint64_t index);
    // A clean end after `frames` frames.
    void finish(uint64_t frames) { writer_->finish(frames); }

private:
    std::unique_ptr<ReplayWriter> writer_;
};

class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}
    // Before frame `index` runs.
    void beforeFrame(platform::Engine& engine, uint64_t index);
    bool finished(uint64_t framesRun) const { return framesRun >= replay_.frameCount(); }

private:
    const Replay& replay_;
    size_t next_ = 0;
};

// The profile a replay runs on, holding the recorded start values. Without a path it lives in
// memory, so no player's profile is touched. A path must name no file, an empty store, or a store
// already holding exactly the recorded values; anything else is refused with one line and the
// file is left as it was.
std::unique_ptr<platform::ProfileStore> openReplayProfile(const std::string& path, const ReplayHeader& header,
                                                          std::string& error);

}  // namespace app
