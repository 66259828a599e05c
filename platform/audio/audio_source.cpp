/*
 * Forwards a component's play requests to the AudioModule, looked up from the engine on each call,
 * and does nothing when that service is absent. The name overload only finds the clip; the clip
 * overload then makes the enabled check, so a disabled source still logs an unknown name.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    if (AudioModule* audio = engine().service<AudioModule>()) audio->play(*this, clip, volumeScale);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    AudioModule* audio = engine().service<AudioModule>();
    if (audio == nullptr) return;
    auto clip = audio->clip(clipName);
    if (clip == nullptr) {
        log("audio: no clip named \"", clipName, "\" for ", object().name());
        return;
    }
    playOneShot(clip, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioModule* audio = engine().service<AudioModule>();
    return audio != nullptr && audio->isPlaying(*this);
}

}  // namespace platform
