#pragma once
// A place sounds come from: its pitch and volume apply to everything it plays, also to sounds
// already playing. Playing a clip once never cuts off an earlier one (each play takes its own
// voice); destroying the source stops its sounds.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

class AudioSource : public ComponentOf<AudioSource> {
public:
    float pitch = 1.0f;   // playback speed; 0.4 sounds lower and slower
    float volume = 1.0f;  // 0..1

    void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    // A clip of the audio service by name ("shot1"); an unknown name is logged.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    bool isPlaying() const;
};

}  // namespace platform
