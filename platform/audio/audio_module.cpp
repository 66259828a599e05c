/*
 * Turns play requests into entries of a fixed voice pool and keeps that pool in step with its
 * sources once a frame. play() logs the request, picks a voice and starts it on the device if
 * there is one; endFrame() then advances, adjusts or retires the voices and synthesises at most
 * one waiting clip. Each device call is guarded by a null check, and without a device the voices
 * run out by the engine's real-time clock instead. Sources are matched to voices by handle id.
 */
#include "platform/audio/audio_module.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/openal_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/settings/settings.h"

namespace platform {
namespace {

constexpr int kVoices = 32;
constexpr size_t kRecordLimit = 1000;
constexpr const char* kSection = "audio";

}  // namespace

void declareAudioSettings(SettingsSchema& schema) {
    schema.addFloat(kSection, "volume", 1.0f, 0.0f, 1.0f);
    schema.addFloat(kSection, "effects", 1.0f, 0.0f, 1.0f);
}

AudioModule::AudioModule(Engine& engine, bool deviceWanted) : engine_(engine), voices_(kVoices) {
    // The clips are made one a frame from the second frame on (a clip asked for sooner is made
    // when asked), so the game's first picture does not wait for its sounds.
    unmade_ = gameClipNames();
    // The device is opened with the same count as voices_, so an index into voices_ also serves as
    // the device's voice number.
    if (deviceWanted) device_ = OpenAlDevice::open(kVoices);
    applyVolumeSettings();
    // Needed when applyVolumeSettings() returned early: setMasterVolume() did not run then, so the
    // device has not yet been given the default gain.
    if (device_ != nullptr) device_->setListenerGain(masterVolume_);
}

void AudioModule::applyVolumeSettings() {
    const Settings* settings = engine_.service<Settings>();
    // Without the service or a declared section, the volumes keep their present values.
    if (settings == nullptr || settings->schema().section(kSection) == nullptr) return;
    setMasterVolume(settings->getFloat(kSection, "volume"));
    setEffectsVolume(settings->getFloat(kSection, "effects"));
}

AudioModule::~AudioModule() = default;

std::shared_ptr<const AudioClip> AudioModule::clip(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto unmade = std::find(unmade_.begin(), unmade_.end(), name);
    if (unmade == unmade_.end()) return nullptr;
    std::shared_ptr<const AudioClip> made = synthesiseGameClip(name);
    // The name is struck off even when synthesis gave null, so a failed clip is not tried again:
    // later calls find it in neither list and return null.
    unmade_.erase(unmade);
    if (made != nullptr) clips_[name] = made;
    return made;
}

void AudioModule::addClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == nullptr) return;
    unmade_.erase(std::remove(unmade_.begin(), unmade_.end(), clip->name), unmade_.end());  // this one stands instead
    clips_[clip->name] = std::move(clip);
}

void AudioModule::makeNextClip() {
    if (unmade_.empty()) return;
    const std::string next = unmade_.front();  // a copy: making it takes it off the list
    clip(next);
}

void AudioModule::setMasterVolume(float volume) {
    // A NaN from a bad caller is silence, not a NaN gain handed to OpenAL.
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (device_ != nullptr) device_->setListenerGain(masterVolume_);
}

void AudioModule::setEffectsVolume(float volume) {
    effectsVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Sounds already playing follow at the end of the frame (updateVoices).
}

float AudioModule::voiceGainOf(const AudioSource& source, float volumeScale) const {
    // volumeScale has a floor but no ceiling, so the gain can exceed 1: volume 0.5, scale 3 and
    // effects volume 1 give 1.5.
    return std::clamp(source.volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale) * effectsVolume_;
}

void AudioModule::play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    // Returns before the record is written, so a missing or empty clip leaves no trace and takes
    // no voice.
    if (clip == nullptr || clip->samples.empty()) return;
    // Clips the game made itself stay alive here: the device keeps a buffer for each.
    auto known = clips_.find(clip->name);
    // Compares the pointer as well as the name: a clip that merely shares its name with one in
    // clips_ must be held separately.
    if ((known == clips_.end() || known->second != clip) &&
        std::find(keptAlive_.begin(), keptAlive_.end(), clip) == keptAlive_.end()) {
        keptAlive_.push_back(clip);
    }
    // The record holds what the player hears: the voice's gain under the listener's.
    const float voiceGain = voiceGainOf(source, volumeScale);
    played_.push_back(PlayRecord{clip->name, source.object().name(), Ref<AudioSource>(source), source.pitch,
                                 voiceGain * masterVolume_, engine_.time().frameCount()});
    // Drops the oldest entries, so the 1001st play removes the first.
    if (played_.size() > kRecordLimit) played_.erase(played_.begin(), played_.begin() + long(played_.size() - kRecordLimit));

    // A free voice, else the one furthest through its sound.
    size_t chosen = 0;
    bool found = false;
    for (size_t i = 0; i < voices_.size() && !found; ++i) {
        if (!voices_[i].active) {
            chosen = i;
            found = true;
        }
    }
    if (!found) {
        double most = -1.0;
        for (size_t i = 0; i < voices_.size(); ++i) {
            // Progress is a fraction of the clip, not seconds: 0.9 s into a 1 s clip (0.9) is
            // taken before 1.5 s into a 2 s clip (0.75). The 0.001 floor prevents a division by
            // zero when seconds() is 0. Equal fractions go to the lowest index.
            double progress = voices_[i].played / std::max(0.001, double(voices_[i].clip->seconds()));
            if (progress > most) {
                most = progress;
                chosen = i;
            }
        }
    }
    Voice& voice = voices_[chosen];
    voice.source = Ref<AudioSource>(source);
    voice.sourceId = source.handleId();
    voice.clip = clip;
    voice.volumeScale = volumeScale;
    voice.startedAt = engine_.time().realTime();
    voice.played = 0.0;
    voice.pitch = source.pitch;
    voice.active = true;
    if (device_ != nullptr) device_->start(int(chosen), *clip, source.pitch, voiceGain);
}

// Reads the flags as updateVoices() last left them, so a sound that has run out since then still
// counts as playing.
bool AudioModule::isPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.active && v.sourceId == source.handleId(); });
}

void AudioModule::updateVoices() {
    double now = engine_.time().realTime();
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& voice = voices_[i];
        if (!voice.active) continue;
        AudioSource* source = voice.source.get();
        if (source == nullptr) {
            voice.active = false;
            if (device_ != nullptr) device_->stop(int(i));
            continue;
        }
        // A voice started since the last update counts only from its own start: last update at
        // 10.00, start at 10.02 and now 10.05 give 0.03 s.
        double since = now - std::max(voice.startedAt, lastUpdate_);
        // Uses the pitch in force during the elapsed span, so this must come before the source's
        // new pitch is read. At pitch 1.5, 0.03 s of real time advances the clip by 0.045 s; a
        // negative pitch advances it by nothing.
        voice.played += std::max(0.0, since) * double(std::max(0.0f, voice.pitch));
        voice.pitch = source->pitch;
        if (device_ != nullptr) {
            device_->adjust(int(i), voice.pitch, voiceGainOf(*source, voice.volumeScale));
            // With a device, its answer decides when the voice ends; the played estimate then
            // serves only to choose a voice to take over in play().
            voice.active = device_->playing(int(i));
        } else {
            voice.active = voice.played < double(voice.clip->seconds());
        }
    }
    lastUpdate_ = now;
}

void AudioModule::endFrame() {
    updateVoices();
    if (pastFirstFrame_) makeNextClip();
    pastFirstFrame_ = true;
}

// Frees the voices at once instead of at the next updateVoices(). A component that never played
// matches no voice, so any kind may be passed.
void AudioModule::componentDestroyed(Component& component) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& voice = voices_[i];
        if (!voice.active || voice.sourceId != component.handleId()) continue;
        voice.active = false;
        if (device_ != nullptr) device_->stop(int(i));
    }
}

int AudioModule::activeVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

std::vector<float> AudioModule::activePitches() const {
    std::vector<float> pitches;
    for (const Voice& v : voices_) {
        if (v.active) pitches.push_back(v.pitch);
    }
    return pitches;
}

// The constructor reads the volumes, so the settings service and its audio section should exist
// before this call; otherwise both stay at 1 until applyVolumeSettings() or a setter runs.
AudioModule& installAudio(Engine& engine, bool deviceWanted) {
    return engine.addModule(std::make_unique<AudioModule>(engine, deviceWanted));
}

}  // namespace platform
