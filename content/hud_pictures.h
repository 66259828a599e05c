#pragma once
// The HUD's own pictures, painted in code, white on clear so the layout's colour tints them.
#include <memory>

namespace platform {
struct ImageData;
}

namespace content {

// A soft-edged disc: buttons and the joystick are round.
std::shared_ptr<const platform::ImageData> discPicture();
// An empty magazine crossed out: the no-ammunition sign.
std::shared_ptr<const platform::ImageData> emptyMagazinePicture();

}  // namespace content
