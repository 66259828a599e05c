/*
 * Paints small square icons by laying shapes over one another, later ones on top. A shape is a
 * signed distance function; the canvas turns the distance at each pixel's centre into coverage and
 * blends the colour in by that much. Item icons are chosen by name and kept in one shared store,
 * which can be told to start on them before they are asked for. The coin stands apart from that
 * store and is painted when first requested.
 */
#include "content/item_pictures.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/read_once.h"

#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace content {

using platform::Vec2;
using platform::Vec4;

namespace {

constexpr int kSize = 128;

// A canvas that blends shapes with soft one-pixel edges. Coordinates are 0..1, y down.
class Painter {
public:
    Painter() {
        image_ = std::make_shared<platform::ImageData>();
        image_->width = kSize;
        image_->height = kSize;
        image_->rgba.assign(size_t(kSize * kSize * 4), 0);
    }
    // Hands out the canvas's own buffer, not a copy, so painting after this call would change a
    // picture already given away.
    std::shared_ptr<const platform::ImageData> done() { return image_; }

    // Fills where `distance` (in 0..1 units, negative inside) is below zero.
    void fill(const Vec4& colour, const std::function<float(Vec2)>& distance) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Vec2 p{(float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize};
                // The distance is scaled to pixels and the edge is centred on zero: half a pixel
                // inside gives full coverage, on the outline 0.5, a quarter pixel outside 0.25,
                // and half a pixel outside none. A distance function that isn't in canvas units
                // would make the edge harder or softer.
                const float coverage = platform::clamp01(0.5f - distance(p) * kSize);
                if (coverage > 0.0f) blend(x, y, colour, coverage);
            }
        }
    }
    void disc(Vec2 centre, float radius, const Vec4& colour) {
        fill(colour, [=](Vec2 p) { return glm::length(p - centre) - radius; });
    }
    void ring(Vec2 centre, float radius, float width, const Vec4& colour) {
        // The width straddles the radius: 0.3 with a width of 0.08 covers 0.26 to 0.34.
        fill(colour, [=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - width * 0.5f; });
    }
    void box(Vec2 lo, Vec2 hi, const Vec4& colour, float round = 0.0f) {
        const Vec2 centre = (lo + hi) * 0.5f;
        // The core shrinks by the rounding, and the distance below gives it back, so lo and hi
        // stay the outer bounds. The rounding must not exceed half the shorter side.
        const Vec2 half = (hi - lo) * 0.5f - Vec2(round);
        fill(colour, [=](Vec2 p) {
            const Vec2 d = glm::abs(p - centre) - half;
            // The first term measures from outside the core, the second is the negative depth
            // inside it; one of them is zero at any point.
            return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
        });
    }
    void line(Vec2 a, Vec2 b, float width, const Vec4& colour) {
        fill(colour, [=](Vec2 p) {
            const Vec2 ab = b - a;
            // The nearest point is held between a and b, which gives round ends reaching half the
            // width past both. The two points must differ, or this divides by zero.
            const float t = platform::clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
            return glm::length(p - (a + ab * t)) - width * 0.5f;
        });
    }
    void triangle(Vec2 a, Vec2 b, Vec2 c, const Vec4& colour) {
        fill(colour, [=](Vec2 p) {
            auto edge = [&](Vec2 u, Vec2 v) {
                // The edge's outward normal for corners given clockwise as seen on screen. With y
                // down, an edge running right has a normal pointing up, so points below it come
                // out negative, which is inside.
                const Vec2 n = glm::normalize(Vec2(v.y - u.y, u.x - v.x));
                return glm::dot(p - u, n);
            };
            const float d = std::max({edge(a, b), edge(b, c), edge(c, a)});
            return d;
        });
    }

private:
    // Lays the colour over what is there, with alpha kept separate from the colour channels.
    // Dividing by the resulting alpha undoes the weighting: half coverage over a clear pixel
    // stores the full colour at alpha 0.5, so soft edges don't darken. The test on that alpha
    // avoids dividing zero by zero.
    void blend(int x, int y, const Vec4& colour, float coverage) {
        uint8_t* px = &image_->rgba[size_t((y * kSize + x) * 4)];
        const float a = colour.a * coverage;
        const float under = px[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        for (int i = 0; i < 3; ++i) {
            const float mixed = out > 0.0f ? (colour[i] * a + px[i] / 255.0f * under * (1.0f - a)) / out : 0.0f;
            px[i] = uint8_t(std::lround(platform::clamp01(mixed) * 255.0f));
        }
        px[3] = uint8_t(std::lround(platform::clamp01(out) * 255.0f));
    }
    std::shared_ptr<platform::ImageData> image_;
};

const Vec4 kWhite{0.96f, 0.95f, 0.92f, 1.0f};
const Vec4 kRed{0.86f, 0.16f, 0.13f, 1.0f};
const Vec4 kBrass{0.93f, 0.68f, 0.22f, 1.0f};
const Vec4 kBlue{0.25f, 0.62f, 1.0f, 1.0f};
const Vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
const Vec4 kGreen{0.35f, 0.85f, 0.45f, 1.0f};

// Goes on after the item's own shapes, as it covers whatever lies in the top right corner.
void plusBadge(Painter& p) {
    p.disc({0.8f, 0.2f}, 0.16f, kGreen);
    p.box({0.73f, 0.185f}, {0.87f, 0.215f}, kDark);
    p.box({0.785f, 0.13f}, {0.815f, 0.27f}, kDark);
}

void bullets(Painter& p, int count) {
    for (int i = 0; i < count; ++i) {
        // Spaces the rounds 0.2 apart about the middle: three stand at 0.3, 0.5 and 0.7.
        const float x = 0.5f + (float(i) - float(count - 1) * 0.5f) * 0.2f;
        p.box({x - 0.06f, 0.42f}, {x + 0.06f, 0.82f}, kBrass, 0.01f);
        p.disc({x, 0.42f}, 0.06f, kBrass);
        p.box({x - 0.065f, 0.74f}, {x + 0.065f, 0.78f}, kDark);
    }
}

void hourglass(Painter& p, const Vec4& colour) {
    p.box({0.28f, 0.16f}, {0.72f, 0.22f}, kWhite, 0.02f);
    p.box({0.28f, 0.78f}, {0.72f, 0.84f}, kWhite, 0.02f);
    // The two triangles share the point at the centre, which makes the neck.
    p.triangle({0.32f, 0.23f}, {0.68f, 0.23f}, {0.5f, 0.5f}, colour);
    p.triangle({0.5f, 0.5f}, {0.68f, 0.77f}, {0.32f, 0.77f}, colour);
}

// Works on a canvas of its own and otherwise just reads constants, so several names can be painted
// at once on different threads. Names match exactly, including case and hyphens.
std::shared_ptr<const platform::ImageData> paint(std::string_view name) {
    Painter p;
    if (name == "Syringe") {
        p.line({0.2f, 0.8f}, {0.72f, 0.28f}, 0.16f, kWhite);
        // Narrower than the white barrel by 0.06, so a white wall of 0.03 shows on either side.
        p.line({0.25f, 0.75f}, {0.62f, 0.38f}, 0.1f, kRed);
        p.line({0.72f, 0.28f}, {0.86f, 0.14f}, 0.05f, kWhite);
        p.line({0.1f, 0.78f}, {0.22f, 0.9f}, 0.05f, kWhite);
    } else if (name == "Ammo" || name == "Ammo Up") {
        bullets(p, 3);
        if (name == "Ammo Up") plusBadge(p);
    } else if (name == "Focus" || name == "Focus Up") {
        hourglass(p, kBlue);
        if (name == "Focus Up") plusBadge(p);
    } else if (name == "Refocus Up") {
        p.ring({0.5f, 0.52f}, 0.3f, 0.08f, kBlue);
        p.box({0.48f, 0.12f}, {0.7f, 0.32f}, Vec4(0.0f));
        p.triangle({0.5f, 0.1f}, {0.5f, 0.34f}, {0.68f, 0.22f}, kBlue);
        p.disc({0.5f, 0.52f}, 0.07f, kWhite);
        plusBadge(p);
    } else if (name == "Suit-Up") {
        p.triangle({0.14f, 0.9f}, {0.5f, 0.2f}, {0.86f, 0.9f}, kDark);
        p.box({0.14f, 0.3f}, {0.86f, 0.9f}, kDark, 0.06f);
        p.triangle({0.38f, 0.2f}, {0.62f, 0.2f}, {0.5f, 0.62f}, kWhite);
        p.triangle({0.46f, 0.28f}, {0.54f, 0.28f}, {0.5f, 0.6f}, kRed);
        p.line({0.36f, 0.2f}, {0.5f, 0.64f}, 0.03f, Vec4(0.3f, 0.3f, 0.34f, 1.0f));
        p.line({0.64f, 0.2f}, {0.5f, 0.64f}, 0.03f, Vec4(0.3f, 0.3f, 0.34f, 1.0f));
    } else if (name == "Laser") {
        p.line({0.1f, 0.62f}, {0.9f, 0.38f}, 0.025f, Vec4(1.0f, 0.15f, 0.1f, 1.0f));
        p.disc({0.9f, 0.38f}, 0.07f, Vec4(1.0f, 0.25f, 0.2f, 0.6f));
        p.disc({0.9f, 0.38f}, 0.035f, Vec4(1.0f, 0.8f, 0.75f, 1.0f));
        // Painted after the beam so that it hides the beam's near end.
        p.box({0.08f, 0.56f}, {0.3f, 0.72f}, kDark, 0.02f);
        p.box({0.12f, 0.6f}, {0.26f, 0.68f}, Vec4(0.4f, 0.4f, 0.44f, 1.0f));
    } else if (name == "Beard-Up") {
        p.disc({0.5f, 0.42f}, 0.3f, Vec4(0.93f, 0.78f, 0.64f, 1.0f));
        p.fill(Vec4(0.36f, 0.22f, 0.12f, 1.0f), [](Vec2 q) {
            // Scaling y by 0.8 stretches the circle to 0.32 across and 0.4 down from its centre.
            // The larger of the two distances keeps the overlap of that oval and the half below y
            // = 0.5.
            const float face = glm::length((q - Vec2(0.5f, 0.5f)) * Vec2(1.0f, 0.8f)) - 0.32f;
            return std::max(face, 0.5f - q.y);
        });
        p.box({0.38f, 0.56f}, {0.62f, 0.62f}, Vec4(0.6f, 0.3f, 0.28f, 1.0f), 0.03f);
        p.disc({0.4f, 0.38f}, 0.035f, kDark);
        p.disc({0.6f, 0.38f}, 0.035f, kDark);
    } else {
        p.box({0.2f, 0.2f}, {0.8f, 0.8f}, kWhite, 0.06f);
    }
    return p.done();
}

// One store serves both functions below, so a picture begun ahead is looked up under the same
// name.
ReadOnce<std::shared_ptr<const platform::ImageData>>& painted() {
    static ReadOnce<std::shared_ptr<const platform::ImageData>> pictures([](const std::string& name) { return paint(name); });
    return pictures;
}

}  // namespace

std::shared_ptr<const platform::ImageData> itemPicture(std::string_view name) { return painted().get(name).first; }

void paintItemPicturesAhead() {
    // Every item the shop and the verdict show.
    painted().ahead({"Syringe", "Ammo", "Focus", "Suit-Up", "Laser", "Ammo Up", "Focus Up", "Refocus Up", "Beard-Up"});
}

std::shared_ptr<const platform::ImageData> coinPicture() {
    static const std::shared_ptr<const platform::ImageData> coin = [] {
        Painter p;
        p.disc({0.5f, 0.5f}, 0.44f, Vec4(0.72f, 0.5f, 0.12f, 1.0f));
        // Leaves a darker rim 0.08 wide from the disc beneath.
        p.disc({0.5f, 0.5f}, 0.36f, kBrass);
        p.ring({0.5f, 0.5f}, 0.26f, 0.05f, Vec4(0.72f, 0.5f, 0.12f, 1.0f));
        p.box({0.46f, 0.32f}, {0.54f, 0.68f}, Vec4(0.72f, 0.5f, 0.12f, 1.0f), 0.02f);
        return p.done();
    }();
    return coin;
}

}  // namespace content
