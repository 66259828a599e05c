// The display options: the options page's toggles store their flag at once, and every frame the
// director switches what they govern: the camera's vignette, photo filter and frost with the
// post effects, the rain with the weather, and the sun (which casts shadows) or the additive
// light without them. Score pop-ups are read where the score is added.
#include "frontend/option_flags.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/render/screen_effects.h"
#include "platform/ui/toggle.h"
#include "player/Player1Controls.h"

namespace match {

namespace keys = frontend::profile_keys;

void MasterScript::storeOption(platform::Toggle* toggle, const char* key, bool& flag) {
    if (toggle == nullptr) return;
    flag = toggle->isOn();
    frontend::storeOptionFlag(engine().service<platform::ProfileStore>(), key, flag);
}

void MasterScript::TurnScorePopUpsOnOff() { storeOption(scorePopUpsToggle.get(), keys::kScorePopUps, scorePopUps); }
void MasterScript::TurnPostFxOnOff() { storeOption(PostFxToggle.get(), keys::kPostFx, PostFx); }
void MasterScript::TurnWeatherFxOnOff() { storeOption(WeatherFxToggle.get(), keys::kWeatherFx, WeatherFx); }
void MasterScript::TurnShadowsOnOff() { storeOption(ShadowsToggle.get(), keys::kShadows, Shadows); }

void MasterScript::VibrationIsOn() {
    if (player::Player1Controls* hitman = P1Script.get()) {
        storeOption(VibrationToggle.get(), keys::kVibration, hitman->VibrationOn);
    }
}

void MasterScript::applyOptions() {
    if (platform::Vignette* effect = vignette.get()) effect->setEnabled(PostFx);
    if (platform::PhotoFilter* effect = photoFilter.get()) effect->setEnabled(PostFx);
    if (platform::Frost* effect = frost.get()) effect->setEnabled(PostFx);
    if (platform::Object* rain = RainObject.get()) rain->setActive(WeatherFx);
    if (platform::Object* sun = SunLight.get()) sun->setActive(Shadows);
    if (platform::Object* fill = AdditiveLight.get()) fill->setActive(!Shadows);
}

}  // namespace match
