#pragma once
// A screen's shape as a ratio of small whole numbers: the smallest whole n from 1 upward for
// which width / height x n, rounded to two decimals, is whole gives (that number, n), so 1920 x
// 1080 is 16 by 9, 2160 x 1080 is 2 by 1 and 2340 x 1080 is 13 by 6. Whole pixel sizes always
// find one: at the latest n = height / gcd(width, height) gives the exact ratio.
#include "platform/core/math.h"

namespace platform {

Vec2 reducedAspectRatio(int width, int height);
// Two ratios are the same within the vector tolerance (squared difference below 1e-10).
bool sameAspectRatio(Vec2 a, Vec2 b);

}  // namespace platform
