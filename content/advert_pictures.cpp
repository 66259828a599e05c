/*
 * Paints the coin award and advert pictures in code, as RGBA images. Each public function at the
 * end paints its image on first request and keeps it in a static. A slide function creates a
 * Painter, lays down a background, then adds shapes directly or through helpers such as coin,
 * figure and rain. A shape is a distance function that fill turns into coverage and blend
 * composites over what is there, so later calls cover earlier ones.
 */
#include "content/advert_pictures.h"

#include <algorithm>
#include <cmath>

#include "content/item_pictures.h"
#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace content {

using platform::Vec2;
using platform::Vec4;

namespace {

// Blends shapes with soft one-pixel edges into a picture. Coordinates run 0..1 down the
// picture's height (y down) and 0..width/height across; each shape fills only its box.
class Painter {
public:
    Painter(int width, int height) : w_(width), h_(height) {
        image_ = std::make_shared<platform::ImageData>();
        image_->width = width;
        image_->height = height;
        image_->rgba.assign(size_t(width) * size_t(height) * 4, 0);
    }
    // Hands out the image itself, not a copy, so painting after this call would change what the
    // caller holds.
    std::shared_ptr<const platform::ImageData> done() { return image_; }
    float aspect() const { return float(w_) / float(h_); }

    // Fills where `distance` (negative inside) is below zero, within the box lo..hi.
    template <typename Distance>
    void fill(const Vec4& colour, Vec2 lo, Vec2 hi, const Distance& distance) {
        // The two extra pixels keep the soft edge from being cut, and clipping lets shapes hang
        // over the border. Both axes scale by h_: in a 768x432 picture x = 1.0 is column 432.
        const int x0 = std::max(0, int(std::floor(lo.x * h_)) - 2), x1 = std::min(w_, int(std::ceil(hi.x * h_)) + 2);
        const int y0 = std::max(0, int(std::floor(lo.y * h_)) - 2), y1 = std::min(h_, int(std::ceil(hi.y * h_)) + 2);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Vec2 p{(float(x) + 0.5f) / float(h_), (float(y) + 0.5f) / float(h_)};
                // Multiplying by h_ turns the distance into pixels: coverage falls from 1 half a
                // pixel inside the edge to 0 half a pixel outside it.
                const float coverage = platform::clamp01(0.5f - distance(p) * float(h_));
                if (coverage > 0.0f) blend(x, y, colour, coverage);
            }
        }
    }
    void disc(Vec2 c, float r, const Vec4& colour) {
        fill(colour, c - Vec2(r), c + Vec2(r), [=](Vec2 p) { return glm::length(p - c) - r; });
    }
    void ellipse(Vec2 c, Vec2 r, const Vec4& colour) {
        // An approximate distance, exact along the short axis and too small along the long one.
        // With radii 0.5 and 0.06, a point 0.01 beyond the long end measures 0.0012, so that end
        // looks softer.
        fill(colour, c - r, c + r, [=](Vec2 p) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); });
    }
    void ring(Vec2 c, float r, float width, const Vec4& colour) {
        fill(colour, c - Vec2(r + width), c + Vec2(r + width),
             [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; });
    }
    void box(Vec2 lo, Vec2 hi, const Vec4& colour, float round = 0.0f) {
        const Vec2 centre = (lo + hi) * 0.5f;
        // The core is shrunk by `round` and the distance reduced by it again, so rounded corners
        // stay within lo..hi.
        const Vec2 half = (hi - lo) * 0.5f - Vec2(round);
        fill(colour, lo, hi, [=](Vec2 p) {
            const Vec2 d = glm::abs(p - centre) - half;
            return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
        });
    }
    void line(Vec2 a, Vec2 b, float width, const Vec4& colour) {
        const Vec2 pad(width);
        fill(colour, glm::min(a, b) - pad, glm::max(a, b) + pad, [=](Vec2 p) {
            const Vec2 ab = b - a;
            // Clamping t gives the segment round caps. The tiny floor avoids dividing by zero when
            // a equals b, which then draws a disc.
            const float t = platform::clamp01(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f));
            return glm::length(p - (a + ab * t)) - width * 0.5f;
        });
    }
    // A vertical blend from `top` to `bottom` over the whole picture.
    void gradient(const Vec4& top, const Vec4& bottom) {
        for (int y = 0; y < h_; ++y) {
            const Vec4 c = glm::mix(top, bottom, float(y) / float(std::max(1, h_ - 1)));
            for (int x = 0; x < w_; ++x) blend(x, y, c, 1.0f);
        }
    }
    // Another picture drawn into the box lo..hi, tinted by `tint`.
    void picture(const platform::ImageData& from, Vec2 lo, Vec2 hi, const Vec4& tint = Vec4(1.0f)) {
        const int x0 = std::max(0, int(lo.x * h_)), x1 = std::min(w_, int(hi.x * h_));
        const int y0 = std::max(0, int(lo.y * h_)), y1 = std::min(h_, int(hi.y * h_));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Samples the nearest texel at pixel centres. With 86 target pixels and a 128-wide
                // source, the last pixel reads int(85.5 / 86 * 128) = 127.
                const int sx = std::clamp(int((float(x - x0) + 0.5f) / float(x1 - x0) * float(from.width)), 0, from.width - 1);
                const int sy = std::clamp(int((float(y - y0) + 0.5f) / float(y1 - y0) * float(from.height)), 0, from.height - 1);
                const uint8_t* s = &from.rgba[(size_t(sy) * size_t(from.width) + size_t(sx)) * 4];
                const Vec4 c(s[0] / 255.0f * tint.r, s[1] / 255.0f * tint.g, s[2] / 255.0f * tint.b, s[3] / 255.0f * tint.a);
                if (c.a > 0.0f) blend(x, y, Vec4(c.r, c.g, c.b, 1.0f), c.a);
            }
        }
    }

private:
    // Source-over on colours stored without premultiplied alpha, hence the division by `out`.
    // Half-covering an empty pixel with opaque red gives a = out = 0.5 and stores full red at half
    // alpha, so edges on a transparent background do not darken. x and y must lie inside the
    // image.
    void blend(int x, int y, const Vec4& colour, float coverage) {
        uint8_t* px = &image_->rgba[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        const float a = colour.a * coverage;
        const float under = px[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        for (int i = 0; i < 3; ++i) {
            const float mixed = out > 0.0f ? (colour[i] * a + px[i] / 255.0f * under * (1.0f - a)) / out : 0.0f;
            px[i] = uint8_t(std::lround(platform::clamp01(mixed) * 255.0f));
        }
        px[3] = uint8_t(std::lround(platform::clamp01(out) * 255.0f));
    }
    int w_, h_;
    std::shared_ptr<platform::ImageData> image_;
};

const Vec4 kBrass{0.96f, 0.74f, 0.28f, 1.0f};
const Vec4 kBrassDark{0.72f, 0.5f, 0.12f, 1.0f};
const Vec4 kBrassLight{1.0f, 0.9f, 0.55f, 1.0f};
const Vec4 kRed{0.86f, 0.16f, 0.13f, 1.0f};
const Vec4 kInk{0.03f, 0.03f, 0.05f, 1.0f};

// A coin seen face on, its radius r; `shine` adds a glint.
void coin(Painter& p, Vec2 c, float r) {
    p.disc(c, r, kBrassDark);
    p.disc(c, r * 0.82f, kBrass);
    p.ring(c, r * 0.6f, r * 0.1f, kBrassDark);
    p.box(c - Vec2(r * 0.09f, r * 0.4f), c + Vec2(r * 0.09f, r * 0.4f), kBrassDark, r * 0.04f);
    p.ellipse(c + Vec2(-r * 0.38f, -r * 0.42f), Vec2(r * 0.16f, r * 0.08f), Vec4(1.0f, 0.96f, 0.8f, 0.7f));
}

// A coin lying flat, seen from the side a little: an ellipse with its edge below.
void flatCoin(Painter& p, Vec2 c, float r) {
    const Vec2 radii(r, r * 0.36f);
    // The edge is the same ellipse lowered by 0.12 r, with a box joining the sides of the two. The
    // bright face comes last to hide their upper parts.
    p.ellipse(c + Vec2(0.0f, r * 0.12f), radii, kBrassDark);
    p.box(c - Vec2(r, 0.0f), c + Vec2(r, r * 0.12f), kBrassDark);
    p.ellipse(c, radii, kBrass);
    p.ellipse(c, radii * 0.7f, kBrassLight * Vec4(1, 1, 1, 0.35f));
}

// A man in a suit seen from the side, feet at `feet`, `height` tall, facing right when `right`,
// arm raised with a pistol when `aiming`.
void figure(Painter& p, Vec2 feet, float height, bool right, bool aiming, const Vec4& colour) {
    const float s = height;
    const float f = right ? 1.0f : -1.0f;
    // Maps body-relative positions, in body heights with y upwards, to the picture, mirroring x by
    // f. With feet at 0.86 and height 0.62, the head centre lands at 0.86 - 0.9 * 0.62 = 0.302.
    auto at = [&](float x, float y) { return feet + Vec2(x * s * f, -y * s); };
    p.line(at(-0.06f, 0.0f), at(-0.03f, 0.46f), s * 0.1f, colour);  // back leg
    p.line(at(0.08f, 0.0f), at(0.03f, 0.46f), s * 0.1f, colour);    // front leg
    // The y flip and the mirroring change which corner is smaller; min and max restore the lo..hi
    // order, without which fill would loop over nothing.
    p.box(glm::min(at(-0.1f, 0.44f), at(0.1f, 0.82f)), glm::max(at(-0.1f, 0.44f), at(0.1f, 0.82f)), colour, s * 0.04f);
    p.disc(at(0.01f, 0.9f), s * 0.085f, colour);  // head
    if (aiming) {
        p.line(at(0.04f, 0.78f), at(0.42f, 0.78f), s * 0.065f, colour);  // arm out
        p.box(glm::min(at(0.4f, 0.76f), at(0.52f, 0.83f)), glm::max(at(0.4f, 0.76f), at(0.52f, 0.83f)), colour);
        p.box(glm::min(at(0.4f, 0.7f), at(0.45f, 0.78f)), glm::max(at(0.4f, 0.7f), at(0.45f, 0.78f)), colour);
    } else {
        p.line(at(0.0f, 0.78f), at(0.05f, 0.5f), s * 0.065f, colour);
    }
}

// Slanted streaks of rain over the picture, `seed` choosing where they fall.
void rain(Painter& p, int count, unsigned seed, const Vec4& colour) {
    unsigned state = seed;
    auto next = [&] {
        // Relies on unsigned wrap-around. The top 24 bits over 2^24 give a value from 0 up to, but
        // not including, 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const Vec2 a(next() * (p.aspect() + 0.2f) - 0.1f, next() * 1.1f - 0.1f);
        const float length = 0.04f + next() * 0.05f;
        p.line(a, a + Vec2(-0.25f, 1.0f) * length, 0.0035f, colour);
    }
}

std::shared_ptr<const platform::ImageData> windowSlide() {
    Painter p(768, 432);
    const float w = p.aspect();
    p.gradient(Vec4(0.03f, 0.04f, 0.09f, 1.0f), Vec4(0.1f, 0.07f, 0.12f, 1.0f));
    // The city behind: blocks of towers with lit windows.
    unsigned seed = 7;
    // Towers and windows draw from one sequence, so adding or removing a next() call changes the
    // rest of the skyline.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (float x = -0.02f; x < w; x += 0.07f + next() * 0.06f) {
        const float top = 0.35f + next() * 0.3f;
        const float width = 0.06f + next() * 0.05f;
        p.box({x, top}, {x + width, 1.0f}, Vec4(0.06f, 0.06f, 0.1f, 1.0f));
        for (float wy = top + 0.03f; wy < 0.95f; wy += 0.045f) {
            for (float wx = x + 0.012f; wx < x + width - 0.012f; wx += 0.022f) {
                if (next() < 0.3f) p.box({wx, wy}, {wx + 0.01f, wy + 0.018f}, Vec4(0.95f, 0.78f, 0.4f, 0.55f + next() * 0.4f));
            }
        }
    }
    // Painted before the frame and the man, so no streak falls on them.
    rain(p, 160, 3, Vec4(0.6f, 0.65f, 0.8f, 0.25f));
    // The window frame he stands in, lit from the room behind him.
    p.box({0.0f, 0.0f}, {w, 0.07f}, kInk);
    p.box({0.0f, 0.86f}, {w, 1.0f}, kInk);
    p.box({0.0f, 0.0f}, {0.1f, 1.0f}, kInk);
    p.box({w - 0.1f, 0.0f}, {w, 1.0f}, kInk);
    p.box({w * 0.5f - 0.012f, 0.0f}, {w * 0.5f + 0.012f, 1.0f}, kInk);
    p.ellipse({w * 0.62f, 0.86f}, {0.5f, 0.06f}, Vec4(0.78f, 0.16f, 0.12f, 0.35f));
    // The tie painted next has fixed positions that fit this figure, whose torso spans y 0.35 to
    // 0.59. Moving or resizing him means moving the tie as well.
    figure(p, {w * 0.62f, 0.86f}, 0.62f, false, false, kInk);
    // His red tie: the one colour on him.
    p.line({w * 0.62f - 0.005f, 0.39f}, {w * 0.62f - 0.01f, 0.5f}, 0.014f, kRed);
    return p.done();
}

std::shared_ptr<const platform::ImageData> floorSlide() {
    Painter p(768, 432);
    const float w = p.aspect();
    p.gradient(Vec4(0.08f, 0.05f, 0.07f, 1.0f), Vec4(0.16f, 0.07f, 0.06f, 1.0f));
    // Lamps over the floor and the pools of light they throw.
    for (float x : {0.3f, w * 0.5f, w - 0.3f}) {
        p.line({x, 0.0f}, {x, 0.16f}, 0.006f, kInk);
        p.ellipse({x, 0.18f}, {0.06f, 0.025f}, Vec4(1.0f, 0.86f, 0.55f, 1.0f));
        // A cone whose half-width grows from 0.05 at the lamp (t = 0) to 0.3 at the floor (t = 1),
        // matching the box's reach of 0.3 to either side.
        p.fill(Vec4(1.0f, 0.82f, 0.5f, 0.08f), {x - 0.3f, 0.18f}, {x + 0.3f, 0.8f}, [=](Vec2 q) {
            const float t = (q.y - 0.18f) / 0.62f;
            return std::abs(q.x - x) - (0.05f + t * 0.25f);
        });
    }
    p.box({0.0f, 0.8f}, {w, 1.0f}, Vec4(0.05f, 0.04f, 0.05f, 1.0f));
    p.box({0.0f, 0.8f}, {w, 0.81f}, Vec4(0.5f, 0.2f, 0.14f, 1.0f));
    // The gunmen walk in from both edges, pistols up.
    const Vec4 gunman(0.02f, 0.02f, 0.03f, 1.0f);
    for (float x : {0.1f, 0.27f, 0.42f}) figure(p, {x, 0.8f}, 0.42f - x * 0.1f, true, true, gunman);
    for (float x : {w - 0.12f, w - 0.32f}) figure(p, {x, 0.8f}, 0.4f, false, true, gunman);
    // He stands between them, one shot already on its way.
    const float him = w * 0.58f;
    figure(p, {him, 0.8f}, 0.5f, false, true, kInk);
    // The shot and flash start just past the pistol, whose barrel ends at him - 0.52 * 0.5 = him -
    // 0.26, at the arm's height 0.8 - 0.78 * 0.5 = 0.41. They must follow changes to his size.
    p.line({him - 0.27f, 0.41f}, {0.5f, 0.47f}, 0.004f, Vec4(1.0f, 0.9f, 0.6f, 0.8f));
    p.disc({him - 0.27f, 0.41f}, 0.02f, Vec4(1.0f, 0.85f, 0.4f, 0.8f));
    p.line({him - 0.005f, 0.41f}, {him - 0.01f, 0.49f}, 0.012f, kRed);
    return p.done();
}

std::shared_ptr<const platform::ImageData> shopSlide() {
    Painter p(768, 432);
    const float w = p.aspect();
    p.gradient(Vec4(0.05f, 0.05f, 0.08f, 1.0f), Vec4(0.12f, 0.09f, 0.05f, 1.0f));
    // Two faint discs on one centre make a stepped glow: 0.07 in the outer part, 1 - 0.93 * 0.93 =
    // 0.135 where they overlap.
    p.disc({w * 0.3f, 0.55f}, 0.42f, Vec4(1.0f, 0.8f, 0.35f, 0.07f));
    p.disc({w * 0.3f, 0.55f}, 0.3f, Vec4(1.0f, 0.8f, 0.35f, 0.07f));
    // A heap of coins...
    const float cx = w * 0.3f;
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i <= 3 - row; ++i) {
            // Centres each row on cx: row 0 has four coins at offsets -0.255 to 0.255, row 3 one
            // at 0. Painting from the bottom up lays each row over the one below.
            const float x = cx + (float(i) - float(3 - row) * 0.5f) * 0.17f;
            flatCoin(p, {x, 0.82f - float(row) * 0.062f}, 0.09f);
        }
    }
    coin(p, {cx + 0.02f, 0.44f}, 0.13f);
    // ...beside what they buy between waves.
    const char* items[] = {"Syringe", "Ammo", "Focus", "Laser"};
    for (int i = 0; i < 4; ++i) {
        const Vec2 lo(w * 0.56f + float(i % 2) * 0.3f, 0.16f + float(i / 2) * 0.36f);
        p.box(lo, lo + Vec2(0.26f), Vec4(0.16f, 0.15f, 0.19f, 1.0f), 0.02f);
        p.box(lo, lo + Vec2(0.26f, 0.01f), kRed);
        p.picture(*itemPicture(items[i]), lo + Vec2(0.03f), lo + Vec2(0.23f));
    }
    return p.done();
}

}  // namespace

std::shared_ptr<const platform::ImageData> awardCoinPicture() {
    static const std::shared_ptr<const platform::ImageData> picture = [] {
        Painter p(256, 256);
        coin(p, {0.5f, 0.5f}, 0.46f);
        return p.done();
    }();
    return picture;
}

std::shared_ptr<const platform::ImageData> awardCoinsPicture() {
    static const std::shared_ptr<const platform::ImageData> picture = [] {
        Painter p(256, 256);
        flatCoin(p, {0.3f, 0.84f}, 0.2f);
        flatCoin(p, {0.7f, 0.84f}, 0.2f);
        flatCoin(p, {0.5f, 0.76f}, 0.2f);
        coin(p, {0.32f, 0.42f}, 0.24f);
        coin(p, {0.66f, 0.5f}, 0.26f);
        return p.done();
    }();
    return picture;
}

std::shared_ptr<const platform::ImageData> advertSlidePicture(int slide) {
    // Slots start null and are filled on demand without a lock, so calls must not overlap between
    // threads.
    static std::shared_ptr<const platform::ImageData> painted[kAdvertSlideCount];
    using Paint = std::shared_ptr<const platform::ImageData> (*)();
    // Entry n paints slide n. Raising kAdvertSlideCount without adding a painter here would leave
    // a null entry to be called.
    static constexpr Paint kPaint[kAdvertSlideCount] = {windowSlide, floorSlide, shopSlide};
    if (slide < 0 || slide >= kAdvertSlideCount) return nullptr;
    if (painted[slide] == nullptr) painted[slide] = kPaint[slide]();
    return painted[slide];
}

}  // namespace content
