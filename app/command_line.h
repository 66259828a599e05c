#pragma once
// The command line of ostrel (stable: scripts and tests depend on it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct StopEvent {
    enum class Kind { None, Wave, Verdict, Menu } kind = Kind::None;
    int wave = 0;
};

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    int scene = 0;
    bool sceneGiven = false;
    std::optional<uint64_t> frames;
    StopEvent until;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string profilePath;
    std::string settingsPath;
    bool autoplay = false;
    std::string screenshotPath;
    std::string recordPath;
    std::string replayPath;
    bool dumpProfile = false;
    bool summary = false;
};

struct ParseResult {
    CommandLine commandLine;
    std::string error;  // one line naming the problem; empty when the line was good
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

// Whether two paths name one file: the same inode when both exist, else the same place once
// links and "." or ".." are resolved.
bool sameFile(const std::string& a, const std::string& b);

// A file the run reads or keeps, that no output may overwrite.
struct ProtectedFile {
    std::string path;
    std::string what;  // "the profile", "the settings file", ...
};
// The one-line error when --record or --screenshot would write onto one of `inputs`; empty
// when every output is elsewhere.
std::string checkOutputPaths(const CommandLine& line, const std::vector<ProtectedFile>& inputs);

}  // namespace app
