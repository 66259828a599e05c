/*
 * Drives the shop panel from opening to the start of the next wave. AddItems types a greeting in a
 * parallel sequence while the panel fades in, then draws random entries from Items and places
 * copies of them under the slot. onUpdate keeps the coin text current and disables the cards once
 * the money is gone. ContinueGame starts ResumeGame, which fades out, removes the copies and hands
 * control to the master's WaveStart. The sequences share typing_ and closing_, both set afresh at
 * each opening.
 */
#include "screens/ShopMenuScript.h"

#include <algorithm>

#include "frontend/profile_keys.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "screens/panel_fade.h"

namespace screens {

namespace keys = frontend::profile_keys;

const std::array<std::string, ShopMenuScript::kLineCount>& ShopMenuScript::shopkeeperLines() {
    static const std::array<std::string, kLineCount> lines{
        "Welcome Back sir.",
        "Good to see you again sir.",
        "It is an honor to see you again.\nHow can I be of service?",
        "Look who it is, my favorite customer.",
        "Benvenuto...\nIl mio cupo mietitore preferito.",
        "Do you see anything you'd like?",
        "If all goes well...\nI will have new merch coming in soon.",
        "There is a dog shelter a few blocks up.\nSome company would do you good.",
        "I'm afraid we're out of pencils...",
        "You requested the Benelli m4.\nIt's on its way.",
        "добро пожаловать,\nмой любимый бугимен!",
        "What privilege do I have to see you in my shop?",
        "Business is good.",
    };
    return lines;
}

void ShopMenuScript::onCreate() {
    const platform::ProfileStore* store = engine().service<platform::ProfileStore>();
    if (store == nullptr) return;
    // Same order as AllItems, since one index reads both arrays. Only a stored value of 1 puts a
    // template on sale.
    const char* const flags[] = {keys::kSuitUnlocked, keys::kLaserUnlocked, keys::kBeardUnlocked};
    for (size_t i = 0; i < AllItems.size(); ++i) {
        if (store->getInt(flags[i]) == 1 && AllItems[i]) Items.push_back(AllItems[i]);
    }
}

void ShopMenuScript::onStart() {
    if (fadeInAndOut) fadeInAndOut->color = platform::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    randomShopLine = shopkeeperLines();
}

void ShopMenuScript::onUpdate() {
    const match::MasterScript* m = master.get();
    if (m == nullptr) return;
    if (platform::Text* text = coinAmount.get()) text->text = std::to_string(m->coins);
    // Waits until the fade has reached full white, then only ever switches cards off; AddItems is
    // what enables them.
    const bool fullyShown = fadeInAndOut && fadeInAndOut->color == platform::Vec4(1.0f);
    if (m->coins == 0 && fullyShown && itemsInShop[0]) {
        for (const auto& item : itemsInShop) {
            if (platform::Button* button = item.get()) button->interactable = false;
        }
    }
}

bool ShopMenuScript::invokeMethod(std::string_view name) {
    if (name != "ContinueGame") return false;
    ContinueGame();
    return true;
}

platform::Sequence ShopMenuScript::AddItems() {
    if (platform::Text* text = shopText.get()) text->text.clear();
    // The result indexes randomShopLine directly, so it has to stay below kLineCount.
    randomMessage = random().range(0, kLineCount);
    closing_ = false;
    typing_ = startSequence(TypeText());

    co_await fadeIn(fadeInAndOut);
    if (platform::Button* button = continueButton.get()) button->object().setActive(true);

    // Three different items, or as many as are on sale when fewer are.
    const size_t wanted = std::min<size_t>(kOffered, Items.size());
    std::vector<int> drawn;
    if (wanted > 0) drawn.push_back(random().range(0, int(Items.size())));
    // Draws again on a repeat, one try per frame. wanted never exceeds the list size it was taken
    // from, so enough distinct indices exist: with two items on sale it is 2.
    while (drawn.size() < wanted) {
        const int index = random().range(0, int(Items.size()));
        if (std::find(drawn.begin(), drawn.end(), index) == drawn.end()) drawn.push_back(index);
        co_await platform::nextFrame();
    }

    randomItemInt = drawn;
    // Dropped first, so slots that receive no card this time stay empty.
    itemsInShop = {};
    platform::Object* slot = ItemSlot.get();
    for (size_t i = 0; i < randomItemInt.size(); ++i) {
        const platform::Object* source = Items[size_t(randomItemInt[i])].get();
        if (source == nullptr) continue;
        platform::Object& item = scene().instantiate(*source, platform::Vec3(0.0f), platform::kQuatIdentity, slot);
        item.setLocalScale(platform::Vec3(1.0f));
        item.setActive(true);
        if (platform::Button* button = item.getComponent<platform::Button>()) {
            itemsInShop[i] = button;
            button->interactable = true;
        }
    }
}

platform::Sequence ShopMenuScript::TypeText() {
    // A character is a whole letter: the Russian greeting is typed letter by letter too.
    const std::string& line = randomShopLine[size_t(randomMessage)];
    size_t at = 0;
    while (at < line.size()) {
        const size_t length = letterLength(line, at);
        if (platform::Text* text = shopText.get()) text->text.append(line, at, length);
        at += length;
        // Real time, so the typing speed does not follow the level's time scale.
        co_await platform::waitRealSeconds(kTypeSeconds);
    }
}

void ShopMenuScript::ContinueGame() {
    if (closing_) return;
    closing_ = true;
    startSequence(ResumeGame());
}

platform::Sequence ShopMenuScript::ResumeGame() {
    co_await fadeOut(fadeInAndOut);
    // Typing is stopped before the text is cleared, or a greeting still under way would go on
    // appending to the empty text.
    stopSequence(typing_);
    if (platform::Object* slot = ItemSlot.get()) {
        // Destroys everything under the slot, so nothing else should be parented there.
        for (platform::Object* child : slot->children()) scene().destroy(*child);
    }
    itemsInShop = {};
    if (platform::Text* text = shopText.get()) text->text.clear();
    match::MasterScript* m = master.get();
    if (m != nullptr) m->shopPanelEnabled = false;
    if (platform::Button* button = continueButton.get()) button->object().setActive(false);
    // Last, once the panel flag is off and the offer is gone.
    if (m != nullptr) m->WaveStart();
}

void ShopMenuScript::RemoveItems(const std::string& itemToDelete) {
    // Empty references are kept. Cards already placed are separate copies and are not touched.
    std::erase_if(Items, [&](const platform::Ref<platform::Object>& item) { return item && item->name() == itemToDelete; });
}

}  // namespace screens
