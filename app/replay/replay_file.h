#pragma once
// The recording of a run's input (`--record`, `--replay`): a text file of JSON lines, written as
// the run goes so a crash still leaves every frame up to the last flush. docs/replays.md
// describes every field.
//   line 1    the header: format and its version, the game version, the seed, the start scene,
//             the headless frame time, every setting in effect and the profile at the start;
//   then      one line for each frame that had input, a frame time other than the header's, or a
//             new screen size: {"frame":12,"dt":0.02,"events":[...],"buttons":{},"axes":{},"screen":[w,h]};
//   last      {"end":N}, the number of frames the run had, written on a clean exit only.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/scripted_input.h"
#include "platform/store/profile_value.h"

namespace platform {
class Settings;
}

namespace app {

inline constexpr const char* kReplayFormat = "ostrel-replay";
inline constexpr int kReplayFormatVersion = 1;
// The game's version as recordings know it (the project's version in CMakeLists.txt). A
// recording only replays exactly on the game that made it, so raise it whenever a change alters
// how a run plays.
inline constexpr const char* kGameVersion = OSTREL_VERSION;
// Limits a recording is read within; anything beyond them is refused with one line. A frame
// time above a minute is no frame (the engine counts at most 1/3 s of one anyway); the longest
// line the game writes, a header with every setting, is a few kilobytes.
inline constexpr float kLongestRecordedFrameTime = 60.0f;
inline constexpr size_t kLongestReplayLine = size_t(1) << 20;

struct ReplayHeader {
    std::string gameVersion = kGameVersion;
    uint64_t seed = 0;
    int startScene = 0;
    float frameTime = 1.0f / 60.0f;  // the headless frame time; frames without "dt" had it
    // {"section": {"key": value}}: every setting the run used, after the files and overrides.
    nlohmann::json settings = nlohmann::json::object();
    std::vector<platform::ProfileEntry> profile;  // the profile when the run started
};

struct ReplayFrame {
    uint64_t index = 0;  // 0 is the run's first frame
    std::optional<float> frameTime;
    // The frame's device and injected input; its screen size only when it changed.
    platform::ScriptedInput input;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;    // by rising index
    std::optional<uint64_t> endFrames;  // from the end line, when the run ended cleanly
    // How many frames the replay runs: the end line's count, else up to the last recorded frame.
    uint64_t frameCount() const;
};

// Every value the settings hold, as the header keeps them.
nlohmann::json settingsToJson(const platform::Settings& settings);
// Puts the header's settings into `settings` (which starts at the defaults). On a problem
// returns "settings: <section>.<key>: <what>".
std::optional<std::string> applySettingsJson(const nlohmann::json& json, platform::Settings& settings);

class ReplayWriter {
public:
    // Creates (or empties) the file and writes the header. Null with a one-line error when the
    // file cannot be written.
    static std::unique_ptr<ReplayWriter> create(const std::string& path, const ReplayHeader& header, std::string& error);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // One frame of the run; only frames with something to replay make a line.
    void writeFrame(uint64_t index, float frameTime, const platform::ScriptedInput& input);
    // The end line, then the file is closed.
    void finish(uint64_t frames);
    // The first write failure (logged once); the recording stops there.
    const std::string& error() const { return error_; }

private:
    ReplayWriter(std::string path, std::FILE* file, float frameTime);
    // Writes the waiting lines; a failure is kept in error_. flush() also logs it (once).
    void writeBuffer();
    void flush();

    std::string path_;
    std::FILE* file_ = nullptr;
    float frameTime_;
    std::optional<platform::Vec2> lastScreenSize_;
    // Whole lines wait here and reach the file together, so the file always ends on a full line.
    std::string buffer_;
    uint64_t lastFlushFrame_ = 0;
    uint64_t written_ = 0;  // bytes of whole lines in the file
    std::string error_;
};

// Reads a whole recording. On a problem nothing else matters: the one line naming the file (and
// the line) comes back.
std::optional<std::string> readReplay(const std::string& path, Replay& out);

}  // namespace app
