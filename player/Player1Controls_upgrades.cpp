// Purchases from the shop and the gear they switch on. Refills act at once; gear lasts for the
// rest of the run and is applied to the hitman's looks every update. The run's coins stay within
// 0..999 whatever a purchase does to them.
#include "hud/LaserLineScript.h"
#include "match/MasterScript.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "player/Player1Controls.h"
#include "screens/ShopMenuScript.h"

namespace player {

namespace {

constexpr int kMaxCoins = 999;
// The ammunition purchases write this, which the clamp turns into a full purse.
constexpr int kAmmoPurchaseCoins = 16777215;

void setCoins(match::MasterScript* master, int coins) {
    if (master != nullptr) master->coins = platform::clampi(coins, 0, kMaxCoins);
}

void payOneCoin(match::MasterScript* master) {
    if (master != nullptr) setCoins(master, master->coins - 1);
}

}  // namespace

void Player1Controls::BuySyringe() {
    Health = 10.0f;
    if (platform::Slider* s = healthSlider.get()) s->setValue(10.0f);
    if (platform::Slider* s = redHealthSlider.get()) s->setValue(10.0f);
    payOneCoin(Masterscript.get());
}

void Player1Controls::BuyAmmo() {
    ammo = 7;
    clips = 2;
    setCoins(Masterscript.get(), kAmmoPurchaseCoins);
}

void Player1Controls::BuyFocus() {
    actionPoints = 3;
    focusMeter = 1.0f;
    payOneCoin(Masterscript.get());
}

void Player1Controls::UnlockSuit() {
    suitUnlocked = true;
    payOneCoin(Masterscript.get());
    if (screens::ShopMenuScript* shop = shopScript.get()) shop->RemoveItems("Suit-Up");
}

void Player1Controls::UnlockLaser() {
    laserUnlocked = true;
    payOneCoin(Masterscript.get());
    if (screens::ShopMenuScript* shop = shopScript.get()) shop->RemoveItems("Laser");
}

void Player1Controls::UnlockAmmo() {
    ammoUnlocked = true;
    ammo = 7;
    clips = 2;
    setCoins(Masterscript.get(), kAmmoPurchaseCoins);
    if (screens::ShopMenuScript* shop = shopScript.get()) shop->RemoveItems("Ammo Up");
}

void Player1Controls::UnlockFocus() {
    focusUnlocked = true;
    focusMeter = 1.0f;
    actionPoints = 3;
    payOneCoin(Masterscript.get());
    if (screens::ShopMenuScript* shop = shopScript.get()) shop->RemoveItems("Focus Up");
}

void Player1Controls::UnlockFocusMoreSpeed() {
    focusRecoverySpeedUnlocked = true;
    focusMeter = 1.0f;
    actionPoints = 3;
    payOneCoin(Masterscript.get());
    if (screens::ShopMenuScript* shop = shopScript.get()) shop->RemoveItems("Refocus Up");
}

void Player1Controls::UnlockBeard() {
    beardUnlocked = true;
    match::MasterScript* master = Masterscript.get();
    // Two more, then the usual coin: one more in all, and a full purse stays full.
    if (master != nullptr) master->coins += 2;
    payOneCoin(master);
    if (screens::ShopMenuScript* shop = shopScript.get()) shop->RemoveItems("Beard-Up");
}

void Player1Controls::UpgradeSystemValues() {
    if (suitUnlocked) {
        if (platform::Object* shirt = torso.get()) {
            if (auto* renderer = shirt->getComponent<platform::SkinnedMeshRenderer>()) renderer->sharedMesh = suitShirt;
        }
        if (platform::Object* jacket = Suitjacket.get()) jacket->setActive(true);
    }
    // laserUnlocked also hides the aim reticule (movement step).
    if (laserUnlocked) {
        if (hud::LaserLineScript* sight = laser.get()) sight->laserEnabled = true;
    }
    if (beardUnlocked) {
        if (platform::Object* face = beard.get()) {
            if (auto* renderer = face->getComponent<platform::SkinnedMeshRenderer>()) renderer->setEnabled(true);
        }
    }
}

}  // namespace player
