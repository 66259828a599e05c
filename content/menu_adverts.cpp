#include "content/menu_adverts.h"

#include <string>

#include "content/advert_pictures.h"
#include "content/ui_layouts.h"
#include "frontend/AdManagerScript.h"
#include "frontend/MainMenuScript.h"
#include "frontend/StepEachFrame.h"
#include "platform/ads/house_advert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_file.h"

namespace content {

using frontend::AdManagerScript;
using frontend::MainMenuScript;
using namespace platform;

namespace {

// The house advert's card, read once: the layout and the slides with their captions.
void giveHouseAdvertItsCard(Engine& engine) {
    HouseAdvert* house = engine.service<HouseAdvert>();
    if (house == nullptr || house->card().layout != nullptr) return;
    UiLayoutLoad load = loadGameLayout("house_advert");
    if (!load.layout) {
        // An advert asked for then fails and pays nothing; the menu runs on.
        log("interface: ", load.error);
        return;
    }
    const std::shared_ptr<const UiLayout> layout = load.layout;
    HouseAdvertCard card;
    card.layout = layout;
    // The slides are painted when they first show, not while the menu opens.
    for (int i = 0; i < kAdvertSlideCount; ++i)
        card.slides.push_back({nullptr, layout->string("slide." + std::to_string(i)), [i] { return advertSlidePicture(i); }});
    house->setCard(std::move(card));
}

}  // namespace

void buildMenuAdverts(Scene& scene, const UiNodes& menuNodes, MainMenuScript& menu) {
    Engine& engine = scene.engine();
    giveHouseAdvertItsCard(engine);

    Object& controller = scene.createObject("AdController");
    AdManagerScript& ads = controller.addComponent<AdManagerScript>();
    if (const Settings* settings = engine.service<Settings>()) {
        ads.GooglePlay_ID = settings->getString("adverts", "gameId");
        ads.TestMode = settings->getBool("adverts", "testMode");
    }
    const Ref<AdManagerScript> adsRef(&ads);
    if (Button* button = menuNodes.get<Button>("MainPage/Coins/AdvertButton")) {
        ads.advertButton = Ref<Button>(button);
        button->onClick.add([adsRef] {
            if (AdManagerScript* a = adsRef.get()) a->ShowAD(AdManagerScript::kRewardedPlacement);
        });
    }

    // The award's pictures are painted one a frame after the first frame (an award comes when
    // the splash ends at the soonest); until then they are a clear pixel, painted over in place.
    std::shared_ptr<ImageData> coin = makeSolidTexture(Vec4(0.0f), 1), coins = makeSolidTexture(Vec4(0.0f), 1);
    menu.CoinAwardSprites = {coin, coins};
    int painted = 0;
    controller.addComponent<frontend::StepEachFrame>().step = [coin, coins, painted]() mutable {
        ImageData& into = painted == 0 ? *coin : *coins;
        const uint64_t version = into.version;
        into = painted == 0 ? *awardCoinPicture() : *awardCoinsPicture();
        into.version = version + 1;  // the renderer sends it again
        return ++painted < 2;
    };
    if (Image* emblem = menuNodes.get<Image>("MainPage/CoinAwardedEmblem")) {
        menu.CoinAwardedEmblem = Ref<Image>(emblem);
        emblem->color = menu.EarnedCoinColor;
        const Ref<MainMenuScript> menuRef(&menu);
        if (Button* button = menuNodes.get<Button>("MainPage/CoinAwardedEmblem")) {
            button->onClick.add([menuRef] {
                if (MainMenuScript* m = menuRef.get()) m->ClickedEarnedCoinButton();
            });
        }
    }
}

}  // namespace content
