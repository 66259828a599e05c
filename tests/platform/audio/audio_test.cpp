// The synthesised clips and the silent sound service: what was played, where, at which pitch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/openal_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/settings/settings.h"

#include <cstdlib>
#include <memory>
#include <optional>

using namespace platform;

namespace {

// Energy of the samples in [from, to) seconds.
double energy(const AudioClip& clip, float from, float to) {
    double sum = 0.0;
    size_t a = size_t(from * float(clip.sampleRate)), b = std::min(clip.samples.size(), size_t(to * float(clip.sampleRate)));
    for (size_t i = a; i < b; ++i) sum += double(clip.samples[i]) * double(clip.samples[i]);
    return sum;
}

// The frequency that zero crossings suggest within [from, to) seconds.
double crossingHz(const AudioClip& clip, float from, float to) {
    size_t a = size_t(from * float(clip.sampleRate)), b = std::min(clip.samples.size(), size_t(to * float(clip.sampleRate)));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0) ? 1 : 0;
    return crossings / 2.0 / double(to - from);
}

// Sudden onsets: 10 ms frames at least eight times louder than the frame before.
int onsets(const AudioClip& clip) {
    int count = 0;
    double previous = 1.0;
    for (float t = 0.0f; t + 0.01f <= clip.seconds(); t += 0.01f) {
        double e = energy(clip, t, t + 0.01f) + 1.0;
        if (e > 8.0 * previous && e > 1e8) ++count;
        previous = e;
    }
    return count;
}

TEST(GameClips, EachSoundsLikeWhatItIs) {
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    for (auto& clip : synthesiseGameClips()) clips[clip->name] = clip;
    const char* names[] = {"shot1",  "shot2",      "shot3",  "shot4",  "enemyShot1", "enemyShot2", "enemyShot3", "enemyShot4",
                           "reload", "emptyClick", "pickup", "cling1", "cling2",     "cling3",     "cling4"};
    ASSERT_EQ(clips.size(), std::size(names));
    for (const char* name : names) {
        ASSERT_TRUE(clips.count(name)) << name;
        const AudioClip& clip = *clips[name];
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 10000) << name << " is audible";
        EXPECT_LE(peak, 32767) << name;
    }
    for (int i = 1; i <= 4; ++i) {
        const AudioClip& shot = *clips["shot" + std::to_string(i)];
        const AudioClip& enemy = *clips["enemyShot" + std::to_string(i)];
        // A shot is a bang: loud at once, mostly over within 150 ms.
        EXPECT_GT(energy(shot, 0.0f, 0.15f), 0.9 * energy(shot, 0.0f, shot.seconds())) << i;
        EXPECT_GT(energy(shot, 0.0f, 0.005f), 0.02 * energy(shot, 0.0f, shot.seconds())) << i;
        // The enemy's is further away: darker and with a longer tail.
        EXPECT_LT(crossingHz(enemy, 0.005f, 0.1f), crossingHz(shot, 0.005f, 0.1f)) << i;
        EXPECT_GT(enemy.seconds(), shot.seconds()) << i;
        // A cling rings: a high tone still sounding after a quarter of a second.
        const AudioClip& cling = *clips["cling" + std::to_string(i)];
        EXPECT_GT(energy(cling, 0.25f, 0.6f), 0.05 * energy(cling, 0.0f, cling.seconds())) << i;
        double tone = crossingHz(cling, 0.2f, 0.5f);
        EXPECT_GT(tone, 700.0) << i;
        EXPECT_LT(tone, 2000.0) << i;
    }
    const AudioClip& click = *clips["emptyClick"];
    EXPECT_LT(click.seconds(), 0.15f);
    EXPECT_GT(energy(click, 0.0f, 0.02f), 0.95 * energy(click, 0.0f, click.seconds()));
    EXPECT_GE(onsets(*clips["reload"]), 3) << "magazine out, in, slide";
    EXPECT_GT(crossingHz(*clips["pickup"], 0.2f, 0.4f), 1000.0) << "a bright chime";
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        audio = &installAudio(engine, false);
        engine.replaceSceneNow(1, "Sound", {});
    }
    void TearDown() override {
        setLogObserver({});
        setLogToStderr(true);
    }
    AudioSource& source(const std::string& name) { return engine.scene().createObject(name).addComponent<AudioSource>(); }

    Engine engine{EngineOptions{}};
    AudioModule* audio = nullptr;
};

TEST_F(AudioTest, PlaysAreRecordedWithTheirSourceAndPitchAndOverlap) {
    EXPECT_FALSE(audio->hasDevice());
    AudioSource& gun = source("EnemysGun");
    gun.pitch = 0.4f;
    gun.playOneShot("enemyShot2");
    gun.playOneShot("enemyShot3");
    ASSERT_EQ(audio->played().size(), 2u);
    const PlayRecord& first = audio->played()[0];
    EXPECT_EQ(first.clip, "enemyShot2");
    EXPECT_EQ(first.sourceObject, "EnemysGun");
    EXPECT_EQ(first.source.get(), &gun);
    EXPECT_FLOAT_EQ(first.pitch, 0.4f);
    EXPECT_EQ(audio->activeVoices(), 2) << "the second play does not cut off the first";
    EXPECT_TRUE(gun.isPlaying());

    // A pitch change reaches the sounds already playing; at 0.4 they last 1 / 0.4 times longer.
    engine.runFrames(30);
    EXPECT_EQ(audio->activePitches(), (std::vector<float>{0.4f, 0.4f}));
    gun.pitch = 1.0f;
    engine.runFrame();
    EXPECT_EQ(audio->activePitches(), (std::vector<float>{1.0f, 1.0f}));
    engine.runFrames(60);
    EXPECT_EQ(audio->activeVoices(), 0);

    // The master volume and the source volume make the gain.
    audio->setMasterVolume(0.5f);
    gun.volume = 0.5f;
    gun.playOneShot(audio->clip("reload"), 0.8f);
    EXPECT_FLOAT_EQ(audio->played().back().gain, 0.2f);
}

TEST_F(AudioTest, EveryGameClipIsThereByNameAskedAtOnceOrOnceTheFramesHaveMadeThem) {
    // The frames make the clips in order; names asked for out of turn in between are made then.
    const std::vector<std::string>& names = gameClipNames();
    for (size_t frame = 0; frame <= names.size() + 1; ++frame) {
        SCOPED_TRACE(frame);
        const std::string& asked = names[names.size() - 1 - frame % names.size()];
        auto clip = audio->clip(asked);
        ASSERT_NE(clip, nullptr) << asked;
        EXPECT_EQ(clip->name, asked);
        EXPECT_EQ(audio->clip(asked), clip) << "made once";
        engine.runFrame();
    }
    for (const auto& made : synthesiseGameClips()) {
        ASSERT_NE(audio->clip(made->name), nullptr) << made->name;
        EXPECT_EQ(audio->clip(made->name)->samples, made->samples) << made->name << " is the same sound, however it was made";
    }
    EXPECT_EQ(audio->clip("shot5"), nullptr);
}

TEST_F(AudioTest, DestroyedDisabledAndUnknownSourcesAndClips) {
    AudioSource& target = source("Target");
    target.playOneShot("cling1");
    EXPECT_EQ(audio->activeVoices(), 1);
    engine.scene().destroy(target.object());
    engine.runFrame();
    EXPECT_EQ(audio->activeVoices(), 0) << "a destroyed source stops its sounds";

    AudioSource& quiet = source("Quiet");
    quiet.setEnabled(false);
    quiet.playOneShot("pickup");
    EXPECT_EQ(audio->played().size(), 1u);

    std::vector<std::string> lines;
    setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    AudioSource& other = source("Other");
    other.playOneShot("shot9");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "audio: no clip named \"shot9\" for Other");
}

}  // namespace

// The two volumes come from the "audio" settings and reach OpenAL: the master volume as the
// listener's gain, the effects volume in every voice. OpenAL Soft's null output stands in for a
// sound card, so this runs on machines without one.
class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        SettingsSchema schema;
        declareAudioSettings(schema);
        settings = std::make_unique<Settings>(std::move(schema));
    }
    void TearDown() override {
        ::unsetenv("ALSOFT_DRIVERS");
        setLogToStderr(true);
    }
    std::unique_ptr<Settings> settings;
};

TEST_F(VolumeTest, SettingsReachTheListenerAndTheVoices) {
    ASSERT_EQ(settings->set("audio", "volume", 0.5f), std::nullopt);
    ASSERT_EQ(settings->set("audio", "effects", 0.25f), std::nullopt);
    Engine engine{EngineOptions{}};
    engine.setService<Settings>(settings.get());
    AudioModule& audio = installAudio(engine, true);
    engine.replaceSceneNow(1, "Sound", {});
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.25f);
    if (audio.device() == nullptr) GTEST_SKIP() << "this OpenAL has no null output";
    EXPECT_FLOAT_EQ(audio.device()->listenerGain(), 0.5f);

    AudioSource& gun = engine.scene().createObject("Gun").addComponent<AudioSource>();
    gun.playOneShot("shot1");
    EXPECT_FLOAT_EQ(audio.played().back().gain, 0.5f * 0.25f) << "what the player hears";

    // A change in the settings (the options' slider) applies at once, to sounds playing too.
    ASSERT_EQ(settings->set("audio", "volume", 1.0f), std::nullopt);
    ASSERT_EQ(settings->set("audio", "effects", 0.0f), std::nullopt);
    audio.applyVolumeSettings();
    EXPECT_FLOAT_EQ(audio.device()->listenerGain(), 1.0f);
    gun.playOneShot("shot2");
    EXPECT_FLOAT_EQ(audio.played().back().gain, 0.0f);

    // Out-of-range and NaN volumes from code are clamped, never handed to OpenAL as they are.
    audio.setMasterVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio.device()->listenerGain(), 0.0f);
    audio.setMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(audio.device()->listenerGain(), 1.0f);
}

// Without a sound card the sound libraries have much to say on stderr; the player sees one line.
// In a child process, whose stderr goes to a file: OpenAL reads its settings once per process.
TEST(SoundDevice, NoneFoundIsOneLineOnStderr) {
    const std::string file = (std::filesystem::temp_directory_path() / ("ostrel-nosound-" + std::to_string(::getpid()))).string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDERR_FILENO);
        // ALSA and OSS only: on a machine without a sound card neither opens.
        ::setenv("ALSOFT_DRIVERS", "alsa,oss", 1);
        setLogToStderr(true);
        const bool opened = OpenAlDevice::open(4) != nullptr;
        std::fflush(stderr);
        ::_exit(opened ? 3 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(text, "audio: no sound device found; sound is off\n");
}
