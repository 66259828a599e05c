#include "platform/core/random.h"

namespace platform {

int Random::range(int low, int high) {
    if (high <= low) return low;
    const uint64_t span = uint64_t(int64_t(high) - int64_t(low));
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return int(int64_t(low) + int64_t(draw % span));
}

float Random::value() {
    // 24 bits map exactly onto floats in 0..1, both ends reachable.
    const uint32_t bits = uint32_t(engine_() >> 40);
    return float(bits) / float((1u << 24) - 1u);
}

float Random::range(float low, float high) { return low + (high - low) * value(); }

}  // namespace platform
