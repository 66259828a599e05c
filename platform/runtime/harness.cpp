/*
 * Assembles a windowless engine around settings and a profile store, both made first because the
 * services are handed references to them. A failed start is kept as text instead of thrown, so
 * callers check startError() before stepping frames. Teardown runs the other way, ending with the
 * temporary folder.
 */
#include "platform/runtime/harness.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/runtime/services.h"
#include "platform/runtime/settings_catalogue.h"

namespace platform {
namespace {

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-harness-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real folder name; an empty
    // result means failure.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

Harness::Harness(HarnessOptions options) : tempDir_(makeTempDir()) {
    settings_ = std::make_unique<Settings>(options.schema ? options.schema() : engineSettingsSchema());
    // Without a folder, options.profilePath is ignored too and no overrides path is set.
    if (tempDir_.empty()) {
        log("harness: cannot make a temporary folder; the profile lives in memory");
        profile_ = ProfileStore::inMemory();
    } else {
        settings_->setOverridesPath(tempDir_ + "/settings.json");
        profile_ = ProfileStore::open(options.profilePath.empty() ? tempDir_ + "/profile.db" : options.profilePath);
    }
    if (options.startSettings) options.startSettings(*settings_);
    EngineOptions engineOptions;
    engineOptions.headless = true;
    engineOptions.fixedFrameTime = options.frameTime;
    engineOptions.seed = options.seed;
    engine_ = std::make_unique<Engine>(engineOptions);
    ServiceOptions services;
    services.window = false;
    services.offscreenPictures = options.offscreenPictures;
    // Picture tests draw (and so play) on their own screen, 1280 x 720 unless they ask; the others
    // on the usual 1920 x 1080.
    if (options.offscreenPictures) services.headlessScreenSize = options.pictureSize;
    startError_ = installEngineServices(*engine_, *settings_, *profile_, services);
    if (!startError_.empty()) log("harness: ", startError_);
}

Harness::~Harness() {
    // The engine goes before the store it uses, and the store before the folder that may hold its
    // file.
    engine_.reset();
    profile_.reset();
    if (!tempDir_.empty()) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }
}

void Harness::buildScene(const std::function<void(Scene&)>& build, const std::string& name, int index) {
    engine_->replaceSceneNow(index, name, {build});
}

void Harness::beforeEachFrame(std::function<void(uint64_t frame)> hook) {
    Engine* engine = engine_.get();
    // Calling an empty std::function throws, so an empty hook clears the callback instead of being
    // wrapped.
    if (!hook) {
        engine->setBeforeFrame({});
        return;
    }
    engine->setBeforeFrame([engine, hook = std::move(hook)] { hook(engine->time().frameCount()); });
}

}  // namespace platform
