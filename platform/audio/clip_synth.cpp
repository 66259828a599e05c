/*
 * Builds 16-bit clips by adding decaying sines and filtered noise into a float buffer and scaling
 * the sum to a chosen peak. Each recipe sizes its buffer with silence(), layers ring, burst, thump
 * or clack into it, and hands it to finish(), which makes the shared clip. Noise seeds are
 * constants, plus an offset per variant, so a name gives the same noise on each run. Layers of one
 * recipe draw from a single generator, so reordering the noise calls changes the sound.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;

// A small generator of its own, so the sounds never depend on the game's seeded random numbers.
class Noise {
public:
    // A xorshift state of zero stays zero for ever, so seed 0 becomes 1.
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to about -1..1: a state of 2147483648 gives 0.
        return float(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

struct OnePole {
    // The share of the gap to the input closed per sample. A 700 Hz cutoff gives 1 - exp(-0.0997),
    // about 0.095.
    explicit OnePole(float cutoffHz) : a(1.0f - std::exp(-kTwoPi * cutoffHz / kRate)) {}
    float operator()(float x) { return y += a * (x - y); }
    float a;
    float y = 0.0f;
};

using Buffer = std::vector<float>;

Buffer silence(float seconds) { return Buffer(size_t(seconds * kRate), 0.0f); }

// A decaying sine partial added from `at` seconds on.
void ring(Buffer& b, float at, float hz, float amplitude, float decay) {
    size_t start = size_t(at * kRate);
    for (size_t i = start; i < b.size(); ++i) {
        float t = float(i - start) / kRate;
        float e = amplitude * std::exp(-t / decay);
        // The envelope only falls, so nothing after this point would be louder. With amplitude 0.5
        // and decay 0.012 the loop ends after about 0.13 s.
        if (e < 1e-5f) break;
        b[i] += e * std::sin(kTwoPi * hz * t);
    }
}

// A burst of filtered noise: its colour set by a low-pass (and a high-pass when `highPassHz` > 0).
void burst(Buffer& b, Noise& noise, float at, float amplitude, float decay, float lowPassHz, float highPassHz = 0.0f,
           float attack = 0.0005f) {
    size_t start = size_t(at * kRate);
    // With no high-pass asked for, the second filter gets a harmless 1 Hz cutoff and is never
    // stepped.
    OnePole low(lowPassHz), high(highPassHz > 0.0f ? highPassHz : 1.0f);
    for (size_t i = start; i < b.size(); ++i) {
        float t = float(i - start) / kRate;
        float e = amplitude * std::exp(-t / decay) * std::min(1.0f, t / attack);
        // The attack ramp makes the first sample's envelope 0, so without the t > attack test the
        // loop would stop at once.
        if (t > attack && e < 1e-5f) break;
        float x = low(noise.next());
        // The second filter is a low-pass too; subtracting its output leaves what lies above its
        // cutoff.
        if (highPassHz > 0.0f) x -= high(x);
        b[i] += e * x;
    }
}

// A falling sine: the low punch of a gun shot.
void thump(Buffer& b, float at, float fromHz, float toHz, float amplitude, float decay) {
    size_t start = size_t(at * kRate);
    float phase = 0.0f;
    for (size_t i = start; i < b.size(); ++i) {
        float t = float(i - start) / kRate;
        float hz = toHz + (fromHz - toHz) * std::exp(-t / 0.03f);
        // The phase is summed sample by sample because the pitch moves; computing it as hz * t
        // would bend the sweep. From 190 to 55 Hz, the pitch after 0.03 s is about 105 Hz.
        phase += kTwoPi * hz / kRate;
        float e = amplitude * std::exp(-t / decay);
        if (e < 1e-5f) break;
        b[i] += e * std::sin(phase);
    }
}

// A small hard metal contact: a tick of bright noise and two short resonances.
void clack(Buffer& b, Noise& noise, float at, float amplitude, float ringHz) {
    burst(b, noise, at, amplitude, 0.004f, 9000.0f, 1500.0f, 0.0002f);
    ring(b, at, ringHz, amplitude * 0.5f, 0.012f);
    ring(b, at, ringHz * 1.73f, amplitude * 0.3f, 0.008f);
}

// Scales so the loudest sample reaches the peak: with a loudest of 1.8 and a peak of 0.9 the gain
// is 0.5, and that sample is stored as 29490. A silent buffer gets gain 0, which avoids dividing
// by zero.
std::shared_ptr<const AudioClip> finish(const std::string& name, Buffer b, float peak) {
    float loudest = 0.0f;
    for (float x : b) loudest = std::max(loudest, std::fabs(x));
    float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    // A short fade at the end keeps the last sample from clicking.
    size_t fade = std::min(b.size(), size_t(kRate / 200));
    // Counts back from the end, so the last sample is multiplied by 0. The fade is 220 samples, or
    // the whole buffer if that is shorter.
    for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(i) / float(fade);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.reserve(b.size());
    for (float x : b) clip->samples.push_back(int16_t(std::lround(std::clamp(x * gain, -1.0f, 1.0f) * 32767.0f)));
    return clip;
}

std::shared_ptr<const AudioClip> gunShot(const std::string& name, int variant, bool enemy) {
    // The offsets give each of the eight shots its own noise.
    Noise noise(uint32_t(0x5107 + variant * 977 + (enemy ? 31337 : 0)));
    float v = float(variant);
    Buffer b = silence(enemy ? 0.8f : 0.55f);
    // The crack: a very short bright transient, then the blast of the powder, then the room.
    burst(b, noise, 0.0f, 1.0f, 0.0025f, enemy ? 6000.0f : 12000.0f, 200.0f, 0.0001f);
    // Higher variants last longer and are brighter: for the player's variant 2 the decay is 0.052
    // s and the low-pass 5200 Hz.
    burst(b, noise, 0.0f, 0.9f, (enemy ? 0.055f : 0.04f) + 0.006f * v, (enemy ? 2200.0f : 4200.0f) + 500.0f * v, 80.0f);
    thump(b, 0.0f, (enemy ? 140.0f : 190.0f) - 10.0f * v, 55.0f, 0.7f, 0.05f + 0.008f * v);
    // Starts 4 ms late and swells over 10 ms, so it follows the crack instead of blurring it.
    burst(b, noise, 0.004f, 0.22f, enemy ? 0.26f : 0.14f, enemy ? 900.0f : 1600.0f, 60.0f, 0.01f);
    return finish(name, std::move(b), enemy ? 0.7f : 0.9f);
}

std::shared_ptr<const AudioClip> reload() {
    Noise noise(0xBEEF);
    Buffer b = silence(0.65f);
    clack(b, noise, 0.0f, 0.6f, 2600.0f);  // magazine out
    clack(b, noise, 0.2f, 0.9f, 2200.0f);  // magazine in, seated firmly
    burst(b, noise, 0.2f, 0.25f, 0.03f, 700.0f, 0.0f, 0.001f);
    burst(b, noise, 0.36f, 0.2f, 0.05f, 5000.0f, 1200.0f, 0.02f);  // the slide drawn back
    clack(b, noise, 0.36f, 0.4f, 3100.0f);
    clack(b, noise, 0.47f, 1.0f, 2400.0f);  // and let go
    burst(b, noise, 0.47f, 0.3f, 0.02f, 600.0f, 0.0f, 0.001f);
    return finish("reload", std::move(b), 0.8f);
}

std::shared_ptr<const AudioClip> emptyClick() {
    Noise noise(0xC11C);
    Buffer b = silence(0.12f);
    burst(b, noise, 0.0f, 1.0f, 0.0015f, 10000.0f, 2000.0f, 0.0001f);
    ring(b, 0.0f, 3500.0f, 0.5f, 0.006f);
    ring(b, 0.0f, 1900.0f, 0.3f, 0.01f);
    return finish("emptyClick", std::move(b), 0.6f);
}

std::shared_ptr<const AudioClip> pickup() {
    Noise noise(0x9100);
    Buffer b = silence(0.5f);
    clack(b, noise, 0.0f, 0.6f, 2000.0f);
    clack(b, noise, 0.06f, 0.5f, 2500.0f);
    // A bright two-note chime that says "got it".
    ring(b, 0.08f, 1318.5f, 0.5f, 0.12f);
    // A quieter partial one octave above the note, at twice its frequency.
    ring(b, 0.08f, 2637.0f, 0.15f, 0.08f);
    ring(b, 0.16f, 1760.0f, 0.6f, 0.16f);
    ring(b, 0.16f, 3520.0f, 0.15f, 0.09f);
    return finish("pickup", std::move(b), 0.75f);
}

std::shared_ptr<const AudioClip> cling(int variant) {
    Noise noise(uint32_t(0xC1 + variant * 131));
    Buffer b = silence(1.1f);
    // A struck steel plate: inharmonic partials that die away at different speeds.
    const float fundamentals[4] = {880.0f, 1046.0f, 1244.0f, 1480.0f};
    const float ratios[5] = {1.0f, 2.32f, 4.25f, 6.63f, 9.38f};
    const float levels[5] = {1.0f, 0.6f, 0.4f, 0.25f, 0.15f};
    const float decays[5] = {0.45f, 0.3f, 0.18f, 0.11f, 0.07f};
    float f = fundamentals[variant % 4];
    // The highest partial, 1480 * 9.38, is about 13.9 kHz. It must stay under half the sample
    // rate, 22.05 kHz, or it would fold back as a false lower tone.
    for (int p = 0; p < 5; ++p) ring(b, 0.0f, f * ratios[p], levels[p], decays[p]);
    burst(b, noise, 0.0f, 0.5f, 0.002f, 12000.0f, 3000.0f, 0.0001f);
    return finish("cling" + std::to_string(variant + 1), std::move(b), 0.8f);
}

}  // namespace

const std::vector<std::string>& gameClipNames() {
    static const std::vector<std::string> names = {"shot1",      "shot2",      "shot3",      "shot4",  "enemyShot1",
                                                   "enemyShot2", "enemyShot3", "enemyShot4", "reload", "emptyClick",
                                                   "pickup",     "cling1",     "cling2",     "cling3", "cling4"};
    return names;
}

// Only a last character of '1' to '4' gives a usable variant: "shot3" gives 2, while the 'd' of
// "reload" gives 51 and falls through to the fixed names.
std::shared_ptr<const AudioClip> synthesiseGameClip(const std::string& name) {
    // The variant is the name's last digit (1..4).
    const int variant = name.empty() ? -1 : name.back() - '1';
    // The length test admits exactly one character after the stem, so "shot12" is refused.
    auto named = [&](const char* stem) { return name.size() == std::strlen(stem) + 1 && name.rfind(stem, 0) == 0; };
    if (variant >= 0 && variant < 4) {
        if (named("shot")) return gunShot(name, variant, false);
        if (named("enemyShot")) return gunShot(name, variant, true);
        if (named("cling")) return cling(variant);
    }
    if (name == "reload") return reload();
    if (name == "emptyClick") return emptyClick();
    if (name == "pickup") return pickup();
    return nullptr;
}

// Every listed name has a recipe above, so the result holds no null. A name added to the list
// needs one too.
std::vector<std::shared_ptr<const AudioClip>> synthesiseGameClips() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const std::string& name : gameClipNames()) clips.push_back(synthesiseGameClip(name));
    return clips;
}

}  // namespace platform
