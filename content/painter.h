#pragma once
// Pictures painted in code: shapes blended with soft one-pixel edges into a clear picture, for
// the shop items, the coin and the menu's adverts. Coordinates run 0..1 down the picture's
// height (y down) and 0..width/height across.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/math.h"

namespace platform {
struct ImageData;
}

namespace content {

class Painter {
public:
    Painter(int width, int height);
    std::shared_ptr<const platform::ImageData> done() { return image_; }
    float aspect() const { return float(w_) / float(h_); }

    // Fills where `distance` (negative inside) is below zero, within the box lo..hi (a shape
    // fills only its box), or anywhere in the picture.
    template <typename Distance>
    void fill(const platform::Vec4& colour, platform::Vec2 lo, platform::Vec2 hi, const Distance& distance) {
        const int x0 = std::max(0, int(std::floor(lo.x * h_)) - 2), x1 = std::min(w_, int(std::ceil(hi.x * h_)) + 2);
        const int y0 = std::max(0, int(std::floor(lo.y * h_)) - 2), y1 = std::min(h_, int(std::ceil(hi.y * h_)) + 2);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const platform::Vec2 p{(float(x) + 0.5f) / float(h_), (float(y) + 0.5f) / float(h_)};
                const float coverage = platform::clamp01(0.5f - distance(p) * float(h_));
                if (coverage > 0.0f) blend(x, y, colour, coverage);
            }
        }
    }
    template <typename Distance>
    void fill(const platform::Vec4& colour, const Distance& distance) {
        fill(colour, platform::Vec2(0.0f), platform::Vec2(aspect(), 1.0f), distance);
    }

    void disc(platform::Vec2 c, float r, const platform::Vec4& colour);
    void ellipse(platform::Vec2 c, platform::Vec2 r, const platform::Vec4& colour);
    void ring(platform::Vec2 c, float r, float width, const platform::Vec4& colour);
    void box(platform::Vec2 lo, platform::Vec2 hi, const platform::Vec4& colour, float round = 0.0f);
    void line(platform::Vec2 a, platform::Vec2 b, float width, const platform::Vec4& colour);
    // Its sides' distances meet past a sharp corner, so it fills over the whole picture.
    void triangle(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, const platform::Vec4& colour);
    // A vertical blend from `top` to `bottom` over the whole picture.
    void gradient(const platform::Vec4& top, const platform::Vec4& bottom);
    // Another picture drawn into the box lo..hi, tinted by `tint`.
    void picture(const platform::ImageData& from, platform::Vec2 lo, platform::Vec2 hi,
                 const platform::Vec4& tint = platform::Vec4(1.0f));

private:
    void blend(int x, int y, const platform::Vec4& colour, float coverage);
    int w_, h_;
    std::shared_ptr<platform::ImageData> image_;
};

}  // namespace content
