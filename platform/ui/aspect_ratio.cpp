/*
 * Reduces a screen size to a small whole-number ratio by trying denominators upward, and compares
 * such ratios.
 */
#include "platform/ui/aspect_ratio.h"

#include <cmath>
#include <numeric>

namespace platform {

Vec2 reducedAspectRatio(int width, int height) {
    if (width <= 0 || height <= 0) return Vec2{0.0f};
    const double ratio = double(width) / double(height);
    const int last = height / std::gcd(width, height);
    for (int n = 1; n <= last; ++n) {
        // For 1920 x 1080, n = 1 gives 178 and n = 9 gives 1600, hence 16 by 9.
        const long long hundredths = std::llround(ratio * double(n) * 100.0);
        if (hundredths % 100 == 0) return Vec2{float(hundredths / 100), float(n)};
    }
    return Vec2{float(width / std::gcd(width, height)), float(last)};
}

bool sameAspectRatio(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace platform
