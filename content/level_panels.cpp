#include "content/level_panels.h"

#include <memory>
#include <string>

#include "content/item_pictures.h"
#include "content/level_hud.h"
#include "match/MasterScript.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/ShopOnClickScript.h"
#include "screens/VerdictSystemScript.h"

namespace content {

using namespace platform;

namespace {

// The panels' palette: near-black cards, warm white ink, brass for coins and highlights.
const Vec4 kCard{0.07f, 0.07f, 0.09f, 0.97f};
const Vec4 kCardEdge{0.93f, 0.68f, 0.22f, 1.0f};
const Vec4 kInk{0.95f, 0.93f, 0.88f, 1.0f};
const Vec4 kDim{0.62f, 0.6f, 0.56f, 1.0f};
const Vec4 kBrass{0.96f, 0.74f, 0.28f, 1.0f};
const Vec4 kButton{0.78f, 0.16f, 0.12f, 1.0f};
const Vec4 kQuietButton{0.24f, 0.24f, 0.28f, 1.0f};
const Vec4 kItemCard{0.14f, 0.14f, 0.17f, 1.0f};
const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.5f};  // dims the frozen level behind a card

Object& element(Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

Object& stretched(Scene& scene, Object& parent, const char* name) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().stretch();
    return o;
}

Image& fillImage(Object& o, const Vec4& colour, bool takesTouches = false) {
    Image& image = o.addComponent<Image>();
    image.color = colour;
    image.raycastTarget = takesTouches;
    return image;
}

Text& label(Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, std::string text,
            float fontSize, HorizontalAlign align = HorizontalAlign::Center, const Vec4& colour = kInk,
            FontStyle font = FontStyle::Bold) {
    Object& o = element(scene, parent, name, anchor, position, size);
    Text& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.font = font;
    t.color = colour;
    t.horizontal = align;
    t.vertical = VerticalAlign::Middle;
    return t;
}

// A card: a dark plate with a brass rule along its top edge.
Object& card(Scene& scene, Object& parent, const char* name, Vec2 position, Vec2 size) {
    Object& o = element(scene, parent, name, {0.5f, 0.5f}, position, size);
    fillImage(o, kCard);
    Object& rule = element(scene, o, "Rule", {0.5f, 1.0f}, {0.0f, -4.0f}, {size.x, 8.0f});
    fillImage(rule, kCardEdge);
    return o;
}

Button& textButton(Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                   const char* caption, const Vec4& colour) {
    Object& o = element(scene, parent, name, anchor, position, size);
    fillImage(o, colour, true);
    Button& button = o.addComponent<Button>();
    label(scene, o, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, size, caption, size.y * 0.4f);
    return button;
}

Object& icon(Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 position, float size,
             std::shared_ptr<const ImageData> picture) {
    Object& o = element(scene, parent, name, anchor, position, {size, size});
    fillImage(o, Vec4(1.0f)).picture = std::move(picture);
    return o;
}

// Every graphic of a panel fades with its material.
void shareMaterial(Object& root, const std::shared_ptr<UiMaterial>& material) {
    for (Image* image : root.getComponentsInChildren<Image>(true)) image->material = material;
    for (Text* text : root.getComponentsInChildren<Text>(true)) text->material = material;
}

std::shared_ptr<UiMaterial> clearWhite() {
    auto material = std::make_shared<UiMaterial>();
    material->color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    return material;
}

// ---------------------------------------------------------------------------------------------
// The coin tally.

screens::CurrencyMenuScript& buildTally(Scene& scene, Object& canvas) {
    Object& panel = stretched(scene, canvas, "CurrencyPanel");
    auto& tally = panel.addComponent<screens::CurrencyMenuScript>();
    tally.fadeInAndOut = clearWhite();
    tally.speedCount = 1;
    tally.totalSpeedCount = 5;

    fillImage(panel, kShade);
    Object& c = card(scene, panel, "Card", {0.0f, 0.0f}, {1080.0f, 940.0f});
    label(scene, c, "Title", {0.5f, 1.0f}, {-150.0f, -80.0f}, {700.0f, 90.0f}, "WAVE CLEARED", 64.0f,
          HorizontalAlign::Left);
    icon(scene, c, "Coin", {1.0f, 1.0f}, {-250.0f, -80.0f}, 84.0f, coinPicture());
    tally.coinAmount = label(scene, c, "CoinAmount", {1.0f, 1.0f}, {-110.0f, -80.0f}, {180.0f, 90.0f}, "x 1", 56.0f,
                             HorizontalAlign::Left, kBrass);

    struct Row {
        const char* name;
        const char* caption;
        const char* worth;
        Ref<Text>* count;
    };
    const Row rows[] = {
        {"Kills", "KILLS", "x 25", &tally.kills},
        {"Headshots", "HEADSHOTS", "x 50", &tally.headshots},
        {"BodyShots", "BODY SHOTS", "x 15", &tally.bodyShots},
        {"LimbShots", "LIMB SHOTS", "x 5", &tally.limbShots},
        {"Executions", "EXECUTIONS", "x 100", &tally.executions},
    };
    float y = 250.0f;
    for (const Row& row : rows) {
        Object& line = element(scene, c, row.name, {0.5f, 0.5f}, {0.0f, y}, {920.0f, 76.0f});
        fillImage(line, Vec4(1.0f, 1.0f, 1.0f, 0.04f));
        label(scene, line, "Label", {0.0f, 0.5f}, {240.0f, 0.0f}, {440.0f, 76.0f}, row.caption, 44.0f,
              HorizontalAlign::Left);
        label(scene, line, "Worth", {0.5f, 0.5f}, {70.0f, 0.0f}, {160.0f, 76.0f}, row.worth, 32.0f,
              HorizontalAlign::Left, kDim, FontStyle::Regular);
        *row.count = label(scene, line, "Count", {1.0f, 0.5f}, {-130.0f, 0.0f}, {220.0f, 76.0f}, "-", 48.0f,
                           HorizontalAlign::Right);
        y -= 88.0f;
    }
    Object& rule = element(scene, c, "Divider", {0.5f, 0.5f}, {0.0f, -190.0f}, {920.0f, 4.0f});
    fillImage(rule, Vec4(1.0f, 1.0f, 1.0f, 0.25f));
    label(scene, c, "PointsLabel", {0.5f, 0.5f}, {-220.0f, -250.0f}, {480.0f, 90.0f}, "POINTS", 52.0f,
          HorizontalAlign::Left, kBrass);
    tally.addUp = label(scene, c, "AddUp", {0.5f, 0.5f}, {220.0f, -250.0f}, {480.0f, 90.0f}, "", 64.0f,
                        HorizontalAlign::Right, kBrass);

    Button& faster = textButton(scene, c, "SpeedUpCountButton", {0.0f, 0.0f}, {210.0f, 70.0f}, {340.0f, 100.0f},
                                "FASTER", kQuietButton);
    faster.onClick.add(tally, "MakeCountingFaster");
    faster.object().setActive(false);
    tally.speedUpCountButton = faster;
    Button& go = textButton(scene, c, "ContinueButton", {1.0f, 0.0f}, {-210.0f, 70.0f}, {340.0f, 100.0f}, "CONTINUE",
                            kButton);
    go.onClick.add(tally, "ToShop");
    go.object().setActive(false);
    tally.continueButton = go;

    shareMaterial(panel, tally.fadeInAndOut);
    return tally;
}

// ---------------------------------------------------------------------------------------------
// The shop and its item templates.

struct ItemInfo {
    const char* name;  // the template's name: the one-time upgrades are removed by it
    const char* handler;
    const char* caption;
    const char* blurb;
};

const ItemInfo kOnSale[] = {
    {"Syringe", "BuySyringe", "SYRINGE", "Back to full health"},
    {"Ammo", "BuyAmmo", "AMMUNITION", "A full pistol and\nboth spare magazines"},
    {"Focus", "BuyFocus", "FOCUS", "Full focus and\nall three action points"},
    {"Ammo Up", "UnlockAmmo", "AMMO UP", "Picked-up pistols bring\na spare magazine"},
    {"Focus Up", "UnlockFocus", "FOCUS UP", "Focus lasts\ntwice as long"},
    {"Refocus Up", "UnlockFocusMoreSpeed", "REFOCUS UP", "Focus refills\ntwice as fast"},
};
// In the order the shop keeps them: suit, laser, beard.
const ItemInfo kUnlockable[] = {
    {"Suit-Up", "UnlockSuit", "SUIT-UP", "A sharp suit:\nhits hurt less"},
    {"Laser", "UnlockLaser", "LASER", "A laser sight\non the pistol"},
    {"Beard-Up", "UnlockBeard", "BEARD-UP", "A fine beard"},
};

Object& buildItemTemplate(Scene& scene, const ItemInfo& info, const std::shared_ptr<UiMaterial>& material) {
    const Vec2 size{400.0f, 500.0f};
    Object& item = scene.createTemplate(info.name);
    item.addComponent<RectTransform>().sizeDelta = size;
    fillImage(item, kItemCard, true);
    Button& button = item.addComponent<Button>();
    auto& onClick = item.addComponent<screens::ShopOnClickScript>();
    button.onClick.add(onClick, info.handler);

    Object& plate = element(scene, item, "PicturePlate", {0.5f, 1.0f}, {0.0f, -140.0f}, {250.0f, 230.0f});
    fillImage(plate, Vec4(1.0f, 1.0f, 1.0f, 0.06f));
    icon(scene, item, "Picture", {0.5f, 1.0f}, {0.0f, -140.0f}, 210.0f, itemPicture(info.name));
    label(scene, item, "Name", {0.5f, 1.0f}, {0.0f, -295.0f}, {380.0f, 60.0f}, info.caption, 42.0f);
    // Blurbs carry their own line breaks: two short lines read better on a small card.
    label(scene, item, "Blurb", {0.5f, 1.0f}, {0.0f, -368.0f}, {380.0f, 84.0f}, info.blurb, 27.0f,
          HorizontalAlign::Center, kDim, FontStyle::Regular);
    Object& price = element(scene, item, "Price", {0.5f, 0.0f}, {0.0f, 40.0f}, {400.0f, 64.0f});
    fillImage(price, Vec4(0.0f, 0.0f, 0.0f, 0.35f));
    icon(scene, price, "Coin", {0.5f, 0.5f}, {-60.0f, 0.0f}, 48.0f, coinPicture());
    label(scene, price, "Amount", {0.5f, 0.5f}, {30.0f, 0.0f}, {120.0f, 64.0f}, "1", 40.0f, HorizontalAlign::Left,
          kBrass);
    shareMaterial(item, material);
    // Only the card takes touches: the press lands on the button wherever it falls.
    for (Image* image : item.getComponentsInChildren<Image>(true)) image->raycastTarget = image == item.getComponent<Image>();
    return item;
}

screens::ShopMenuScript& buildShop(Scene& scene, Object& canvas) {
    Object& panel = stretched(scene, canvas, "ShopPanel");
    auto& shop = panel.addComponent<screens::ShopMenuScript>();
    shop.fadeInAndOut = clearWhite();

    fillImage(panel, kShade);
    Object& c = card(scene, panel, "Card", {0.0f, 0.0f}, {1560.0f, 960.0f});
    label(scene, c, "Title", {0.0f, 1.0f}, {260.0f, -80.0f}, {420.0f, 90.0f}, "SHOP", 68.0f, HorizontalAlign::Left);
    icon(scene, c, "Coin", {1.0f, 1.0f}, {-230.0f, -80.0f}, 84.0f, coinPicture());
    shop.coinAmount = label(scene, c, "CoinAmount", {1.0f, 1.0f}, {-100.0f, -80.0f}, {160.0f, 90.0f}, "1", 60.0f,
                            HorizontalAlign::Left, kBrass);

    // The shopkeeper's line in a speech box under the title.
    Object& speech = element(scene, c, "Shopkeeper", {0.5f, 1.0f}, {0.0f, -215.0f}, {1440.0f, 130.0f});
    fillImage(speech, Vec4(1.0f, 1.0f, 1.0f, 0.06f));
    Object& mark = element(scene, speech, "Mark", {0.0f, 0.5f}, {14.0f, 0.0f}, {8.0f, 100.0f});
    fillImage(mark, kCardEdge);
    Text& line = label(scene, speech, "ShopText", {0.5f, 0.5f}, {20.0f, 0.0f}, {1360.0f, 120.0f}, "", 38.0f,
                       HorizontalAlign::Left, Vec4(0.98f, 0.88f, 0.66f, 1.0f), FontStyle::Regular);
    line.wrap = true;
    shop.shopText = line;

    Object& slot = element(scene, c, "ItemSlot", {0.5f, 0.5f}, {0.0f, -90.0f}, {1440.0f, 520.0f});
    auto& row = slot.addComponent<LayoutGroup>();
    row.direction = LayoutDirection::Horizontal;
    row.spacing = 50.0f;
    shop.ItemSlot = slot;

    Button& go = textButton(scene, c, "ContinueButton", {1.0f, 0.0f}, {-210.0f, 62.0f}, {340.0f, 90.0f}, "CONTINUE",
                            kButton);
    go.onClick.add(shop, "ContinueGame");
    go.object().setActive(false);
    shop.continueButton = go;
    shareMaterial(panel, shop.fadeInAndOut);

    for (const ItemInfo& info : kOnSale) shop.Items.emplace_back(buildItemTemplate(scene, info, shop.fadeInAndOut));
    for (size_t i = 0; i < 3; ++i) shop.AllItems[i] = buildItemTemplate(scene, kUnlockable[i], shop.fadeInAndOut);
    return shop;
}

// ---------------------------------------------------------------------------------------------
// The verdict.

Slider& meterBar(Scene& scene, Object& parent, const char* name, Vec2 position, float maxValue, const Vec4& colour) {
    Object& o = element(scene, parent, name, {0.5f, 0.5f}, position, {560.0f, 30.0f});
    fillImage(o, Vec4(1.0f, 1.0f, 1.0f, 0.12f));
    Slider& slider = o.addComponent<Slider>();
    slider.interactable = false;
    slider.wholeNumbers = true;
    slider.maxValue = maxValue;
    Object& fill = stretched(scene, o, "Fill");
    fillImage(fill, colour);
    slider.fillRect = fill.getComponent<RectTransform>();
    return slider;
}

screens::VerdictSystemScript& buildVerdict(Scene& scene, Object& canvas) {
    Object& screen = stretched(scene, canvas, "VerdictScreen");
    auto& verdict = screen.addComponent<screens::VerdictSystemScript>();
    verdict.fadeInAndOut = clearWhite();
    verdict.speedCount = 1.0f;
    verdict.sliderSpeedCount = 1.0f;
    fillImage(screen, Vec4(0.02f, 0.02f, 0.03f, 0.96f));

    Object& bar = element(scene, screen, "TopRule", {0.5f, 1.0f}, {0.0f, -6.0f}, {4000.0f, 12.0f});
    fillImage(bar, kCardEdge);
    verdict.OldScoreText = label(scene, screen, "OldScoreText", {0.0f, 1.0f}, {520.0f, -90.0f}, {880.0f, 70.0f}, "",
                                 40.0f, HorizontalAlign::Left, kDim);
    Text& total = label(scene, screen, "TotalScore", {1.0f, 1.0f}, {-400.0f, -130.0f}, {680.0f, 180.0f}, "", 64.0f,
                        HorizontalAlign::Right, kBrass);
    total.lineSpacing = 1.05f;
    verdict.TotalScore = total;

    // The statistics block: dotted leaders run from each name to its count.
    Ref<Text>* const stats[] = {&verdict.Totalkills, &verdict.Totalheadshots, &verdict.TotalbodyShots,
                                &verdict.TotallimbShots, &verdict.Totalexecutions};
    const char* const names[] = {"Kills", "Headshots", "BodyShots", "LimbShots", "Executions"};
    float y = -220.0f;
    for (int i = 0; i < 5; ++i) {
        *stats[i] = label(scene, screen, names[i], {0.0f, 1.0f}, {620.0f, y}, {1080.0f, 60.0f}, "", 31.0f,
                          HorizontalAlign::Left, kInk, FontStyle::Regular);
        y -= 66.0f;
    }

    // The verdict line, typed along the bottom.
    // Centred with the continue button beside it, so wider screens keep the pair together.
    Object& lineBox = element(scene, screen, "VerdictBox", {0.5f, 0.0f}, {-190.0f, 180.0f}, {1360.0f, 240.0f});
    fillImage(lineBox, Vec4(1.0f, 1.0f, 1.0f, 0.05f));
    Text& line = label(scene, lineBox, "VerdictText", {0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 210.0f}, "", 34.0f,
                       HorizontalAlign::Left, Vec4(0.98f, 0.9f, 0.72f, 1.0f), FontStyle::Regular);
    line.wrap = true;
    line.vertical = VerticalAlign::Upper;
    verdict.verdictText = line;

    Button& leave = textButton(scene, screen, "ContinueButton", {0.5f, 0.0f}, {710.0f, 180.0f}, {340.0f, 110.0f},
                               "CONTINUE", kButton);
    leave.onClick.add(verdict, "ToMainMenu");
    leave.object().setActive(false);
    verdict.continueButton = leave;

    // The unlock sliders on the right.
    Object& sliders = element(scene, screen, "UnlockSliderPanel", {1.0f, 1.0f}, {-400.0f, -500.0f}, {700.0f, 480.0f});
    fillImage(sliders, Vec4(1.0f, 1.0f, 1.0f, 0.06f));
    label(scene, sliders, "Title", {0.5f, 1.0f}, {0.0f, -45.0f}, {640.0f, 60.0f}, "UNLOCKS", 40.0f);
    struct MeterRow {
        const char* caption;
        const char* name;
        float max;
        Ref<Slider>* slider;
        Ref<Text>* value;
        Vec4 colour;
    };
    const MeterRow meters[] = {
        {"BEARD  -  head shots", "BeardUnlockSlider", 150.0f, &verdict.BeardUnlockSlider, &verdict.BeardUnlockValue,
         Vec4(0.75f, 0.52f, 0.32f, 1.0f)},
        {"SUIT  -  body shots", "SuitUnlockSlider", 100.0f, &verdict.SuitUnlockSlider, &verdict.SuitUnlockValue,
         Vec4(0.7f, 0.72f, 0.8f, 1.0f)},
        {"LASER  -  long shots", "LaserUnlockSlider", 50.0f, &verdict.LaserUnlockSlider, &verdict.LaserUnlockValue,
         Vec4(0.95f, 0.2f, 0.15f, 1.0f)},
    };
    y = 120.0f;
    for (const MeterRow& m : meters) {
        label(scene, sliders, "Caption", {0.5f, 0.5f}, {-40.0f, y + 36.0f}, {480.0f, 44.0f}, m.caption, 28.0f,
              HorizontalAlign::Left, kDim, FontStyle::Regular);
        *m.value = label(scene, sliders, "Value", {0.5f, 0.5f}, {200.0f, y + 36.0f}, {160.0f, 44.0f}, "", 30.0f,
                         HorizontalAlign::Right);
        *m.slider = meterBar(scene, sliders, m.name, {0.0f, y}, m.max, m.colour);
        y -= 110.0f;
    }
    Button& onward = textButton(scene, sliders, "ContinueFromSliderSystemButton", {0.5f, 0.0f}, {0.0f, 60.0f},
                                {300.0f, 80.0f}, "NEXT", kQuietButton);
    onward.interactable = false;
    onward.onClick.add(verdict, "ContinueOnFromSliderSystemPanel");
    // The panel steps aside for the verdict line.
    const Ref<Object> sliderPanel(sliders);
    onward.onClick.add([sliderPanel] {
        if (Object* panel = sliderPanel.get()) panel->setActive(false);
    });
    verdict.continueFromSliderSystemButton = onward;
    verdict.UnlockSliderPanel = sliders;
    sliders.setActive(false);

    // The announcement of a new unlock: a card to tap, then the item itself to tap away.
    Object& announce = element(scene, screen, "UnlockedItemPanel", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 380.0f});
    fillImage(announce, kCard, true);
    Object& edge = element(scene, announce, "Rule", {0.5f, 1.0f}, {0.0f, -4.0f}, {900.0f, 8.0f});
    fillImage(edge, kCardEdge);
    label(scene, announce, "Title", {0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 90.0f}, "NEW ITEM UNLOCKED", 60.0f,
          HorizontalAlign::Center, kBrass);
    label(scene, announce, "Hint", {0.5f, 0.5f}, {0.0f, -50.0f}, {860.0f, 60.0f},
          "It joins the shop from your next run. Tap to see it.", 30.0f, HorizontalAlign::Center, kDim,
          FontStyle::Regular);
    announce.addComponent<Button>().onClick.add(verdict, "UnlockItem");
    announce.setActive(false);
    verdict.UnlockedItemPanel = announce;

    Object& showcase = stretched(scene, screen, "UnlockedImageButton");
    fillImage(showcase, Vec4(0.0f, 0.0f, 0.0f, 0.6f), false);
    Button& showButton = showcase.addComponent<Button>();
    showButton.interactable = false;
    showButton.onClick.add(verdict, "ClickedUnlockableItem");
    showButton.colors.disabled = showButton.colors.normal;
    label(scene, showcase, "Hint", {0.5f, 0.0f}, {0.0f, 120.0f}, {900.0f, 60.0f}, "Tap to carry on", 32.0f,
          HorizontalAlign::Center, kDim, FontStyle::Regular);
    showcase.setActive(false);
    verdict.UnlockedImageButton = showButton;
    Object& picture = element(scene, screen, "UNLOCKED_IMAGE", {0.5f, 0.5f}, {0.0f, 40.0f}, {260.0f, 260.0f});
    Image& pictureImage = fillImage(picture, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    picture.setActive(false);
    verdict.UNLOCKED_IMAGE = picture;
    verdict.Upgrades = {itemPicture("Beard-Up"), itemPicture("Suit-Up"), itemPicture("Laser")};

    shareMaterial(screen, verdict.fadeInAndOut);
    (void)pictureImage;
    return verdict;
}

}  // namespace

LevelPanels buildLevelPanels(Scene& scene) {
    LevelPanels panels;
    Object& canvas = scene.createObject("Panels");
    canvas.addComponent<Canvas>().sortOrder = 10;  // over the HUD
    canvas.addComponent<RectTransform>();
    panels.canvas = &canvas;
    panels.tally = &buildTally(scene, canvas);
    panels.shop = &buildShop(scene, canvas);
    panels.verdict = &buildVerdict(scene, canvas);
    panels.tally->ShopMenu = panels.shop;
    return panels;
}

void wireLevelPanels(const LevelPanels& panels, match::MasterScript& master, player::Player1Controls& hitman,
                     const LevelHud& hud) {
    master.currencyPanel = panels.tally->object();
    master.shopPanel = panels.shop->object();
    master.VerdictSystem = panels.verdict;
    panels.tally->master = master;
    panels.tally->fireButton = hud.fireButton;
    panels.tally->actionButton = hud.actionButton;
    panels.shop->master = master;
    panels.verdict->master = master;
    hitman.shopScript = panels.shop;
}

}  // namespace content
