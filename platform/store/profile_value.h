#pragma once
// One value of the profile: a 32-bit integer or a 32-bit float, never both.
#include <cstdint>
#include <string>

namespace platform {

enum class ProfileValueType { Int, Float };

struct ProfileValue {
    ProfileValueType type = ProfileValueType::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;

    static ProfileValue ofInt(int32_t value) { return {ProfileValueType::Int, value, 0.0f}; }
    static ProfileValue ofFloat(float value) { return {ProfileValueType::Float, 0, value}; }
};

// A key with its value, as listed by ProfileStore::entries().
struct ProfileEntry {
    std::string key;
    ProfileValue value;
};

}  // namespace platform
