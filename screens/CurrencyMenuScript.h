#pragma once
// The coin tally after a cleared wave: the panel fades in, counts the wave's kills and hit
// kinds up, sums them into points, turns the points into zero, one or two run coins by a
// threshold that rises with the waves, counts the points into the score, clears the wave
// counters and waits for continue: on to the shop with a coin in the run, else the next wave.
// Every wait is a frame wait, so the tally runs while the level is frozen.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
class Button;
struct UiMaterial;
}  // namespace platform
namespace match {
class MasterScript;
}

namespace screens {

class ShopMenuScript;

class CurrencyMenuScript : public platform::ComponentOf<CurrencyMenuScript> {
public:
    // Counting steps are capped so that pressing the speed-up again and again cannot overflow.
    static constexpr int kMaxSpeedCount = 1000000;

    platform::Ref<match::MasterScript> master;
    platform::Ref<platform::Text> kills;
    platform::Ref<platform::Text> headshots;
    platform::Ref<platform::Text> bodyShots;
    platform::Ref<platform::Text> limbShots;
    platform::Ref<platform::Text> executions;
    platform::Ref<platform::Text> addUp;
    platform::Ref<platform::Text> coinAmount;
    std::shared_ptr<platform::UiMaterial> fadeInAndOut;
    platform::Ref<platform::Button> continueButton;
    platform::Ref<platform::Button> speedUpCountButton;
    platform::Ref<platform::Button> fireButton;
    platform::Ref<platform::Button> actionButton;
    platform::Ref<ShopMenuScript> ShopMenu;

    int newKillCount = 0;
    int newHeadshotCount = 0;
    int newBodyshotCount = 0;
    int newLimbshotCount = 0;
    int newExecutionsCount = 0;
    int totalCount = 0;
    int thresholdCoin = 500;
    int speedCount = 1;       // scene setting, at least 1
    int totalSpeedCount = 4;  // scene setting, at least 1
    int oldSpeedCount = 1;
    int oldTotalSpeedCount = 4;
    bool clicked = false;
    int addUpCount = 0;
    int toScore = 0;

    void onStart() override;
    bool invokeMethod(std::string_view name) override;

    platform::Sequence CalculateCurrency();
    void MakeCountingFaster();
    void ToShop();
    platform::Sequence GoToShop();
    platform::Sequence ResumeGame();

    // The points of a wave: 25 a kill, 50 a head shot, 15 a body shot, 5 a limb shot, 100 an
    // execution.
    static int wavePoints(int kills, int headshots, int bodyShots, int limbShots, int executions);
    // The threshold a tally uses when the coming wave is `waveCount`; the waves that are
    // multiples of five keep the previous one.
    static int coinThreshold(int waveCount, int previous);

private:
    void resetTexts();
    void refreshCoins();
};

}  // namespace screens
