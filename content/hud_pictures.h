#pragma once
// The HUD's own pictures, painted in code, white on clear so the layout's colour tints them.
#include <memory>

namespace platform {
struct ImageData;
}

namespace content {

// A soft-edged disc: buttons and the joystick are round.
std::shared_ptr<const platform::ImageData> discPicture();
// A disc's rim alone: the coloured edge of a HUD button around its darker fill.
std::shared_ptr<const platform::ImageData> ringPicture();
// An empty magazine crossed out: the no-ammunition sign.
std::shared_ptr<const platform::ImageData> emptyMagazinePicture();
// A full pistol magazine, its top round showing: a spare magazine on the HUD.
std::shared_ptr<const platform::ImageData> magazinePicture();

}  // namespace content
