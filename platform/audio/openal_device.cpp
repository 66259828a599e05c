/*
 * Plays clips through OpenAL on a fixed set of sources, which callers address by voice index.
 * open() gets the default device, a context and the sources, and returns null if one of these
 * fails. start() loads a clip into a buffer on its first use, and the buffer then stays until the
 * destructor. Buffers are keyed by the clip's address, so a copy of a clip gets a buffer of its
 * own.
 */
#include "platform/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/core/log.h"

namespace platform {
namespace {

// While the device opens, the sound libraries' own complaints (ALSA's "cannot find card",
// OpenAL's "(EE) Could not open playback device") go nowhere: the player gets one line of ours.
class QuietStderr {
public:
    // Flushing first sends text already buffered to the real stderr. The redirection covers the
    // whole process, other threads included, and is skipped if either descriptor cannot be had.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(int voices) {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        // The block ends before the checks below, so stderr is restored by the time log() runs.
        const QuietStderr quiet;
        device = alcOpenDevice(nullptr);
        if (device != nullptr) context = alcCreateContext(device, nullptr);
    }
    if (device == nullptr) {
        log("audio: no sound device found; sound is off");
        return nullptr;
    }
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        log("audio: cannot start OpenAL on the sound device; sounds are silent");
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the result owns the device and context, so an early return releases both through
    // the destructor.
    std::unique_ptr<OpenAlDevice> result(new OpenAlDevice());
    result->device_ = device;
    result->context_ = context;
    result->sources_.resize(size_t(voices), 0);
    alGenSources(voices, result->sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        log("audio: cannot make sound voices; sounds are silent");
        // No sources were made, and an empty list keeps the destructor from deleting any.
        result->sources_.clear();
        return nullptr;
    }
    // Positions count from the listener, and a source's default position is zero, so distance does
    // not weaken the sound.
    for (unsigned source : result->sources_) alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return result;
}

// The order matters: OpenAL will not delete a buffer still attached to a source, a context should
// not be current when destroyed, and the device closes last.
OpenAlDevice::~OpenAlDevice() {
    if (!sources_.empty()) {
        for (unsigned source : sources_) alSourceStop(source);
        alDeleteSources(ALsizei(sources_.size()), sources_.data());
    }
    for (auto& [clip, id] : buffers_) alDeleteBuffers(1, &id);
    alcMakeContextCurrent(nullptr);
    if (context_ != nullptr) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlDevice::buffer(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second;
    unsigned id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    buffers_[&clip] = id;
    return id;
}

// The source is stopped first because OpenAL refuses a new buffer on a playing one. A voice
// outside the pool makes at() throw.
void OpenAlDevice::start(int voice, const AudioClip& clip, float pitch, float gain) {
    unsigned source = sources_.at(size_t(voice));
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer(clip)));
    adjust(voice, pitch, gain);
    alSourcePlay(source);
}

void OpenAlDevice::adjust(int voice, float pitch, float gain) {
    unsigned source = sources_.at(size_t(voice));
    // OpenAL refuses a pitch of 0; the slowest it plays is close to it.
    alSourcef(source, AL_PITCH, pitch > 0.001f ? pitch : 0.001f);
    alSourcef(source, AL_GAIN, gain);
}

void OpenAlDevice::setListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

float OpenAlDevice::listenerGain() const {
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void OpenAlDevice::stop(int voice) { alSourceStop(sources_.at(size_t(voice))); }

bool OpenAlDevice::playing(int voice) const {
    ALint state = 0;
    alGetSourcei(sources_.at(size_t(voice)), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace platform
