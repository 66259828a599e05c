#pragma once
// The shop between waves: the panel fades in, the shopkeeper types one of thirteen greetings,
// three different items drawn from the list on sale are placed as buttons, purchases go to the
// hitman, and continue fades out, clears the offer and starts the next wave. The three cosmetic
// upgrades join the list once the verdict has unlocked them for good.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

class ShopMenuScript : public platform::ComponentOf<ShopMenuScript> {
public:
    static constexpr int kOffered = 3;
    static constexpr int kLineCount = 13;
    static constexpr float kTypeSeconds = 0.035f;

    platform::Ref<match::MasterScript> master;
    platform::Ref<platform::Text> coinAmount;
    platform::Ref<platform::Text> shopText;
    platform::Ref<platform::Button> continueButton;
    std::shared_ptr<platform::UiMaterial> fadeInAndOut;
    platform::Ref<platform::Object> ItemSlot;
    // The suit, laser and beard templates, in that order.
    std::array<platform::Ref<platform::Object>, 3> AllItems;
    std::vector<platform::Ref<platform::Object>> Items;
    std::vector<int> randomItemInt;
    std::array<std::string, kLineCount> randomShopLine;
    int randomMessage = 0;
    std::array<platform::Ref<platform::Button>, kOffered> itemsInShop;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    bool invokeMethod(std::string_view name) override;

    platform::Sequence AddItems();
    platform::Sequence TypeText();
    void ContinueGame();
    platform::Sequence ResumeGame();
    // Drops every entry of this name from the list on sale.
    void RemoveItems(const std::string& itemToDelete);

    static const std::array<std::string, kLineCount>& shopkeeperLines();

private:
    platform::SequenceId typing_ = 0;
    bool closing_ = false;  // continue pressed: a second press starts no second wave
};

}  // namespace screens
