#pragma once
// Vectors, rotations and the numeric helpers every component relies on. Angles are degrees;
// Euler angles apply z first, then x, then y; the world is left-handed with y up.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline const Vec3 kVecUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kVecRight{1.0f, 0.0f, 0.0f};
inline const Vec3 kVecForward{0.0f, 0.0f, 1.0f};
inline const Quat kQuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z

float clamp01(float value);
float clampf(float value, float low, float high);
int clampi(int value, int low, int high);
// Clamps t to 0..1.
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerpUnclamped(float a, float b, float t);
// Fraction of value between a and b, clamped to 0..1 (0 when a equals b).
float inverseLerp(float a, float b, float value);
float smoothStep(float from, float to, float t);
float pingPong(float t, float length);
float repeat(float t, float length);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Shortest difference between two angles in degrees, in -180..180.
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
int ceilToInt(float value);
int floorToInt(float value);
int roundToInt(float value);  // halves go to the even neighbour
float sign(float value);      // 1 for zero and above, -1 below

// Critically damped smoothing toward target; the caller keeps the velocity between frames.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);

// Vectors are equal when their squared difference is below 1e-10.
bool approximatelyEqual(const Vec3& a, const Vec3& b);
bool approximately(float a, float b);

Quat eulerToQuat(const Vec3& degrees);
// Each angle in 0..360.
Vec3 quatToEuler(const Quat& rotation);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) looks along forward with its up as close to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kVecUp);
// Spherical blend; t clamped to 0..1, shorter arc.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleBetween(const Quat& a, const Quat& b);
// Angle in degrees between two directions, 0..180.
float angleBetween(const Vec3& a, const Vec3& b);
// Signed angle from a to b around axis, -180..180.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
Vec3 normalizedOrZero(const Vec3& v);
Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);

// The shortest decimal text that reads back as the same float: 415 -> "415", 12.5 -> "12.5".
std::string floatToText(float value);
// A count shown on screen: the nearest whole number, in plain digits (100000, never "1e+05").
std::string wholeNumberText(float value);

}  // namespace platform
