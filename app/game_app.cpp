#include "app/game_app.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>

#include "app/autoplay/autoplayer.h"
#include "app/command_line.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_run.h"
#include "app/run_summary.h"
#include "app/screenshot_key.h"
#include "content/asset_folder.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "content/menu_art.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/printable.h"
#include "platform/render/renderer.h"
#include "platform/runtime/services.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_reader.h"
#include "platform/store/profile_store.h"

namespace app {
namespace {

constexpr int kBadInput = 2;

std::string shippedSettingsPath() { return content::assetFolder() + "/settings.json"; }

void startLogFile() {
    const std::string dir = platform::userDataDir();
    if (platform::makeDirectories(dir)) platform::setLogFile(dir + "/ostrel.log");
    // The player's place for --record files (named in --help), there to use from the first run.
    platform::makeDirectories(dir + "/recordings");
}

// One line of the error output. Whatever it quotes from a file or a flag, it stays one line.
void complain(std::string& err, const std::string& line) { err += platform::printable(line) + "\n"; }

// The signal that asked the run to stop (SIGTERM, SIGINT, SIGHUP), 0 while none has.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void askToStop(int signal) {
    if (stopSignal != 0) {
        // A second request means the first was not enough (a frame that hangs): stop at once.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignal = signal;
}

// While a run lives, the stop signals end it after the current frame, as closing the window
// does: the recording gets its end line, the summary is printed, the profile closes. The
// handlers before the run come back after it.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = askToStop;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~StopSignals() {
        for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
        stopSignal = 0;
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool requested() { return stopSignal != 0; }
    static int signal() { return stopSignal; }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    static constexpr size_t kCount = sizeof kSignals / sizeof kSignals[0];
    struct sigaction previous_[kCount] {};
};

const char* signalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

// What a run starts from: its command line, and the recording it replays, if any.
struct RunStart {
    explicit RunStart(const CommandLine& commandLine)
        : line(commandLine), replaying(!commandLine.replayPath.empty()), headless(commandLine.headless || replaying) {}

    const CommandLine& line;
    bool replaying;  // a replay brings its own seed, scene, settings and profile
    bool headless;   // a replay always runs headless
    Replay replay;
    std::string settingsPath;
    std::string profilePath;
};

// Each step of a run's start: nothing to go on, or the status the run ends with at once.
using Outcome = std::optional<int>;

// A window size the --settings file gives belongs to this run: it wins over the size kept in the
// player's settings (where the last resize left it). The file has been read once already.
void applyGivenWindowSize(const std::string& path, platform::Settings& settings) {
    std::vector<platform::SettingAssignment> given;
    if (platform::readSettingsFile(settings.schema(), path, false, given)) return;
    for (const platform::SettingAssignment& a : given) {
        if (a.section == "window" && (a.key == "width" || a.key == "height")) settings.set(a.section, a.key, a.value);
    }
}

// Reads the recording to replay and the settings: the recording's own, or the shipped file with
// the player's overrides.
Outcome readSettings(RunStart& start, platform::Settings& settings, std::string& err) {
    const CommandLine& line = start.line;
    if (start.replaying) {
        if (auto error = readReplay(line.replayPath, start.replay)) {
            complain(err, "ostrel: " + *error);
            return kBadInput;
        }
    }
    start.settingsPath = line.settingsPath.empty() ? shippedSettingsPath() : line.settingsPath;
    if (start.replaying) {
        if (auto error = applySettingsJson(start.replay.header.settings, settings)) {
            complain(err, "ostrel: " + line.replayPath + ": line 1: " + *error);
            return kBadInput;
        }
    } else {
        if (auto error = settings.loadFile(start.settingsPath)) {
            complain(err, *error);
            return kBadInput;
        }
        if (auto error = settings.loadOverrides(platform::userSettingsPath())) {
            complain(err, *error);
            return kBadInput;
        }
        if (!line.settingsPath.empty()) applyGivenWindowSize(line.settingsPath, settings);
    }
    return std::nullopt;
}

// No output may land on a file the run reads or keeps.
Outcome checkOutputs(RunStart& start, std::string& err) {
    const CommandLine& line = start.line;
    const bool replaying = start.replaying;
    start.profilePath = replaying || !line.profilePath.empty() ? line.profilePath : platform::defaultProfilePath();
    const std::string& profilePath = start.profilePath;
    std::vector<ProtectedFile> inputs = {
        {profilePath, "the profile"},
        {profilePath.empty() ? "" : profilePath + "-wal", "the profile's write-ahead log"},
        {profilePath.empty() ? "" : profilePath + "-shm", "the profile's shared-memory index"},
        {replaying ? "" : start.settingsPath, "the settings file"},
        {replaying ? "" : platform::userSettingsPath(), "the player's settings file"},
        {line.replayPath, "the recording being replayed"},
    };
    if (std::string error = checkOutputPaths(line, inputs); !error.empty()) {
        complain(err, error);
        return kBadInput;
    }
    return std::nullopt;
}

// Opens the profile: the recording's copy for a replay, the player's file otherwise.
Outcome openProfile(const RunStart& start, std::unique_ptr<platform::ProfileStore>& profile, std::string& out, std::string& err) {
    const CommandLine& line = start.line;
    if (start.replaying) {
        std::string error;
        profile = openReplayProfile(line.profilePath, start.replay.header, error);
        if (!profile) {
            complain(err, "ostrel: --profile: " + error);
            return kBadInput;
        }
    } else {
        profile = platform::ProfileStore::open(start.profilePath,
                                               [](const std::string& key) { return frontend::profile_keys::isRegistered(key); });
    }
    if (line.dumpProfile) {
        out += profile->toJson() + "\n";
        return 0;
    }
    // Two copies on one profile would each overwrite the other's progress: the second one saves
    // nothing, and a headless run (a script's) stops rather than run unsaved.
    if (profile->inUseElsewhere()) {
        const std::string inUse = profile->path() + " is in use by another copy of the game";
        if (start.headless) {
            err += "ostrel: --profile: " + inUse + "\n";
            return kBadInput;
        }
        platform::log("profile: ", inUse, "; this copy's progress is not being saved");
    }
    return std::nullopt;
}

platform::EngineOptions engineOptionsOf(const RunStart& start) {
    platform::EngineOptions engineOptions;
    engineOptions.headless = start.headless;
    if (start.replaying) {
        engineOptions.seed = start.replay.header.seed;
        engineOptions.fixedFrameTime = start.replay.header.frameTime;
    } else {
        engineOptions.seed = start.line.seedGiven ? start.line.seed : std::random_device{}();
    }
    return engineOptions;
}

// The recording starts before the engine, so an unwritable path stops the run before it begins.
Outcome startRecording(const CommandLine& line, const platform::EngineOptions& engineOptions, int startScene,
                       const platform::Settings& settings, const platform::ProfileStore& profile,
                       std::unique_ptr<ReplayRecorder>& recorder, std::string& err) {
    if (line.recordPath.empty()) return std::nullopt;
    ReplayHeader header;
    header.seed = engineOptions.seed;
    header.startScene = startScene;
    header.frameTime = engineOptions.fixedFrameTime;
    header.settings = settingsToJson(settings);
    header.profile = profile.entries();
    std::string error;
    std::unique_ptr<ReplayWriter> writer = ReplayWriter::create(line.recordPath, header, error);
    if (!writer) {
        complain(err, "ostrel: --record: " + error);
        return kBadInput;
    }
    recorder = std::make_unique<ReplayRecorder>(std::move(writer));
    return std::nullopt;
}

// Puts the services and the game's scenes in the engine and opens the first scene.
Outcome startEngine(platform::Engine& engine, const RunStart& start, int startScene, platform::Settings& settings,
                    platform::ProfileStore& profile, std::string& err) {
    // The menu's first pictures are read while the window and the GL driver start.
    if (startScene == content::kMainMenuScene) content::readFirstMenuPicturesAhead();
    platform::ServiceOptions services;
    services.window = !start.headless;
    services.offscreenPictures = start.headless && !start.line.screenshotPath.empty();
    if (std::string error = platform::installEngineServices(engine, settings, profile, services); !error.empty()) {
        complain(err, "ostrel: " + error);
        return kBadInput;
    }
    content::registerGameScenes(engine);
    if (!engine.hasScene(startScene)) {
        complain(err, "ostrel: " + start.line.replayPath + ": line 1: the recording starts in scene " +
                          std::to_string(startScene) + ", which this game does not have");
        return kBadInput;
    }
    engine.replaceSceneNow(startScene);
    return std::nullopt;
}

// Runs frames until the game quits, a signal asks to stop, or the command line's limit or event
// is reached. Returns the frames run.
uint64_t runFrames(platform::Engine& engine, const RunStart& start, ReplayRecorder* recorder, RunObserver& run) {
    const CommandLine& line = start.line;
    std::unique_ptr<ReplayPlayer> player = start.replaying ? std::make_unique<ReplayPlayer>(start.replay) : nullptr;
    ScreenshotKey screenshotKey(platform::userPicturesDir());
    uint64_t frames = 0;
    while (!engine.quitRequested() && !StopSignals::requested()) {
        if (line.frames && frames >= *line.frames) break;
        if (player) {
            if (player->finished(frames)) break;
            player->beforeFrame(engine, frames);
        }
        engine.runFrame();
        if (recorder) recorder->afterFrame(engine, frames);
        screenshotKey.afterFrame(engine);
        ++frames;
        run.observe(engine);
        if (run.reached(line.until, engine)) break;
        // Without a frame limit or an event to wait for, a headless run is a short demo.
        if (start.headless && !start.replaying && !line.frames && line.until.kind == StopEvent::Kind::None && frames >= 600) {
            break;
        }
    }
    return frames;
}

// The run's last picture, its summary and its status.
int finishRun(platform::Engine& engine, const CommandLine& line, const RunObserver& run, uint64_t frames, std::string& out,
              std::string& err) {
    int status = 0;
    if (!line.screenshotPath.empty()) {
        const platform::Renderer* renderer = engine.service<platform::Renderer>();
        if (renderer == nullptr) {
            complain(err, "ostrel: --screenshot: no picture was drawn");
            status = kBadInput;
        } else if (auto error = renderer->saveScreenshot(line.screenshotPath)) {
            complain(err, "ostrel: --screenshot: " + *error);
            status = kBadInput;
        }
    }
    if (line.summary) out += run.summaryJson(engine, frames) + "\n";
    // A run a signal ended says so in its status, as a killed one would (128 + the signal).
    if (status == 0 && StopSignals::requested()) status = 128 + StopSignals::signal();
    return status;
}

}  // namespace

int runGame(const std::vector<std::string>& arguments, std::string& out, std::string& err, const EngineReadyHook& engineReady) {
    ParseResult parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        complain(err, parsed.error);
        return kBadInput;
    }
    const CommandLine& line = parsed.commandLine;
    if (line.help) {
        out += usageText();
        return 0;
    }
    if (line.version) {
        out += std::string("ostrel ") + OSTREL_VERSION + "\n";
        return 0;
    }
    startLogFile();
    const StopSignals stopSignals;

    RunStart start(line);
    platform::Settings settings(content::gameSettingsSchema());
    if (Outcome ended = readSettings(start, settings, err)) return *ended;
    if (Outcome ended = checkOutputs(start, err)) return *ended;
    std::unique_ptr<platform::ProfileStore> profile;
    if (Outcome ended = openProfile(start, profile, out, err)) return *ended;

    const platform::EngineOptions engineOptions = engineOptionsOf(start);
    const int startScene = start.replaying ? start.replay.header.startScene : line.scene;
    std::unique_ptr<ReplayRecorder> recorder;
    if (Outcome ended = startRecording(line, engineOptions, startScene, settings, *profile, recorder, err)) return *ended;

    platform::Engine engine(engineOptions);
    if (Outcome ended = startEngine(engine, start, startScene, settings, *profile, err)) return *ended;
    // The built-in player gives every frame its touches, as a person's fingers would.
    std::unique_ptr<Autoplayer> autoplayer;
    if (line.autoplay) {
        autoplayer = std::make_unique<Autoplayer>(engine, engineOptions.seed);
        engine.setBeforeFrame([&autoplayer] { autoplayer->beforeFrame(); });
    }
    if (engineReady) engineReady(engine);

    RunObserver run;
    const uint64_t frames = runFrames(engine, start, recorder.get(), run);
    if (StopSignals::requested()) {
        platform::log("ostrel: ", signalName(StopSignals::signal()), " ended the run after frame ", frames);
    }
    if (recorder) recorder->finish(frames);
    return finishRun(engine, line, run, frames, out, err);
}

int runGame(int argc, char** argv) {
    // Output into a closed pipe (`ostrel --help | head -c0`) fails as a write, not as a death.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string out;
    std::string err;
    int status = runGame(arguments, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
}

}  // namespace app
