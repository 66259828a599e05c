#pragma once
// The one random generator of the game. Seeded, a headless run repeats exactly.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }

    // low inclusive, high exclusive; returns low when the range is empty.
    int range(int low, int high);
    // Both bounds inclusive.
    float range(float low, float high);
    // 0..1, both inclusive.
    float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
