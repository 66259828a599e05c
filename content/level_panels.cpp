/*
 * Builds the three panels that appear over the HUD from their layouts and gives each panel's
 * script the nodes it drives. buildLevelPanels makes the shared canvas first, then hangs the
 * tally, the shop and the verdict under it; a panel whose layout is missing stays null and the
 * others are still built. Each script holds one fading material that the images and texts of its
 * panel share, so a single alpha fades the whole panel. wireLevelPanels comes afterwards, as it
 * needs the finished panels, the director, the hitman and the HUD, and it links only the panels
 * that exist.
 */
#include "content/level_panels.h"

#include <memory>
#include <string>

#include "content/item_pictures.h"
#include "content/level_hud.h"
#include "content/ui_layouts.h"
#include "hud/HudUnderPanels.h"
#include "match/MasterScript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopCardLook.h"
#include "screens/ShopMenuScript.h"
#include "screens/ShopOnClickScript.h"
#include "screens/VerdictSystemScript.h"

namespace content {

using namespace platform;

namespace {

// Every graphic of a panel fades with its material.
void shareMaterial(Object& root, const std::shared_ptr<UiMaterial>& material) {
    // Replaces whatever material a graphic had, and reaches only the graphics that exist at the
    // time of the call, so it has to run after the panel's nodes are built.
    for (Image* image : root.getComponentsInChildren<Image>(true)) image->material = material;
    for (Text* text : root.getComponentsInChildren<Text>(true)) text->material = material;
}

// Each call makes a new material, so one panel's fade does not touch another's. Alpha starts at 0,
// which keeps a panel clear until something raises it.
std::shared_ptr<UiMaterial> clearWhite() {
    auto material = std::make_shared<UiMaterial>();
    material->color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    return material;
}

// Hangs a panel's layout under the panels' canvas; the panel is its top node.
Object* buildPanel(Scene& scene, Object& canvas, const char* layoutName, const char* panelName, UiNodes& nodes) {
    // Returns null when the layout is missing, and `nodes` is then left as the caller passed it.
    // On success `nodes` is narrowed to the panel, so the callers' paths start below it: "Card",
    // not "CurrencyPanel/Card".
    const UiLayout* layout = gameLayout(layoutName);
    if (layout == nullptr) return nullptr;
    nodes = buildUiLayout(scene, *layout, &canvas).under(panelName);
    return nodes.root();
}

// ---------------------------------------------------------------------------------------------
// The coin tally (assets/ui/tally.json).

screens::CurrencyMenuScript* buildTally(Scene& scene, Object& canvas) {
    UiNodes panelNodes;
    Object* panel = buildPanel(scene, canvas, "tally", "CurrencyPanel", panelNodes);
    if (panel == nullptr) return nullptr;
    auto& tally = panel->addComponent<screens::CurrencyMenuScript>();
    // Has to be set before shareMaterial below, which hands this same pointer to the graphics.
    tally.fadeInAndOut = clearWhite();
    tally.speedCount = 1;
    tally.totalSpeedCount = 5;

    const UiNodes card = panelNodes.under("Card");
    tally.coinAmount = card.get<Text>("CoinAmount");
    tally.kills = card.get<Text>("Kills/Count");
    tally.headshots = card.get<Text>("Headshots/Count");
    tally.bodyShots = card.get<Text>("BodyShots/Count");
    tally.limbShots = card.get<Text>("LimbShots/Count");
    tally.executions = card.get<Text>("Executions/Count");
    tally.addUp = card.get<Text>("AddUp");
    if (Button* faster = card.get<Button>("SpeedUpCountButton")) {
        // The handler is bound by its name as a string, so renaming the script's method means
        // changing the string here too. The same holds for the other buttons wired this way.
        faster->onClick.add(tally, "MakeCountingFaster");
        tally.speedUpCountButton = faster;
    }
    if (Button* go = card.get<Button>("ContinueButton")) {
        go->onClick.add(tally, "ToShop");
        tally.continueButton = go;
    }
    shareMaterial(*panel, tally.fadeInAndOut);
    return &tally;
}

// ---------------------------------------------------------------------------------------------
// The shop and its item cards (assets/ui/shop.json).

struct ItemInfo {
    const char* name;  // the template's name: the one-time upgrades are removed by it
    // The name of the ShopOnClickScript handler that a click on the card calls.
    const char* handler;
};

// An item's name is also the key to its picture and its words: "Ammo Up" reads the strings "Ammo
// Up.name" and "Ammo Up.blurb". A new item needs those entries as well as a row here.
const ItemInfo kOnSale[] = {
    {"Syringe", "BuySyringe"}, {"Ammo", "BuyAmmo"},         {"Focus", "BuyFocus"},
    {"Ammo Up", "UnlockAmmo"}, {"Focus Up", "UnlockFocus"}, {"Refocus Up", "UnlockFocusMoreSpeed"},
};
// In the order the shop keeps them: suit, laser, beard.
const ItemInfo kUnlockable[] = {{"Suit-Up", "UnlockSuit"}, {"Laser", "UnlockLaser"}, {"Beard-Up", "UnlockBeard"}};

// An item card: the layout's "ItemCard" with the item's picture, name and blurb (the layout's
// strings "<item>.name" and "<item>.blurb"), greyed when it cannot be bought and flashing with
// a chime when it is.
Object* buildItemTemplate(Scene& scene, const UiLayout& layout, const ItemInfo& info, const screens::ShopMenuScript& shop) {
    // Reads the shop's material, audio source and coin text, so buildShop has to set up all three
    // before it makes the first card.
    const std::shared_ptr<UiMaterial>& material = shop.fadeInAndOut;
    const UiNodes card = buildUiTemplate(scene, layout, "ItemCard", info.name);
    Object* item = card.root();
    if (item == nullptr) return nullptr;
    auto& onClick = item->addComponent<screens::ShopOnClickScript>();
    if (Button* button = item->getComponent<Button>()) button->onClick.add(onClick, info.handler);
    if (Image* picture = card.get<Image>("Picture")) picture->picture = itemPicture(info.name);
    if (Text* name = card.get<Text>("Name")) name->text = layout.string(std::string(info.name) + ".name");
    if (Text* blurb = card.get<Text>("Blurb")) blurb->text = layout.string(std::string(info.name) + ".blurb");
    auto& look = item->addComponent<screens::ShopCardLook>();
    look.flash = card.get<Image>("Flash");
    look.sound = shop.object().getComponent<AudioSource>();
    if (const Text* coins = shop.coinAmount.get()) look.coinAmount = coins->object();
    // The panel's own pass ran before this card existed, so the card is given the shop's material
    // here and fades along with the shop.
    shareMaterial(*item, material);
    return item;
}

screens::ShopMenuScript* buildShop(Scene& scene, Object& canvas) {
    UiNodes panelNodes;
    Object* panel = buildPanel(scene, canvas, "shop", "ShopPanel", panelNodes);
    if (panel == nullptr) return nullptr;
    auto& shop = panel->addComponent<screens::ShopMenuScript>();
    shop.fadeInAndOut = clearWhite();
    panel->addComponent<AudioSource>();  // the purchases' chime

    const UiNodes card = panelNodes.under("Card");
    shop.coinAmount = card.get<Text>("CoinAmount");
    shop.shopText = card.get<Text>("Shopkeeper/ShopText");
    shop.ItemSlot = card.node("ItemSlot");
    if (Button* go = card.get<Button>("ContinueButton")) {
        go->onClick.add(shop, "ContinueGame");
        shop.continueButton = go;
    }
    shareMaterial(*panel, shop.fadeInAndOut);

    // The null check was made inside buildPanel: with no layout the panel would be null and the
    // function would have returned above.
    const UiLayout& layout = *gameLayout("shop");
    for (const ItemInfo& info : kOnSale) {
        // A card that could not be built is left out, so this list holds no nulls, but later cards
        // then move up a place.
        if (Object* item = buildItemTemplate(scene, layout, info, shop)) shop.Items.emplace_back(*item);
    }
    // Here the places are fixed: 0 is the suit, 1 the laser, 2 the beard. A card that could not be
    // built leaves null in its own place instead of shifting the rest. The count has to match
    // kUnlockable.
    for (size_t i = 0; i < 3; ++i) shop.AllItems[i] = buildItemTemplate(scene, layout, kUnlockable[i], shop);
    return &shop;
}

// ---------------------------------------------------------------------------------------------
// The verdict (assets/ui/verdict.json).

screens::VerdictSystemScript* buildVerdict(Scene& scene, Object& canvas) {
    UiNodes nodes;
    Object* screen = buildPanel(scene, canvas, "verdict", "VerdictScreen", nodes);
    if (screen == nullptr) return nullptr;
    auto& verdict = screen->addComponent<screens::VerdictSystemScript>();
    verdict.fadeInAndOut = clearWhite();
    verdict.speedCount = 1.0f;
    verdict.sliderSpeedCount = 1.0f;

    verdict.OldScoreText = nodes.get<Text>("OldScoreText");
    verdict.TotalScore = nodes.get<Text>("TotalScore");
    verdict.Totalkills = nodes.get<Text>("Kills");
    verdict.Totalheadshots = nodes.get<Text>("Headshots");
    verdict.TotalbodyShots = nodes.get<Text>("BodyShots");
    verdict.TotallimbShots = nodes.get<Text>("LimbShots");
    verdict.Totalexecutions = nodes.get<Text>("Executions");
    verdict.verdictText = nodes.get<Text>("VerdictBox/VerdictText");
    verdict.verdictBox = nodes.node("VerdictBox");
    const UiLayout& layout = *gameLayout("verdict");
    verdict.headline = nodes.get<Text>("Headline");
    verdict.wonHeadline = layout.string("headline.won");
    verdict.lostHeadline = layout.string("headline.lost");
    verdict.bonusText = nodes.get<Text>("Bonus");
    verdict.bonusPrefix = layout.string("bonus");
    verdict.unlockedItemName = nodes.get<Text>("UnlockedItemPanel/Card/ItemName");
    // The index is part of the key: itemNames[0] reads "unlocked.0", itemNames[1] reads
    // "unlocked.1", up to the array's size.
    for (size_t i = 0; i < verdict.itemNames.size(); ++i) verdict.itemNames[i] = layout.string("unlocked." + std::to_string(i));
    if (Button* leave = nodes.get<Button>("ContinueButton")) {
        leave->onClick.add(verdict, "ToMainMenu");
        verdict.continueButton = leave;
    }

    // The unlock sliders.
    if (Object* sliders = nodes.node("UnlockSliderPanel")) {
        verdict.UnlockSliderPanel = *sliders;
        const UiNodes panel = nodes.under("UnlockSliderPanel");
        verdict.BeardUnlockSlider = panel.get<Slider>("BeardUnlockSlider");
        verdict.SuitUnlockSlider = panel.get<Slider>("SuitUnlockSlider");
        verdict.LaserUnlockSlider = panel.get<Slider>("LaserUnlockSlider");
        verdict.BeardUnlockValue = panel.get<Text>("BeardValue");
        verdict.SuitUnlockValue = panel.get<Text>("SuitValue");
        verdict.LaserUnlockValue = panel.get<Text>("LaserValue");
        if (Button* onward = panel.get<Button>("ContinueFromSliderSystemButton")) {
            onward->onClick.add(verdict, "ContinueOnFromSliderSystemPanel");
            // The panel steps aside for the verdict line.
            const Ref<Object> sliderPanel(sliders);
            // A second listener on the same button, beside the script's own method. It holds a
            // handle, so a click after the panel is gone does nothing.
            onward->onClick.add([sliderPanel] {
                if (Object* p = sliderPanel.get()) p->setActive(false);
            });
            verdict.continueFromSliderSystemButton = onward;
        }
    }

    // The announcement of a new unlock: a card to tap, then the item itself to tap away.
    if (Button* announce = nodes.get<Button>("UnlockedItemPanel")) {
        // The Button sits on the panel's own node, so the object kept for the panel is the
        // button's object.
        announce->onClick.add(verdict, "UnlockItem");
        verdict.UnlockedItemPanel = announce->object();
    }
    if (Button* showButton = nodes.get<Button>("UnlockedImageButton")) {
        showButton->onClick.add(verdict, "ClickedUnlockableItem");
        verdict.UnlockedImageButton = showButton;
    }
    verdict.UNLOCKED_IMAGE = nodes.node("UNLOCKED_IMAGE");
    // The order is beard, suit, laser, while the shop keeps suit, laser, beard: index 0 means a
    // different item in each list, so an index must not be carried from one to the other.
    verdict.Upgrades = {itemPicture("Beard-Up"), itemPicture("Suit-Up"), itemPicture("Laser")};

    // The slider panel and the announcement lie under the verdict's node too, so they take this
    // material and fade with the rest of the screen.
    shareMaterial(*screen, verdict.fadeInAndOut);
    return &verdict;
}

}  // namespace

// Without the layout or its root every field stays null, which wireLevelPanels accepts.
LevelPanels buildLevelPanels(Scene& scene) {
    LevelPanels panels;
    const UiLayout* layout = gameLayout("panels");
    if (layout == nullptr) return panels;
    panels.canvas = buildUiLayout(scene, *layout).root();  // over the HUD
    if (panels.canvas == nullptr) return panels;
    panels.tally = buildTally(scene, *panels.canvas);
    panels.shop = buildShop(scene, *panels.canvas);
    panels.verdict = buildVerdict(scene, *panels.canvas);
    // Can only be linked once both are built. The tally's continue button calls "ToShop"; the link
    // is null when the shop could not be built.
    if (panels.tally != nullptr) panels.tally->ShopMenu = panels.shop;
    return panels;
}

// Links run both ways: the director learns of the panel and the panel of the director. The
// director keeps the tally and the shop as objects, but the verdict as its script. A missing panel
// leaves the director's field for it untouched, and the HUD buttons passed on may themselves be
// null.
void wireLevelPanels(const LevelPanels& panels, match::MasterScript& master, player::Player1Controls& hitman,
                     const LevelHud& hud) {
    if (hud.underPanels != nullptr) hud.underPanels->master = master;
    if (panels.tally != nullptr) {
        master.currencyPanel = panels.tally->object();
        panels.tally->master = master;
        panels.tally->fireButton = hud.fireButton;
        panels.tally->actionButton = hud.actionButton;
    }
    if (panels.shop != nullptr) {
        master.shopPanel = panels.shop->object();
        panels.shop->master = master;
        hitman.shopScript = panels.shop;
    }
    if (panels.verdict != nullptr) {
        master.VerdictSystem = panels.verdict;
        panels.verdict->master = master;
    }
}

}  // namespace content
