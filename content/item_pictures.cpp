#include "content/item_pictures.h"

#include <functional>
#include <map>
#include <string>

#include "content/painter.h"
#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace content {

using platform::Vec2;
using platform::Vec4;

namespace {

constexpr int kSize = 128;

const Vec4 kWhite{0.96f, 0.95f, 0.92f, 1.0f};
const Vec4 kRed{0.86f, 0.16f, 0.13f, 1.0f};
const Vec4 kBrass{0.93f, 0.68f, 0.22f, 1.0f};
const Vec4 kBlue{0.25f, 0.62f, 1.0f, 1.0f};
const Vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
const Vec4 kGreen{0.35f, 0.85f, 0.45f, 1.0f};

void plusBadge(Painter& p) {
    p.disc({0.8f, 0.2f}, 0.16f, kGreen);
    p.box({0.73f, 0.185f}, {0.87f, 0.215f}, kDark);
    p.box({0.785f, 0.13f}, {0.815f, 0.27f}, kDark);
}

void bullets(Painter& p, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = 0.5f + (float(i) - float(count - 1) * 0.5f) * 0.2f;
        p.box({x - 0.06f, 0.42f}, {x + 0.06f, 0.82f}, kBrass, 0.01f);
        p.disc({x, 0.42f}, 0.06f, kBrass);
        p.box({x - 0.065f, 0.74f}, {x + 0.065f, 0.78f}, kDark);
    }
}

void hourglass(Painter& p, const Vec4& colour) {
    p.box({0.28f, 0.16f}, {0.72f, 0.22f}, kWhite, 0.02f);
    p.box({0.28f, 0.78f}, {0.72f, 0.84f}, kWhite, 0.02f);
    p.triangle({0.32f, 0.23f}, {0.68f, 0.23f}, {0.5f, 0.5f}, colour);
    p.triangle({0.5f, 0.5f}, {0.68f, 0.77f}, {0.32f, 0.77f}, colour);
}

std::shared_ptr<const platform::ImageData> paint(std::string_view name) {
    Painter p(kSize, kSize);
    if (name == "Syringe") {
        p.line({0.2f, 0.8f}, {0.72f, 0.28f}, 0.16f, kWhite);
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
        p.box({0.08f, 0.56f}, {0.3f, 0.72f}, kDark, 0.02f);
        p.box({0.12f, 0.6f}, {0.26f, 0.68f}, Vec4(0.4f, 0.4f, 0.44f, 1.0f));
    } else if (name == "Beard-Up") {
        p.disc({0.5f, 0.42f}, 0.3f, Vec4(0.93f, 0.78f, 0.64f, 1.0f));
        p.fill(Vec4(0.36f, 0.22f, 0.12f, 1.0f), [](Vec2 q) {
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

}  // namespace

std::shared_ptr<const platform::ImageData> itemPicture(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const platform::ImageData>, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), paint(name)).first;
    return it->second;
}

std::shared_ptr<const platform::ImageData> coinPicture() {
    static const std::shared_ptr<const platform::ImageData> coin = [] {
        Painter p(kSize, kSize);
        p.disc({0.5f, 0.5f}, 0.44f, Vec4(0.72f, 0.5f, 0.12f, 1.0f));
        p.disc({0.5f, 0.5f}, 0.36f, kBrass);
        p.ring({0.5f, 0.5f}, 0.26f, 0.05f, Vec4(0.72f, 0.5f, 0.12f, 1.0f));
        p.box({0.46f, 0.32f}, {0.54f, 0.68f}, Vec4(0.72f, 0.5f, 0.12f, 1.0f), 0.02f);
        return p.done();
    }();
    return coin;
}

}  // namespace content
