// Offscreen pictures of the pause menu and its pages (written to the build folder for a look by
// eye), of the three effects the options switch (each must change the picture plainly), and of
// a quality chosen on the options page: drawn from the next frame and kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/render_options.h"

#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"
#include "tests/support/players_settings.h"

using namespace platform;

namespace {

// The level drawn past its wave banner with every display option on.
struct PictureLevel : test_support::PictureLevel {
    PictureLevel()
        : test_support::PictureLevel({.beforeLoad = [](Harness& h) {
              for (const char* key : {"ScorePopUps", "PostFx", "WeatherFx", "Shadows", "Vibration"}) h.profile().setInt(key, 1);
          }}) {
        if (renderer() != nullptr) draw(130);  // past the wave banner
    }
    ~PictureLevel() { setLogToStderr(true); }
};

// The mean difference of two pictures, 0..255 per channel.
double meanDifference(const ImageData& a, const ImageData& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 0.0;
    double total = 0.0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) total += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    }
    return total / double(a.rgba.size() / 4 * 3);
}

}  // namespace

TEST(PausePicture, TheMenuAndItsPagesAreDrawn) {
    PictureLevel level;
    if (level.renderer() == nullptr) GTEST_SKIP() << "no offscreen drawing here: " << level.harness.startError();
    ASSERT_NE(level.master, nullptr);
    level.save("pause_hud.png");
    const ImageData playing = level.renderer()->readFrame();
    auto* input = level.harness.engine().service<InputModule>();
    input->inject(ScriptedInput{}.button("Escape"));
    level.draw(2);
    level.save("pause_menu.png");
    const ImageData paused = level.renderer()->readFrame();
    EXPECT_GT(meanDifference(playing, paused), 8.0) << "the menu shades the level";

    level.master->optionsMenu->setActive(true);
    level.master->ShadowsToggle->setIsOn(false);
    level.draw(2);
    level.save("pause_options.png");
    level.master->optionsMenu->setActive(false);
    level.master->gameMenu->setActive(true);
    level.master->controlsPanel->setActive(true);
    level.draw(2);
    level.save("pause_controls_touch.png");
    input->inject(ScriptedInput{}.keyDown("left shift"));
    level.draw(2);
    level.save("pause_controls_keyboard.png");
    input->inject(ScriptedInput{}.padAdded(3).padButton(3, PadButton::Y, true));
    level.draw(2);
    level.save("pause_controls_pad.png");
}

TEST(PausePicture, EachEffectSwitchesThePicturePlainly) {
    PictureLevel level;
    if (level.renderer() == nullptr) GTEST_SKIP() << "no offscreen drawing here: " << level.harness.startError();
    ASSERT_NE(level.master, nullptr);
    struct Case {
        const char* name;
        Ref<Toggle> match::MasterScript::*toggle;
        double least;  // the mean difference it must at least make
    };
    for (const Case& c :
         {Case{"post_effects", &match::MasterScript::PostFxToggle, 4.0}, Case{"rain", &match::MasterScript::WeatherFxToggle, 0.1},
          Case{"shadows", &match::MasterScript::ShadowsToggle, 1.0}}) {
        SCOPED_TRACE(c.name);
        Toggle* toggle = (level.master->*c.toggle).get();
        ASSERT_NE(toggle, nullptr);
        toggle->setIsOn(true);
        level.draw(1);
        level.save((std::string("effect_") + c.name + "_on.png").c_str());
        const ImageData on = level.renderer()->readFrame();
        toggle->setIsOn(false);
        level.draw(1);
        level.save((std::string("effect_") + c.name + "_off.png").c_str());
        const ImageData off = level.renderer()->readFrame();
        // What one frame changes by itself (the hitman breathes, the rain falls), for scale.
        level.draw();
        const double still = meanDifference(off, level.renderer()->readFrame());
        EXPECT_GT(meanDifference(on, off), c.least);
        EXPECT_GT(meanDifference(on, off), 2.0 * still + 0.02) << "against " << still << " from a frame alone";
        toggle->setIsOn(true);
        level.harness.step(1);
    }
}

// In a 4:3 window: the quality stepped by a key on the options page is the renderer's from the
// frame of the key, the frame after it is drawn so, and the player's file has it once the rows
// rest (the level stands frozen: the rest is real time).
TEST(PausePicture, AQualityChosenInTheMenuIsDrawnFromTheNextFrameAndKept) {
    namespace fs = std::filesystem;
    fs::path file;
    test_support::PictureLevel level({.beforeLoad =
                                          [&file](Harness& h) {
                                              file = test_support::usePlayersSettingsFile(h);
                                              h.profile().setInt("Shadows", 1);  // what the quality changes most
                                          }},
                                     1440, 1080);
    if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
    ASSERT_NE(level.master, nullptr);
    Renderer& renderer = *level.renderer();
    auto* input = level.harness.engine().service<InputModule>();
    input->inject(ScriptedInput{}.button("Escape"));
    level.step(2);
    level.master->optionsMenu->setActive(true);  // the OPTIONS button
    level.step(2);
    auto* options = level.harness.find<content::RenderOptions>();
    ASSERT_TRUE(options != nullptr && options->quality);
    EXPECT_EQ(renderer.renderSettings().quality, RenderQuality::Medium);
    level.harness.engine().service<UiModule>()->setSelected(&options->quality->object());

    input->inject(ScriptedInput{}.keyDown("right"));
    level.step(1);
    EXPECT_EQ(renderer.renderSettings().quality, RenderQuality::High) << "handed over in the frame of the key";
    input->inject(ScriptedInput{}.keyUp("right"));
    level.draw(1);
    EXPECT_EQ(renderer.lastFrameStats().glError, 0u);
    EXPECT_TRUE(renderer.lastFrameStats().shadowPass) << "the level's shadows drawn under the menu, in the new map";
    EXPECT_EQ(options->qualityValue->text, "HIGH");
    level.save("pause_options_4x3.png");
    EXPECT_FALSE(fs::exists(file)) << "not written before the rows rest";

    level.step(31);  // over half a second of real time
    EXPECT_EQ(test_support::readJsonFile(file)["render"]["quality"], "high");
    EXPECT_TRUE(level.master->gameMenuEnabled) << "the menu stays open";
    setLogToStderr(true);
}
