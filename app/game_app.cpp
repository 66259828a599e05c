#include "app/game_app.h"

#include <cstdio>
#include <iostream>
#include <random>

#include "app/command_line.h"
#include "app/run_summary.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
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

int runGame(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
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

    platform::Settings settings(content::gameSettingsSchema());
    const std::string settingsPath = line.settingsPath.empty() ? shippedSettingsPath() : line.settingsPath;
    if (auto error = settings.loadFile(settingsPath)) {
        err += *error + "\n";
        return kBadInput;
    }
    if (auto error = settings.loadOverrides(platform::userSettingsPath())) {
        err += *error + "\n";
        return kBadInput;
    }

    const std::string profilePath = line.profilePath.empty() ? platform::defaultProfilePath() : line.profilePath;
    std::unique_ptr<platform::ProfileStore> profile = platform::ProfileStore::open(profilePath);
    if (line.dumpProfile) {
        out += profile->toJson() + "\n";
        return 0;
    }

    platform::EngineOptions engineOptions;
    engineOptions.headless = line.headless;
    engineOptions.seed = line.seedGiven ? line.seed : std::random_device{}();
    platform::Engine engine(engineOptions);

    platform::ServiceOptions services;
    services.window = !line.headless;
    services.offscreenPictures = line.headless && !line.screenshotPath.empty();
    if (std::string error = platform::installEngineServices(engine, settings, *profile, services); !error.empty()) {
        err += "ostrel: " + error + "\n";
        return kBadInput;
    }
    content::registerGameScenes(engine);
    engine.replaceSceneNow(line.scene);

    RunObserver run;
    uint64_t frames = 0;
    while (!engine.quitRequested()) {
        if (line.frames && frames >= *line.frames) break;
        engine.runFrame();
        ++frames;
        run.observe(engine);
        if (run.reached(line.until, engine)) break;
        // Without a frame limit or an event to wait for, a headless run is a short demo.
        if (line.headless && !line.frames && line.until.kind == StopEvent::Kind::None && frames >= 600) break;
    }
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
