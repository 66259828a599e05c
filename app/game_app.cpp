#include "app/game_app.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <random>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/replay_file.h"
#include "app/replay_run.h"
#include "app/run_summary.h"
#include "app/screenshot_key.h"
#include "content/asset_folder.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/printable.h"
#include "platform/render/renderer.h"
#include "platform/runtime/services.h"
#include "platform/settings/settings.h"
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

}  // namespace

int runGame(const std::vector<std::string>& arguments, std::string& out, std::string& err,
            const EngineReadyHook& engineReady) {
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

    // A replay brings its own seed, scene, settings and profile; it always runs headless.
    const bool replaying = !line.replayPath.empty();
    Replay replay;
    if (replaying) {
        if (auto error = readReplay(line.replayPath, replay)) {
            complain(err, "ostrel: " + *error);
            return kBadInput;
        }
    }
    const bool headless = line.headless || replaying;

    platform::Settings settings(content::gameSettingsSchema());
    const std::string settingsPath = line.settingsPath.empty() ? shippedSettingsPath() : line.settingsPath;
    if (replaying) {
        if (auto error = applySettingsJson(replay.header.settings, settings)) {
            complain(err, "ostrel: " + line.replayPath + ": line 1: " + *error);
            return kBadInput;
        }
    } else {
        if (auto error = settings.loadFile(settingsPath)) {
            complain(err, *error);
            return kBadInput;
        }
        if (auto error = settings.loadOverrides(platform::userSettingsPath())) {
            complain(err, *error);
            return kBadInput;
        }
    }

    // No output may land on a file the run reads or keeps.
    const std::string profilePath = replaying || !line.profilePath.empty() ? line.profilePath : platform::defaultProfilePath();
    std::vector<ProtectedFile> inputs = {
        {profilePath, "the profile"},
        {profilePath.empty() ? "" : profilePath + "-wal", "the profile's write-ahead log"},
        {profilePath.empty() ? "" : profilePath + "-shm", "the profile's shared-memory index"},
        {replaying ? "" : settingsPath, "the settings file"},
        {replaying ? "" : platform::userSettingsPath(), "the player's settings file"},
        {line.replayPath, "the recording being replayed"},
    };
    if (std::string error = checkOutputPaths(line, inputs); !error.empty()) {
        complain(err, error);
        return kBadInput;
    }

    std::unique_ptr<platform::ProfileStore> profile;
    if (replaying) {
        std::string error;
        profile = openReplayProfile(line.profilePath, replay.header, error);
        if (!profile) {
            complain(err, "ostrel: --profile: " + error);
            return kBadInput;
        }
    } else {
        profile = platform::ProfileStore::open(profilePath,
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
        if (headless) {
            err += "ostrel: --profile: " + inUse + "\n";
            return kBadInput;
        }
        platform::log("profile: ", inUse, "; this copy's progress is not being saved");
    }

    platform::EngineOptions engineOptions;
    engineOptions.headless = headless;
    if (replaying) {
        engineOptions.seed = replay.header.seed;
        engineOptions.fixedFrameTime = replay.header.frameTime;
    } else {
        engineOptions.seed = line.seedGiven ? line.seed : std::random_device{}();
    }
    const int startScene = replaying ? replay.header.startScene : line.scene;

    // The recording starts before the engine, so an unwritable path stops the run before it begins.
    std::unique_ptr<ReplayRecorder> recorder;
    if (!line.recordPath.empty()) {
        ReplayHeader header;
        header.seed = engineOptions.seed;
        header.startScene = startScene;
        header.frameTime = engineOptions.fixedFrameTime;
        header.settings = settingsToJson(settings);
        header.profile = profile->entries();
        std::string error;
        std::unique_ptr<ReplayWriter> writer = ReplayWriter::create(line.recordPath, header, error);
        if (!writer) {
            complain(err, "ostrel: --record: " + error);
            return kBadInput;
        }
        recorder = std::make_unique<ReplayRecorder>(std::move(writer));
    }

    platform::Engine engine(engineOptions);
    platform::ServiceOptions services;
    services.window = !headless;
    services.offscreenPictures = headless && !line.screenshotPath.empty();
    if (std::string error = platform::installEngineServices(engine, settings, *profile, services); !error.empty()) {
        complain(err, "ostrel: " + error);
        return kBadInput;
    }
    content::registerGameScenes(engine);
    if (!engine.hasScene(startScene)) {
        complain(err, "ostrel: " + line.replayPath + ": line 1: the recording starts in scene " + std::to_string(startScene) +
                          ", which this game does not have");
        return kBadInput;
    }
    engine.replaceSceneNow(startScene);
    // The built-in player gives every frame its touches, as a person's fingers would.
    std::unique_ptr<Autoplayer> autoplayer;
    if (line.autoplay) {
        autoplayer = std::make_unique<Autoplayer>(engine, engineOptions.seed);
        engine.setBeforeFrame([&autoplayer] { autoplayer->beforeFrame(); });
    }
    if (engineReady) engineReady(engine);

    std::unique_ptr<ReplayPlayer> player = replaying ? std::make_unique<ReplayPlayer>(replay) : nullptr;
    RunObserver run;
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
        if (headless && !replaying && !line.frames && line.until.kind == StopEvent::Kind::None && frames >= 600) break;
    }
    if (StopSignals::requested()) {
        platform::log("ostrel: ", signalName(StopSignals::signal()), " ended the run after frame ", frames);
    }
    if (recorder) recorder->finish(frames);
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
