#pragma once
// The screenshot key: in a run that draws pictures, the named button "Screenshot" (F12 unless
// the player's settings bind it otherwise) saves the frame just drawn into the player's pictures
// folder, one new file per press.
#include <ctime>
#include <string>

namespace platform {
class Engine;
}

namespace app {

class ScreenshotKey {
public:
    // `folder` is where the pictures go (platform::userPicturesDir() in a real run).
    explicit ScreenshotKey(std::string folder) : folder_(std::move(folder)) {}

    // After each frame: saves the frame when the key went down in it. Every outcome is one log
    // line; a failure (an unwritable folder) never stops the run.
    void afterFrame(platform::Engine& engine);

private:
    std::string folder_;
};

// A name in `folder` that no file holds yet: ostrel-YYYYMMDD-HHMMSS.png, then -2, -3, ...
std::string freeScreenshotName(const std::string& folder, std::time_t when);

}  // namespace app
