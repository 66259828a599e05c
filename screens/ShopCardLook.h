#pragma once
// How a shop card looks beyond its button's own tint: a card that cannot be bought (the shop
// stops the cards at 0 coins) greys its picture, name, blurb and price; a purchase flashes the
// card, swells the shop's coin count for a moment and plays a chime.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {
class AudioSource;
class Image;
}  // namespace platform

namespace screens {

class ShopCardLook : public platform::ComponentOf<ShopCardLook> {
public:
    static constexpr int kFlashFrames = 24;
    static constexpr float kFlashAlpha = 0.55f;
    static constexpr float kCoinSwell = 0.25f;

    platform::Ref<platform::AudioSource> sound;  // scene: where the chime plays
    std::string chime = "pickup";                // the clip of a purchase
    platform::Ref<platform::Object> coinAmount;  // scene: the shop's coin count
    platform::Ref<platform::Image> flash;        // scene: a clear image over the card

    void onLateUpdate() override;
    // A purchase went through.
    void bought();
    bool greyed() const { return greyed_; }

private:
    platform::Sequence flashOnce();
    bool greyed_ = false;
};

}  // namespace screens
