// The empty-pistol sign: white, then nineteen frames flickering red and white, then gone.
#include "platform/ui/image.h"
#include "player/Player1Controls.h"

namespace player {

platform::Sequence Player1Controls::NoAmmoIndicator() {
    const platform::Vec4 white(1.0f);
    const platform::Vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    platform::Ref<platform::Image> sign = noAmmoSign;
    if (platform::Image* image = sign.get()) image->color = white;
    for (int frame = 1; frame <= 19; ++frame) {
        co_await platform::nextFrame();
        if (platform::Image* image = sign.get()) image->color = frame % 2 == 1 ? red : white;
    }
    co_await platform::nextFrame();
    if (platform::Image* image = sign.get()) image->color.a = 0.0f;
}

}  // namespace player
