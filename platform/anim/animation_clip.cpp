#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace platform {
namespace {

// Index of the last key at or before time, never the last key itself, so keys[i + 1] exists;
// keys are few, so a binary search is plenty. Callers have handled times outside the keys.
template <typename Key>
size_t keyBefore(const std::vector<Key>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const size_t i = it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
    return std::min(i, keys.size() - 2);
}

Quat nlerpShortest(const Quat& a, const Quat& b, float t) {
    Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(
        Quat(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

}  // namespace

Quat sampleRotation(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return kQuatIdentity;
    // A time that is not a number holds the first key, like a time before it.
    if (keys.size() == 1 || !(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = keyBefore(keys, time);
    const RotationKey& a = keys[i];
    const RotationKey& b = keys[i + 1];
    const float span = b.time - a.time;
    const float t = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 0.0f;
    // Keys sit close together, so normalised linear blending is indistinguishable from slerp.
    return nlerpShortest(a.value, b.value, t);
}

Vec3 samplePosition(const std::vector<PositionKey>& keys, float time) {
    if (keys.empty()) return Vec3(0.0f);
    // A time that is not a number holds the first key, like a time before it.
    if (keys.size() == 1 || !(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = keyBefore(keys, time);
    const PositionKey& a = keys[i];
    const PositionKey& b = keys[i + 1];
    const float span = b.time - a.time;
    const float t = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 0.0f;
    return a.value + (b.value - a.value) * t;
}

}  // namespace platform
