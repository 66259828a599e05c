/*
 * Recomputes a card's tint on every late update from its button's interactable flag, and plays a
 * short sound and flash sequence when told of a purchase.
 */
#include "screens/ShopCardLook.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace screens {

namespace {
const platform::Vec4 kGreyed{0.42f, 0.42f, 0.42f, 0.75f};
}  // namespace

void ShopCardLook::onLateUpdate() {
    const platform::Button* button = object().getComponent<platform::Button>();
    greyed_ = button != nullptr && !button->interactable;
    const platform::Vec4 tint = greyed_ ? kGreyed : platform::Vec4(1.0f);
    // The button's own image and the flash overlay are left out of the tint; the overlay's colour
    // is driven by flashOnce instead.
    const platform::Image* own = button != nullptr ? button->image() : nullptr;
    for (platform::Image* image : object().getComponentsInChildren<platform::Image>(true)) {
        if (image != own && image != flash.get()) image->setTint(tint);
    }
    for (platform::Text* text : object().getComponentsInChildren<platform::Text>(true)) text->setTint(tint);
}

void ShopCardLook::bought() {
    if (platform::AudioSource* source = sound.get()) source->playOneShot(chime);
    startSequence(flashOnce());
}

platform::Sequence ShopCardLook::flashOnce() {
    // Frame waits: the shop is open while the level's clock stands nearly still.
    for (int i = kFlashFrames; i >= 0; --i) {
        // At i = 24 alpha is 0.55 and scale 1.25; the count includes 0, so the last step leaves
        // alpha 0 and scale 1.
        const float left = float(i) / float(kFlashFrames);
        if (platform::Image* image = flash.get()) image->color.a = kFlashAlpha * left;
        if (platform::Object* coins = coinAmount.get()) coins->setLocalScale(platform::Vec3(1.0f + kCoinSwell * left));
        co_await platform::nextFrame();
    }
}

}  // namespace screens
