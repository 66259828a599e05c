// A real window (on SDL's offscreen driver, which has one screen of its own) opened from the
// player's "window" settings: it fits the screen, and what the player changed is kept.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/render/window.h"
#include "platform/settings/settings.h"
#include "tests/support/pictures.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Keeps one Settings object and its file across the windows a test opens, so a later window starts
// from what an earlier one left. The process id in the folder's name keeps tests running side by
// side apart.
class RememberedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        dir = fs::temp_directory_path() / ("ostrel-window-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        SettingsSchema schema;
        declareWindowSettings(schema);
        settings = std::make_unique<Settings>(std::move(schema));
        // Nothing has written the file yet, and a missing player's file is no problem; its path is
        // where changes are kept later.
        ASSERT_EQ(settings->loadOverrides((dir / "settings.json").string()), std::nullopt);
        // A window that is not offscreen, on a driver without a display.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Runs after a skip or a failed assertion in the test too, so neither the driver choice nor
    // the folder is left for later tests.
    void TearDown() override {
        ::unsetenv("SDL_VIDEODRIVER");
        setLogToStderr(true);
        fs::remove_all(dir);
    }
    // Null on failure, with the reason in error. The window gets a bare pointer to the fixture's
    // settings, which outlive it because the tests hold the window in a local.
    std::unique_ptr<Window> open() {
        WindowOptions options;
        options.settings = settings.get();
        return Window::open(options, &error);
    }
    // A JSON null stands for a file that can't be opened, which tells nothing written from
    // something written.
    nlohmann::json playersFile() const {
        std::ifstream in(dir / "settings.json");
        if (!in) return nullptr;
        return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    fs::path dir;
    std::unique_ptr<Settings> settings;
    std::string error;
};

}  // namespace

TEST_F(RememberedWindow, OpensWithinItsScreenAndKeepsWhatThePlayerChanged) {
    // 8000x4500 is 16:9, so the ratio checked below is the one asked for, even after shrinking.
    ASSERT_EQ(settings->set("window", "width", 8000), std::nullopt);
    ASSERT_EQ(settings->set("window", "height", 4500), std::nullopt);
    std::unique_ptr<Window> window = open();
    if (window == nullptr) SKIP_WITHOUT_PICTURES() << "no GL context: " << error;
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0) << SDL_GetError();
    EXPECT_LE(window->width(), screen.w);
    EXPECT_LE(window->height(), screen.h);
    EXPECT_NEAR(double(window->width()) / window->height(), 16.0 / 9.0, 0.01) << "the shape kept";
    // The window is closed before the file is looked at, so a write on closing would show too.
    window.reset();
    EXPECT_EQ(playersFile(), nullptr) << "fitted, not changed: the player's own size stays for a larger screen";

    // The player moves and resizes the window: both are kept, and the next window opens so.
    window = open();
    ASSERT_NE(window, nullptr) << error;
    SDL_SetWindowPosition(window->sdlWindow(), 40, 30);
    SDL_SetWindowSize(window->sdlWindow(), 900, 500);
    SDL_PumpEvents();
    // Hands the queued move and resize events to the window before it closes.
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) window->handleEvent(event);
    window.reset();
    const nlohmann::json kept = playersFile();
    ASSERT_TRUE(kept.is_object()) << "nothing kept";
    EXPECT_EQ(kept["window"], (nlohmann::json{{"width", 900}, {"height", 500}, {"x", 40}, {"y", 30}, {"placed", true}}));
    // The kept values now take the place of the 8000x4500 set at the start.
    window = open();
    ASSERT_NE(window, nullptr) << error;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdlWindow(), &x, &y);
    EXPECT_EQ(window->width(), 900);
    EXPECT_EQ(window->height(), 500);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}
