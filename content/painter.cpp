/*
 * Paints into one RGBA image, eight bits a channel. The shape methods give `fill` a signed
 * distance and a box that limits the pixels tried; `fill` turns distance into coverage and `blend`
 * lays the colour over what is there. `gradient` and `picture` walk the pixels themselves. Later
 * shapes cover earlier ones, and `done` hands out this same image, not a copy.
 */
#include "content/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui_draw_list.h"

namespace content {

using platform::Vec2;
using platform::Vec4;

Painter::Painter(int width, int height) : w_(width), h_(height) {
    image_ = std::make_shared<platform::ImageData>();
    image_->width = width;
    image_->height = height;
    image_->rgba.assign(size_t(width) * size_t(height) * 4, 0);
}

void Painter::disc(Vec2 c, float r, const Vec4& colour) {
    fill(colour, c - Vec2(r), c + Vec2(r), [=](Vec2 p) { return glm::length(p - c) - r; });
}

void Painter::ellipse(Vec2 c, Vec2 r, const Vec4& colour) {
    // An approximate distance, exact along the shorter axis and too small along the longer one,
    // where the edge is softer: with radii 0.4 and 0.2, a point 0.04 past the long end gives 0.1 *
    // 0.2 = 0.02.
    fill(colour, c - r, c + r, [=](Vec2 p) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); });
}

void Painter::ring(Vec2 c, float r, float width, const Vec4& colour) {
    fill(colour, c - Vec2(r + width), c + Vec2(r + width),
         [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; });
}

void Painter::box(Vec2 lo, Vec2 hi, const Vec4& colour, float round) {
    const Vec2 centre = (lo + hi) * 0.5f;
    // The half size shrinks by `round` and the distance gives it back, so the outer size holds:
    // half width 0.2 with round 0.05 still ends at 0.15 + 0.05.
    const Vec2 half = (hi - lo) * 0.5f - Vec2(round);
    fill(colour, lo, hi, [=](Vec2 p) {
        const Vec2 d = glm::abs(p - centre) - half;
        return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
    });
}

void Painter::line(Vec2 a, Vec2 b, float width, const Vec4& colour) {
    const Vec2 pad(width);
    fill(colour, glm::min(a, b) - pad, glm::max(a, b) + pad, [=](Vec2 p) {
        const Vec2 ab = b - a;
        // Clamping to the segment rounds the ends; the tiny floor avoids dividing by zero when
        // both ends meet, which paints a dot.
        const float t = platform::clamp01(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f));
        return glm::length(p - (a + ab * t)) - width * 0.5f;
    });
}

void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, const Vec4& colour) {
    fill(colour, [=](Vec2 p) {
        auto edge = [&](Vec2 u, Vec2 v) {
            // The normal points outwards only when the corners run clockwise on screen (y down);
            // the other order leaves no inside to fill.
            const Vec2 n = glm::normalize(Vec2(v.y - u.y, u.x - v.x));
            return glm::dot(p - u, n);
        };
        return std::max({edge(a, b), edge(b, c), edge(c, a)});
    });
}

void Painter::gradient(const Vec4& top, const Vec4& bottom) {
    for (int y = 0; y < h_; ++y) {
        const Vec4 c = glm::mix(top, bottom, float(y) / float(std::max(1, h_ - 1)));
        for (int x = 0; x < w_; ++x) blend(x, y, c, 1.0f);
    }
}

void Painter::picture(const platform::ImageData& from, Vec2 lo, Vec2 hi, const Vec4& tint) {
    const int x0 = std::max(0, int(lo.x * h_)), x1 = std::min(w_, int(hi.x * h_));
    const int y0 = std::max(0, int(lo.y * h_)), y1 = std::min(h_, int(hi.y * h_));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Nearest source pixel by centres: four columns drawn into two take columns 1 and 3.
            const int sx = std::clamp(int((float(x - x0) + 0.5f) / float(x1 - x0) * float(from.width)), 0, from.width - 1);
            const int sy = std::clamp(int((float(y - y0) + 0.5f) / float(y1 - y0) * float(from.height)), 0, from.height - 1);
            const uint8_t* s = &from.rgba[(size_t(sy) * size_t(from.width) + size_t(sx)) * 4];
            const Vec4 c(s[0] / 255.0f * tint.r, s[1] / 255.0f * tint.g, s[2] / 255.0f * tint.b, s[3] / 255.0f * tint.a);
            if (c.a > 0.0f) blend(x, y, Vec4(c.r, c.g, c.b, 1.0f), c.a);
        }
    }
}

void Painter::blend(int x, int y, const Vec4& colour, float coverage) {
    uint8_t* px = &image_->rgba[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    const float a = colour.a * coverage;
    const float under = px[3] / 255.0f;
    const float out = a + under * (1.0f - a);
    for (int i = 0; i < 3; ++i) {
        // Colours are stored unmultiplied, hence the division by `out`: over a clear pixel a
        // half-covered edge keeps its full colour and only its alpha is halved.
        const float mixed = out > 0.0f ? (colour[i] * a + px[i] / 255.0f * under * (1.0f - a)) / out : 0.0f;
        px[i] = uint8_t(std::lround(platform::clamp01(mixed) * 255.0f));
    }
    px[3] = uint8_t(std::lround(platform::clamp01(out) * 255.0f));
}

}  // namespace content
