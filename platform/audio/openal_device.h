#pragma once
// The OpenAL Soft device: a context, one buffer per clip and a fixed pool of voices.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class OpenAlDevice {
public:
    // Nothing when no device opens; the reason is logged.
    static std::unique_ptr<OpenAlDevice> open(int voices);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    int voiceCount() const { return int(sources_.size()); }
    void start(int voice, const AudioClip& clip, float pitch, float gain);
    void adjust(int voice, float pitch, float gain);
    void stop(int voice);
    // The listener's gain scales every voice: the master volume.
    void setListenerGain(float gain);
    float listenerGain() const;
    bool playing(int voice) const;

private:
    OpenAlDevice() = default;
    unsigned buffer(const AudioClip& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<unsigned> sources_;
    std::map<const AudioClip*, unsigned> buffers_;
};

}  // namespace platform
