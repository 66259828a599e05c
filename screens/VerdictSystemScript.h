#pragma once
// The verdict at the end of a run, won or lost: career totals stored first, then the screen
// fades in, counts the score and the run's statistics up, adds the bonus, picks one of eleven
// verdict lines, carries the three unlock sliders toward the beard, suit and laser (announcing
// each new unlock and waiting until it is acknowledged), types the line, awards the menu's coins
// and, on continue, returns to the main menu. Its waits are frames and real time only, so it
// runs while the level is frozen.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Text;
class Button;
class ProfileStore;
class Slider;
struct UiMaterial;
struct ImageData;
}  // namespace platform
namespace match {
class MasterScript;
}

namespace screens {

class VerdictSystemScript : public platform::ComponentOf<VerdictSystemScript> {
public:
    static constexpr int kLineCount = 11;
    static constexpr int kWonLine = 10;
    static constexpr float kTypeSeconds = 0.035f;

    platform::Ref<match::MasterScript> master;
    platform::Ref<platform::Text> verdictText;
    platform::Ref<platform::Button> continueButton;
    platform::Ref<platform::Button> continueFromSliderSystemButton;
    platform::Ref<platform::Button> UnlockedImageButton;
    std::shared_ptr<platform::UiMaterial> fadeInAndOut;
    platform::Ref<platform::Object> UnlockedItemPanel;
    int Unlocked = 0;  // 0 beard, 1 suit, 2 laser
    int VerdictLineNumber = 0;
    std::array<std::shared_ptr<const platform::ImageData>, 3> Upgrades;  // beard, suit, laser
    platform::Ref<platform::Object> UNLOCKED_IMAGE;

    int AddUpKillCount = 0;
    int AddUpHeadshotCount = 0;
    int AddUpBodyshotCount = 0;
    int AddUpLimbshotCount = 0;
    int AddUpExecutionsCount = 0;
    platform::Ref<platform::Text> Totalkills;
    platform::Ref<platform::Text> Totalheadshots;
    platform::Ref<platform::Text> TotalbodyShots;
    platform::Ref<platform::Text> TotallimbShots;
    platform::Ref<platform::Text> Totalexecutions;
    platform::Ref<platform::Text> TotalScore;
    platform::Ref<platform::Text> OldScoreText;
    int TotalCount = 0;
    int OldScore = 0;
    int NewScore = 0;
    int FinalScore = 0;
    std::array<std::string, kLineCount> VerdictLine;
    float speedCount = 1.0f;        // scene setting
    float sliderSpeedCount = 1.0f;  // scene setting

    platform::Ref<platform::Object> UnlockSliderPanel;
    platform::Ref<platform::Slider> SuitUnlockSlider;
    platform::Ref<platform::Slider> BeardUnlockSlider;
    platform::Ref<platform::Slider> LaserUnlockSlider;
    platform::Ref<platform::Text> SuitUnlockValue;
    platform::Ref<platform::Text> BeardUnlockValue;
    platform::Ref<platform::Text> LaserUnlockValue;
    int BeardAddValue = 0;
    int SuitAddValue = 0;
    int LaserAddValue = 0;
    int ValueToUnlockBeard = 150;
    int ValueToUnlockSuit = 100;
    int ValueToUnlockLaser = 50;
    bool pauseVerdictSequence = false;
    float UnlockableScale = 0.0f;
    platform::Vec4 UnlockableColor{1.0f, 1.0f, 1.0f, 0.0f};

    // The screen's own labels around the counted rows (scene): the headline says whether the run
    // was won or lost, the bonus line shows what the counted statistics add and the announcement
    // names the item it unlocks; the box of the verdict line appears when the line starts.
    platform::Ref<platform::Text> headline;
    std::string wonHeadline;
    std::string lostHeadline;
    platform::Ref<platform::Text> bonusText;
    std::string bonusPrefix;
    platform::Ref<platform::Text> unlockedItemName;
    std::array<std::string, 3> itemNames;  // beard, suit, laser
    platform::Ref<platform::Object> verdictBox;

    void onCreate() override;
    void onStart() override;
    bool invokeMethod(std::string_view name) override;

    // Started once per run, on the caller's own component.
    platform::Sequence ProcessVerdict(bool PlayerWon);
    platform::Sequence TypeText();
    void UnlockItem();
    platform::Sequence ItemUnlockedAnimation(std::shared_ptr<const platform::ImageData> picture);
    void ClickedUnlockableItem();
    platform::Sequence ItemUnlockedAnimationFadeAway();
    void ContinueOnFromSliderSystemPanel();
    void ToMainMenu();
    platform::Sequence loadscene();

    // The line for a final score, or the winner's line.
    static int verdictLineFor(int finalScore, bool playerWon);
    static const std::array<std::string, kLineCount>& verdictLines();

    // For tools that stop when the verdict is done: "none" until the sequence has ended, then
    // "won" or "lost".
    const char* outcome() const { return ended_ ? (won_ ? "won" : "lost") : "none"; }
    bool ended() const { return ended_; }

private:
    struct Meter {
        platform::Slider* slider;
        platform::Text* value;
        int threshold;
    };
    Meter meter(int item) const;
    void showMeter(const Meter& m, int value) const;

    // The verdict's steps, in the order ProcessVerdict takes them.
    void saveCareerTotals(platform::ProfileStore* store, const match::MasterScript& m);
    platform::Sequence fadeIn();
    platform::Sequence countRunScore();
    platform::Sequence countStatistics(const match::MasterScript& m);
    platform::Sequence countBonus();
    platform::Sequence fillUnlockMeters(platform::ProfileStore* store, const match::MasterScript& m);
    void payCoins(platform::ProfileStore* store, bool PlayerWon) const;

    bool ended_ = false;
    bool won_ = false;
    bool typing_ = false;   // the line is typed once
    bool leaving_ = false;  // continue pressed: one scene change
};

}  // namespace screens
