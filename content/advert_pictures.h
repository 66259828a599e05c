#pragma once
// The pictures of the menu's coin award and of the house advert, painted in code: the award's
// one coin and heap of coins, and the advert's slides (the hitman at his window in the rain,
// gunmen coming at him from both sides across the floor, a heap of coins beside the shop's
// items).
#include <memory>

namespace platform {
struct ImageData;
}

namespace content {

std::shared_ptr<const platform::ImageData> awardCoinPicture();
std::shared_ptr<const platform::ImageData> awardCoinsPicture();
// The advert's slides in the order they show (0 .. kAdvertSlideCount - 1), 16:9, each painted
// once, when first asked for.
constexpr int kAdvertSlideCount = 3;
std::shared_ptr<const platform::ImageData> advertSlidePicture(int slide);

}  // namespace content
