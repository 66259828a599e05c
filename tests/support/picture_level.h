#pragma once
// The level drawn offscreen for picture tests, at the screen size a test asks for (1280 x 720
// unless it says), with the first-run card away. Only the frames a test saves or reads are
// drawn: every offscreen frame costs, and the run between them is the same drawn or not.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/render/renderer.h"
#include "tests/support/level_fixture.h"

namespace test_support {

// These harness options, drawn offscreen (on 1280 x 720 unless the size is changed).
inline platform::HarnessOptions withPictures(platform::HarnessOptions options) {
    options.offscreenPictures = true;
    return options;
}

// The harness options of a game run drawn offscreen on a `width` x `height` screen.
inline platform::HarnessOptions pictureHarnessOptions(int width = 1280, int height = 720) {
    platform::HarnessOptions options = withPictures(gameHarnessOptions());
    options.pictureSize = platform::Vec2(float(width), float(height));
    return options;
}

// Held drawing over a harness's renderer: frames run undrawn but for those `draw` asks for.
struct HeldDrawing {
    platform::Harness& drawnHarness;

    explicit HeldDrawing(platform::Harness& harness) : drawnHarness(harness) {
        if (platform::Renderer* r = renderer()) r->holdDrawing(true);
    }
    platform::Renderer* renderer() const { return drawnHarness.engine().service<platform::Renderer>(); }
    // False where this machine has no offscreen drawing (the test skips, or fails under CI).
    bool available() const { return renderer() != nullptr && drawnHarness.startError().empty(); }

    // Runs `frames` frames (at least one) and draws the last.
    void draw(int frames = 1) {
        platform::Renderer* r = renderer();
        if (frames > 1) drawnHarness.step(uint64_t(frames - 1));
        r->holdDrawing(false);
        drawnHarness.step(1);
        r->holdDrawing(true);
    }
    // Writes the last frame drawn as `name` into `folder` (the build folder unless given).
    void save(const std::string& name, const std::string& folder = OSTREL_BINARY_DIR) const {
        const std::string path = folder + "/" + name;
        EXPECT_FALSE(renderer()->saveScreenshot(path).has_value()) << path;
    }
};

// The real level (test_support::Level) drawn offscreen, drawing held from before it is built.
struct PictureLevel : Level, HeldDrawing {
    explicit PictureLevel(LevelOptions options = {}, int width = 1280, int height = 720)
        : Level(holdingFirst(std::move(options)), pictureHarnessOptions(width, height)), HeldDrawing(harness) {}

private:
    static LevelOptions holdingFirst(LevelOptions options) {
        options.beforeLoad = [then = std::move(options.beforeLoad)](platform::Harness& h) {
            if (auto* r = h.engine().service<platform::Renderer>()) r->holdDrawing(true);
            if (then) then(h);
        };
        return options;
    }
};

}  // namespace test_support
