/*
 * Connects a recording to the engine in both directions and prepares the profile a replay starts
 * from. The recorder reads the input and frame time back after a frame and hands them to its
 * writer; the player moves a cursor through the recorded frames and pushes the matching one into
 * the engine beforehand. The profile is checked before the store opens it, and start values are
 * written only into a fresh one.
 */
#include "app/replay/replay_run.h"

#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/store/profile_database.h"
#include "platform/store/profile_store.h"

namespace app {
namespace {

const char* const kProfileNeeds = "a replay needs a new or empty profile, or one holding the recording's start values";

// An entry that is not an Int is written as a float.
void seed(platform::ProfileStore& store, const ReplayHeader& header) {
    for (const platform::ProfileEntry& entry : header.profile) {
        if (entry.value.type == platform::ProfileValueType::Int) {
            store.setInt(entry.key, entry.value.intValue);
        } else {
            store.setFloat(entry.key, entry.value.floatValue);
        }
    }
}

// The type counts too, so Int 1 and float 1.0 differ. Floats are compared exactly, without
// tolerance.
bool same(const platform::ProfileValue& a, const platform::ProfileValue& b) {
    if (a.type != b.type) return false;
    return a.type == platform::ProfileValueType::Int ? a.intValue == b.intValue : a.floatValue == b.floatValue;
}

// The first key where the file's values and the recorded ones part, or empty when they agree.
std::string firstDifference(const platform::ProfileValues& values, const ReplayHeader& header) {
    for (const platform::ProfileEntry& entry : header.profile) {
        auto it = values.find(entry.key);
        if (it == values.end() || !same(it->second, entry.value)) return entry.key;
    }
    // The first pass finds recorded keys that are missing or changed; this one finds keys that
    // only the file holds, which would otherwise slip through.
    for (const auto& [key, value] : values) {
        bool recorded = false;
        for (const platform::ProfileEntry& entry : header.profile) recorded = recorded || entry.key == key;
        if (!recorded) return key;
    }
    return {};
}

}  // namespace

void ReplayRecorder::afterFrame(const platform::Engine& engine, uint64_t index) {
    const platform::InputModule* input = engine.service<platform::InputModule>();
    // A run without an input module still writes its frames, with empty input, so their timing is
    // kept.
    writer_->writeFrame(index, engine.time().unscaledDeltaTime(),
                        input != nullptr ? input->recordedFrame() : platform::ScriptedInput{});
}

void ReplayPlayer::beforeFrame(platform::Engine& engine, uint64_t index) {
    while (next_ < replay_.frames.size() && replay_.frames[next_].index < index) ++next_;
    // The cursor never moves back, so indexes must rise from call to call. With frames 0, 1 and 3
    // recorded, index 2 stops at 3 and plays nothing; index 3 then plays it.
    if (next_ >= replay_.frames.size() || replay_.frames[next_].index != index) return;
    const ReplayFrame& frame = replay_.frames[next_++];
    if (frame.frameTime) engine.setNextFrameTime(*frame.frameTime);
    if (auto* input = engine.service<platform::InputModule>()) input->inject(frame.input);
}

std::unique_ptr<platform::ProfileStore> openReplayProfile(const std::string& path, const ReplayHeader& header,
                                                          std::string& error) {
    if (path.empty()) {
        std::unique_ptr<platform::ProfileStore> store = platform::ProfileStore::inMemory();
        seed(*store, header);
        return store;
    }
    std::error_code failed;
    // Errors arrive in the code instead of as exceptions. A path that cannot be examined has a
    // type other than regular and is refused below.
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    bool fresh = status.type() == std::filesystem::file_type::not_found;
    if (!fresh) {
        if (status.type() != std::filesystem::file_type::regular) {
            error = path + ": not a profile file; " + kProfileNeeds;
            return nullptr;
        }
        // A zero-length file counts as fresh and skips the inspection.
        fresh = std::filesystem::file_size(path, failed) == 0 && !failed;
    }
    if (!fresh) {
        // Read what the file holds without changing it or letting the store set it aside.
        platform::ProfileDatabase::OpenResult opened = platform::ProfileDatabase::inspect(path);
        if (opened.status == platform::ProfileDatabase::OpenStatus::NotAStore) {
            error = path + ": not a profile store (" + opened.reason + "); " + kProfileNeeds;
            return nullptr;
        }
        // Lets go of the inspected database before the store opens the same path; the values read
        // from it are still needed below.
        opened.database.reset();
        fresh = opened.values.empty();
        if (!fresh) {
            if (std::string key = firstDifference(opened.values, header); !key.empty()) {
                error = path + ": holds other values than the recording started with (\"" + key + "\"); " + kProfileNeeds;
                return nullptr;
            }
        }
    }
    std::unique_ptr<platform::ProfileStore> store = platform::ProfileStore::open(path);
    if (fresh) seed(*store, header);
    return store;
}

}  // namespace app
