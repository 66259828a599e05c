#pragma once
// The shop items' pictures and the run coin, painted in code: each a bold shape on clear,
// drawn in its own colours so it reads at a glance on a small screen.
#include <memory>
#include <string_view>

namespace platform {
struct ImageData;
}

namespace content {

// Pictures by item name: "Syringe", "Ammo", "Focus", "Suit-Up", "Laser", "Ammo Up", "Focus Up",
// "Refocus Up", "Beard-Up". An unknown name gets a plain box.
std::shared_ptr<const platform::ImageData> itemPicture(std::string_view name);
// Starts painting every item's picture on threads of their own, so `itemPicture` finds them done.
void paintItemPicturesAhead();
std::shared_ptr<const platform::ImageData> coinPicture();

}  // namespace content
