/*
 * Checks the key after a frame and, on a press, goes through renderer, folder, free name and save
 * in that order, giving up at the first step that fails. The name comes from the local time in
 * whole seconds, with a counter added when it is taken.
 */
#include "app/screenshot_key.h"

#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"

namespace app {

std::string freeScreenshotName(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // Eight digits, a dash and six digits: 15 characters and the terminator for a four-digit year.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/ostrel-" + stamp;
    std::string name = base + ".png";
    // A failed existence check counts as no file and ends the search instead of throwing.
    std::error_code failed;
    // Two presses within a second each get their own file.
    for (int n = 2; std::filesystem::exists(name, failed); ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

void ScreenshotKey::afterFrame(platform::Engine& engine) {
    const platform::InputModule* input = engine.service<platform::InputModule>();
    if (input == nullptr || !input->getButtonDown("Screenshot")) return;
    const platform::Renderer* renderer = engine.service<platform::Renderer>();
    if (renderer == nullptr) return;  // nothing is drawn in this run
    if (!platform::makeDirectories(folder_)) {
        platform::log("screenshot: cannot make the folder ", folder_);
        return;
    }
    const std::string path = freeScreenshotName(folder_, std::time(nullptr));
    if (auto error = renderer->saveScreenshot(path)) {
        platform::log("screenshot: ", *error);
        return;
    }
    platform::log("screenshot: saved ", path);
}

}  // namespace app
