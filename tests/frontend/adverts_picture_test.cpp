// Offscreen pictures of the adverts and the coin award, saved next to the build for a look: the
// main page with its advert button, the house advert half way through, and the award emblem
// over the main page. The card must cover the menu, and the emblem stand where it is laid out.
#include <gtest/gtest.h>

#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/MainMenuScript.h"
#include "frontend/profile_keys.h"
#include "platform/ads/house_advert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"
#include "platform/store/profile_store.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

namespace {

namespace keys = frontend::profile_keys;

// The mean colour of a small square around a point of the picture (pixels from the top-left).
platform::Vec3 meanColour(const platform::ImageData& image, int cx, int cy) {
    platform::Vec3 sum(0.0f);
    int n = 0;
    for (int y = cy - 6; y <= cy + 6; ++y) {
        for (int x = cx - 6; x <= cx + 6; ++x) {
            const uint8_t* p = &image.rgba[size_t((y * image.width + x) * 4)];
            sum += platform::Vec3(p[0], p[1], p[2]) / 255.0f;
            ++n;
        }
    }
    return sum / float(n);
}

TEST(AdvertsPicture, TheAdvertButtonTheHouseAdvertHalfWayAndTheAwardEmblem) {
    test_support::MenuFixture m([](platform::Harness& h) { h.profile().setInt(keys::kOstrelCoins, 2); },
                                test_support::pictureHarnessOptions());
    platform::Harness& harness = m.harness;
    platform::Renderer* renderer = harness.engine().service<platform::Renderer>();
    if (renderer == nullptr || !harness.startError().empty()) SKIP_WITHOUT_PICTURES() << harness.startError();
    frontend::MainMenuScript* menu = m.menu;
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 900 && !menu->idle(); ++i) harness.step();  // past the splash
    harness.step(3);
    auto save = [&](const std::string& name) {
        const std::string path = std::string(OSTREL_BINARY_DIR) + "/adverts_" + name + ".png";
        EXPECT_FALSE(renderer->saveScreenshot(path).has_value()) << path;
        EXPECT_EQ(renderer->lastFrameStats().glError, 0u);
    };
    save("menu");
    const platform::ImageData menuFrame = renderer->readFrame();
    const platform::Vec3 menuCentre = meanColour(menuFrame, menuFrame.width / 2, menuFrame.height / 2);

    auto* house = harness.engine().service<platform::HouseAdvert>();
    house->setSeconds(3.0f);
    auto* ads = harness.engine().service<platform::AdvertService>();
    ads->show("rewardedVideo");
    harness.step(30);
    save("first_slide");
    harness.step(65);  // just past half way: the second slide
    ASSERT_TRUE(house->isShowing());
    save("half_way");
    const platform::ImageData card = renderer->readFrame();
    EXPECT_NE(meanColour(card, card.width / 2, card.height / 2), menuCentre) << "the card covers the menu";
    EXPECT_EQ(house->slideShown(), 1);
    harness.step(60);
    save("last_slide");

    house->skip();
    harness.step(2);
    menu->EarnedCoinColor.a = 0.0f;
    menu->WatchedRewardVideo();
    harness.step(90);  // grown and settled
    save("emblem");
    // The emblem's coin stands at the middle of the screen, 60 units (of 1080) up: brass.
    const platform::ImageData shown = renderer->readFrame();
    const platform::Vec3 coin =
        meanColour(shown, shown.width / 2 + shown.height / 12, shown.height / 2 - shown.height * 60 / 1080);
    EXPECT_GT(coin.r, 0.6f);
    EXPECT_GT(coin.r, coin.b + 0.3f);
}

}  // namespace
