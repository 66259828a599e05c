#include "content/hud_pictures.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace content {

using platform::ImageData;

std::shared_ptr<const ImageData> discPicture() {
    static const std::shared_ptr<const ImageData> disc = [] {
        auto image = std::make_shared<ImageData>();
        const int n = 128;
        image->width = n;
        image->height = n;
        image->rgba.assign(size_t(n * n * 4), 255);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (float(x) + 0.5f) / float(n) * 2.0f - 1.0f;
                const float dy = (float(y) + 0.5f) / float(n) * 2.0f - 1.0f;
                const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * float(n) * 0.5f;
                image->rgba[size_t((y * n + x) * 4 + 3)] = uint8_t(255.0f * platform::clamp01(edge));
            }
        }
        return image;
    }();
    return disc;
}

std::shared_ptr<const ImageData> emptyMagazinePicture() {
    static const std::shared_ptr<const ImageData> icon = [] {
        auto image = std::make_shared<ImageData>();
        const int n = 64;
        image->width = n;
        image->height = n;
        image->rgba.assign(size_t(n * n * 4), 0);
        auto plot = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= n || y >= n) return;
            uint8_t* p = &image->rgba[size_t((y * n + x) * 4)];
            p[0] = p[1] = p[2] = p[3] = 255;
        };
        for (int y = 8; y < 56; ++y) {
            for (int x = 22; x < 42; ++x) {
                const bool edge = x < 26 || x >= 38 || y < 12 || y >= 52;
                if (edge) plot(x, y);
            }
        }
        for (int i = 4; i < 60; ++i) {
            for (int w = -2; w <= 2; ++w) plot(i + w, 63 - i);
        }
        return image;
    }();
    return icon;
}

}  // namespace content
