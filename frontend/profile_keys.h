#pragma once
// Every key the game keeps in the profile, with its type. Absent keys read as 0; flags are 1 for
// on and anything else reads as off.
#include <string_view>

namespace frontend::profile_keys {

// Options (integer flags), set to 1 at the first main-menu start.
inline constexpr const char* kScorePopUps = "ScorePopUps";
inline constexpr const char* kVibration = "Vibration";
inline constexpr const char* kPostFx = "PostFx";
inline constexpr const char* kWeatherFx = "WeatherFx";
inline constexpr const char* kShadows = "Shadows";

// Scores (floats).
inline constexpr const char* kScore = "Score";
inline constexpr const char* kHighScore = "HighScore";

// Coins (integers) and the spent-coin flag.
inline constexpr const char* kOstrelCoins = "OstrelCoins";
inline constexpr const char* kWonOstrelCoins = "WonOstrelCoins";
inline constexpr const char* kSpentACoin = "SpentACoin";

// Career totals (integers).
inline constexpr const char* kTotalKills = "TotalKills";
inline constexpr const char* kTotalHeadshots = "TotalHeadshots";
inline constexpr const char* kTotalBodyshots = "TotalBodyshots";
inline constexpr const char* kTotalLimbshots = "TotalLimbshots";
inline constexpr const char* kTotalExecutions = "TotalExecutions";
inline constexpr const char* kTotalLongShots = "TotalLongShots";

// Unlocks (integer flags).
inline constexpr const char* kBeardUnlocked = "BeardUnlocked";
inline constexpr const char* kSuitUnlocked = "SuitUnlocked";
inline constexpr const char* kLaserUnlocked = "LaserUnlocked";
inline constexpr const char* kGoldGun = "GoldGun";

enum class KeyType { IntegerFlag, Integer, Float };

struct KeyInfo {
    const char* name;
    KeyType type;
};

// The whole register, in the order the profile table lists it.
inline constexpr KeyInfo kAllKeys[] = {
    {kScorePopUps, KeyType::IntegerFlag},   {kVibration, KeyType::IntegerFlag},     {kPostFx, KeyType::IntegerFlag},
    {kWeatherFx, KeyType::IntegerFlag},     {kShadows, KeyType::IntegerFlag},       {kScore, KeyType::Float},
    {kHighScore, KeyType::Float},           {kOstrelCoins, KeyType::Integer},       {kWonOstrelCoins, KeyType::Integer},
    {kSpentACoin, KeyType::IntegerFlag},    {kTotalKills, KeyType::Integer},        {kTotalHeadshots, KeyType::Integer},
    {kTotalBodyshots, KeyType::Integer},    {kTotalLimbshots, KeyType::Integer},    {kTotalExecutions, KeyType::Integer},
    {kTotalLongShots, KeyType::Integer},    {kBeardUnlocked, KeyType::IntegerFlag}, {kSuitUnlocked, KeyType::IntegerFlag},
    {kLaserUnlocked, KeyType::IntegerFlag}, {kGoldGun, KeyType::IntegerFlag},
};

// Whether `key` is one of the register's keys (a profile may hold others; the game ignores them).
inline bool isRegistered(std::string_view key) {
    for (const KeyInfo& info : kAllKeys) {
        if (key == info.name) return true;
    }
    return false;
}

}  // namespace frontend::profile_keys
