#pragma once
// The five display options the level and the main menu share: "ScorePopUps", "PostFx",
// "WeatherFx", "Shadows" and "Vibration", each an integer flag in the profile. A flag is on only
// when it holds exactly 1; a switch stores it at once, so it survives a restart or a crash.
#include "frontend/profile_keys.h"
#include "platform/store/profile_store.h"

namespace frontend {

inline constexpr const char* kOptionKeys[] = {
    profile_keys::kScorePopUps, profile_keys::kPostFx, profile_keys::kWeatherFx, profile_keys::kShadows, profile_keys::kVibration,
};

inline bool readOptionFlag(const platform::ProfileStore* store, const char* key) {
    return store != nullptr && store->getInt(key) == 1;
}

inline void storeOptionFlag(platform::ProfileStore* store, const char* key, bool on) {
    if (store != nullptr) store->setInt(key, on ? 1 : 0);
}

}  // namespace frontend
