/*
 * Provides the scalar, vector and rotation arithmetic behind movement, smoothing and angles, and
 * turns numbers into text. The functions keep no state: smoothDamp's velocity belongs to the
 * caller, who passes the same variable each step. Angle helpers build on repeat, and the rotation
 * builders on normalizedOrZero, whose exact zero for a too-short vector is their sign to return
 * the identity. Degenerate input mostly gets a plain answer instead of a division by zero.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
// The lower bound is applied last, so it wins if the bounds are crossed: clampf(5, 10, 0) gives
// 10.
float clampf(float value, float low, float high) { return std::max(low, std::min(high, value)); }
int clampi(int value, int low, int high) { return std::max(low, std::min(high, value)); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Also works for a falling range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return clamp01((value - a) / (b - a));
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends: t = 0.25 becomes 0.15625, so 0 to 10 gives 1.5625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // Floor rather than truncation keeps negative input in range: -30 over 360 gives -30 + 360 =
    // 330. For a tiny negative t the sum can round up to length itself, so callers that need a
    // value below length must check for it.
    float r = t - std::floor(t / length) * length;
    return clampf(r, 0.0f, length);
}

float pingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    t = repeat(t, length * 2.0f);
    // Folds a double-length cycle back on itself: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test still matters when maxDistance is negative, as it keeps the division below
    // from dividing by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    // From 10 to 350 the raw turn is 340, which becomes -20. An exact half turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

int ceilToInt(float value) { return int(std::ceil(value)); }
int floorToInt(float value) { return int(std::floor(value)); }
int roundToInt(float value) { return int(std::nearbyint(value)); }
float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor on smoothTime keeps omega finite when the caller passes zero.
    float s = std::max(0.0001f, smoothTime);
    float omega = 2.0f / s;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step began below the target and ended above it, or began at or above it and
    // didn't end above. The value then lands exactly on the target with zero velocity.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = deltaTime > 0.0f ? (out - target) / deltaTime : 0.0f;
    }
    return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime) {
    float s = std::max(0.0001f, smoothTime);
    float omega = 2.0f / s;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 out = target + (change + temp) * e;
    // Overshoot is judged on the whole vector, not per component.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = deltaTime > 0.0f ? (out - target) / deltaTime : Vec3(0.0f);
    }
    return out;
}

bool approximatelyEqual(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

// The tolerance scales with the larger value: near 1000 it is about 0.001, while 0 and 1e-10 count
// as different.
bool approximately(float a, float b) { return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f); }

Quat angleAxis(float degrees, const Vec3& axis) {
    Vec3 n = normalizedOrZero(axis);
    if (n == Vec3(0.0f)) return kQuatIdentity;
    return glm::angleAxis(degrees * kDegToRad, n);
}

Quat eulerToQuat(const Vec3& degrees) {
    return angleAxis(degrees.y, kVecUp) * angleAxis(degrees.x, kVecRight) * angleAxis(degrees.z, kVecForward);
}

Vec3 quatToEuler(const Quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; the rotation is Ry * Rx * Rz.
    float m12 = m[2][1];
    // m12 is -sin(x). Rounding can push it just past 1, where asin would give NaN, hence the
    // clamp.
    float x = std::asin(clampf(-m12, -1.0f, 1.0f));
    float y;
    float z;
    if (std::fabs(m12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at about 90 degrees up or down, y and z turn about the same axis and can't be
        // told apart, so z is fixed at 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = repeat(radians * kRadToDeg, 360.0f);
        // repeat may return 360 itself, which is folded to 0 here.
        return d >= 360.0f ? 0.0f : d;
    };
    return Vec3(wrap(x), wrap(y), wrap(z));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0.0f)) return kQuatIdentity;
    Vec3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along up: any right-angle up will do.
        right = glm::cross(std::fabs(f.y) < 0.9f ? kVecUp : kVecRight, f);
    }
    right = glm::normalize(right);
    Vec3 realUp = glm::cross(f, right);
    // The columns are where the x, y and z axes end up, so they must be unit length and at right
    // angles.
    glm::mat3 basis(right, realUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; a negative dot means the negated one is nearer.
    Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, target, t));
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot is the cosine of half the angle, hence the doubling. Close to 1 acos is too coarse,
    // so angles under roughly 0.16 degrees read as 0, and rotateTowards then returns its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float angleBetween(const Vec3& a, const Vec3& b) {
    float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(clampf(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * kRadToDeg;
}

float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float unsignedAngle = angleBetween(a, b);
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vec3 normalizedOrZero(const Vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0.0f);
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets the normal have any length: (3, 4, 0) with normal (0, 2,
    // 0) gives (3, 0, 0).
    return v - planeNormal * glm::dot(v, planeNormal) / sq;
}

std::string floatToText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string wholeNumberText(float value) {
    if (!std::isfinite(value)) return "0";
    // Halves go away from zero, unlike roundToInt: 2.5 gives "3".
    const double rounded = std::round(double(value));
    // Far beyond any count the game keeps; clamped so the conversion stays defined.
    const double limit = 9.0e18;
    return std::to_string(static_cast<long long>(std::clamp(rounded, -limit, limit)));
}

}  // namespace platform
