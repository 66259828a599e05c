#include "app/game_app.h"

#include <cstdio>
#include <iostream>
#include <random>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/replay_file.h"
#include "app/replay_run.h"
#include "app/run_summary.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/renderer.h"
#include "platform/runtime/services.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"

namespace app {
namespace {

constexpr int kBadInput = 2;

std::string shippedSettingsPath() { return std::string(OSTREL_ASSET_DIR) + "/settings.json"; }

void startLogFile() {
    const std::string dir = platform::userDataDir();
    if (platform::makeDirectories(dir)) platform::setLogFile(dir + "/ostrel.log");
}

}  // namespace

int runGame(const std::vector<std::string>& arguments, std::string& out, std::string& err,
            const EngineReadyHook& engineReady) {
    ParseResult parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        err += parsed.error + "\n";
        return kBadInput;
    }
    const CommandLine& line = parsed.commandLine;
    if (line.help) {
        out += usageText();
        return 0;
    }
    startLogFile();

    // A replay brings its own seed, scene, settings and profile; it always runs headless.
    const bool replaying = !line.replayPath.empty();
    Replay replay;
    if (replaying) {
        if (auto error = readReplay(line.replayPath, replay)) {
            err += "ostrel: " + *error + "\n";
            return kBadInput;
        }
    }
    const bool headless = line.headless || replaying;

    platform::Settings settings(content::gameSettingsSchema());
    if (replaying) {
        if (auto error = applySettingsJson(replay.header.settings, settings)) {
            err += "ostrel: " + line.replayPath + ": line 1: " + *error + "\n";
            return kBadInput;
        }
    } else {
        const std::string settingsPath = line.settingsPath.empty() ? shippedSettingsPath() : line.settingsPath;
        if (auto error = settings.loadFile(settingsPath)) {
            err += *error + "\n";
            return kBadInput;
        }
        if (auto error = settings.loadOverrides(platform::userSettingsPath())) {
            err += *error + "\n";
            return kBadInput;
        }
    }

    std::unique_ptr<platform::ProfileStore> profile;
    if (replaying) {
        std::string error;
        profile = openReplayProfile(line.profilePath, replay.header, error);
        if (!profile) {
            err += "ostrel: --profile: " + error + "\n";
            return kBadInput;
        }
    } else {
        profile = platform::ProfileStore::open(line.profilePath.empty() ? platform::defaultProfilePath() : line.profilePath,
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
            err += "ostrel: --record: " + error + "\n";
            return kBadInput;
        }
        recorder = std::make_unique<ReplayRecorder>(std::move(writer));
    }

    platform::Engine engine(engineOptions);
    platform::ServiceOptions services;
    services.window = !headless;
    services.offscreenPictures = headless && !line.screenshotPath.empty();
    if (std::string error = platform::installEngineServices(engine, settings, *profile, services); !error.empty()) {
        err += "ostrel: " + error + "\n";
        return kBadInput;
    }
    content::registerGameScenes(engine);
    if (!engine.hasScene(startScene)) {
        err += "ostrel: " + line.replayPath + ": line 1: the recording starts in scene " + std::to_string(startScene) +
               ", which this game does not have\n";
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
    uint64_t frames = 0;
    while (!engine.quitRequested()) {
        if (line.frames && frames >= *line.frames) break;
        if (player) {
            if (player->finished(frames)) break;
            player->beforeFrame(engine, frames);
        }
        engine.runFrame();
        if (recorder) recorder->afterFrame(engine, frames);
        ++frames;
        run.observe(engine);
        if (run.reached(line.until, engine)) break;
        // Without a frame limit or an event to wait for, a headless run is a short demo.
        if (headless && !replaying && !line.frames && line.until.kind == StopEvent::Kind::None && frames >= 600) break;
    }
    if (recorder) recorder->finish(frames);
    int status = 0;
    if (!line.screenshotPath.empty()) {
        const platform::Renderer* renderer = engine.service<platform::Renderer>();
        if (renderer == nullptr) {
            err += "ostrel: --screenshot: no picture was drawn\n";
            status = kBadInput;
        } else if (auto error = renderer->saveScreenshot(line.screenshotPath)) {
            err += "ostrel: --screenshot: " + *error + "\n";
            status = kBadInput;
        }
    }
    if (line.summary) out += run.summaryJson(engine, frames) + "\n";
    return status;
}

int runGame(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string out;
    std::string err;
    int status = runGame(arguments, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}

}  // namespace app
