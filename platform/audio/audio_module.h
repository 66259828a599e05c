#pragma once
// The sound service: the game's clips (synthesised one a frame after the first frame), a pool of OpenAL voices that
// sources play their clips on, and a record of every play. Without a sound device (headless
// runs, machines without sound) everything runs the same way in silence, and tests read the
// record: which clip, from which source, at which pitch and gain.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine_module.h"
#include "platform/core/handle.h"

namespace platform {

class Engine;
class AudioSource;
class OpenAlDevice;
class SettingsSchema;

// Declares the "audio" section: the master volume and the volume of the sound effects, both
// 0..1. The master volume is the OpenAL listener's gain; the effects volume scales each voice.
void declareAudioSettings(SettingsSchema& schema);

struct PlayRecord {
    std::string clip;
    std::string sourceObject;  // the name of the source's object
    Ref<AudioSource> source;
    float pitch = 1.0f;
    float gain = 1.0f;
    uint64_t frame = 0;
};

class AudioModule : public EngineModule {
public:
    AudioModule(Engine& engine, bool deviceWanted);
    ~AudioModule() override;

    void endFrame() override;
    void componentDestroyed(Component& component) override;

    // A clip by name; the game's own clips are made when first asked for, if the frames have
    // not made them yet.
    std::shared_ptr<const AudioClip> clip(const std::string& name) const;
    void addClip(std::shared_ptr<const AudioClip> clip);
    // Makes one of the game's clips not made yet (a frame's share of the work).
    void makeNextClip();

    void play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale);
    bool isPlaying(const AudioSource& source) const;

    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);
    // Reads "audio.volume" and "audio.effects" again (after the settings changed them).
    void applyVolumeSettings();

    bool hasDevice() const { return device_ != nullptr; }
    // The OpenAL device, null without one (checks read the listener's gain from it).
    const OpenAlDevice* device() const { return device_.get(); }
    // Plays so far, oldest first (the last 1000).
    const std::vector<PlayRecord>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    // Voices sounding now, and their pitch, for checks.
    int activeVoices() const;
    std::vector<float> activePitches() const;

private:
    struct Voice {
        Ref<AudioSource> source;
        HandleId sourceId;
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        double startedAt = 0.0;  // real seconds
        double played = 0.0;     // seconds of the clip played so far
        float pitch = 1.0f;
        bool active = false;
    };
    void updateVoices();
    // What a voice plays at on the device: the master volume is the listener's gain.
    float voiceGainOf(const AudioSource& source, float volumeScale) const;

    Engine& engine_;
    std::unique_ptr<OpenAlDevice> device_;
    mutable std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    mutable std::vector<std::string> unmade_;  // the game's clips still to make, in order
    bool pastFirstFrame_ = false;
    std::vector<std::shared_ptr<const AudioClip>> keptAlive_;  // played clips not in clips_
    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_;
    float masterVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    double lastUpdate_ = 0.0;
};

AudioModule& installAudio(Engine& engine, bool deviceWanted);

}  // namespace platform
