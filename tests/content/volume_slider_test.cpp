// A volume slider of the options: shows the setting, applies each move to the sound at once,
// and keeps the value in the player's settings file once the slider rests or its page closes or
// goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/volume_slider.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/settings/settings.h"
#include "platform/ui/slider.h"
#include "tests/support/players_settings.h"

namespace fs = std::filesystem;

namespace {

class VolumeSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setLogToStderr(false);
        dir = fs::temp_directory_path() / ("ostrel-volume-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        platform::SettingsSchema schema;
        platform::declareAudioSettings(schema);
        settings = std::make_unique<platform::Settings>(std::move(schema));
        ASSERT_EQ(settings->loadOverrides((dir / "settings.json").string()), std::nullopt);
        ASSERT_EQ(settings->set("audio", "effects", 0.75f), std::nullopt);
        engine.setService<platform::Settings>(settings.get());
        audio = &platform::installAudio(engine, false);
        engine.replaceSceneNow(0, "Options", {});
        platform::Object& object = engine.scene().createObject("EffectsVolumeSlider");
        slider = &object.addComponent<platform::Slider>();
        volume = &object.addComponent<content::VolumeSlider>();
        volume->slider = platform::Ref<platform::Slider>(*slider);
        volume->key = "effects";
    }
    void TearDown() override {
        platform::setLogToStderr(true);
        fs::remove_all(dir);
    }
    nlohmann::json playersFile() const { return test_support::readJsonFile(dir / "settings.json"); }

    fs::path dir;
    std::unique_ptr<platform::Settings> settings;
    platform::Engine engine{platform::EngineOptions{}};
    platform::AudioModule* audio = nullptr;
    platform::Slider* slider = nullptr;
    content::VolumeSlider* volume = nullptr;
};

}  // namespace

TEST_F(VolumeSliderTest, AMoveSoundsAtOnceAndIsKeptOnceTheSliderRests) {
    engine.runFrame();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "the page shows the setting";
    EXPECT_EQ(playersFile(), nullptr) << "showing it writes nothing";

    // A drag: many values, frame after frame; each one heard at once.
    for (float v : {0.7f, 0.6f, 0.5f, 0.4f}) {
        slider->setValue(v);
        engine.runFrame();
        EXPECT_FLOAT_EQ(audio->effectsVolume(), v);
    }
    EXPECT_EQ(playersFile(), nullptr) << "not written while the slider moves";
    engine.runFrames(40);  // more than half a second at rest
    EXPECT_FALSE(volume->unsaved());
    EXPECT_FLOAT_EQ(playersFile()["audio"]["effects"].get<float>(), 0.4f);
    EXPECT_FALSE(playersFile()["audio"].contains("volume")) << "only the slider's own key";
}

TEST_F(VolumeSliderTest, AValueNotYetKeptIsKeptWhenThePageClosesOrGoes) {
    engine.runFrame();
    slider->setValue(0.2f);
    slider->object().setActive(false);  // the page closes: a hidden slider is not updated
    EXPECT_FALSE(volume->unsaved());
    EXPECT_FLOAT_EQ(playersFile()["audio"]["effects"].get<float>(), 0.2f);
    slider->object().setActive(true);
    engine.runFrame();
    slider->setValue(0.1f);
    engine.scene().destroy(slider->object());
    engine.runFrame();
    EXPECT_FLOAT_EQ(playersFile()["audio"]["effects"].get<float>(), 0.1f);
}
