/*
 * Draws four small pictures straight into RGBA bytes, with white as the paint and alpha as the
 * shape. The disc and the ring take their alpha from the distance to a rim, while the two
 * magazines are plotted in whole pixels. Each function paints inside the initialiser of a local
 * static, so the work is done once, on the first call, even if threads race to it, and later calls
 * share the same image.
 */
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
                // Distance inside the rim in pixels, the radius being 64. Clamping it to 0..1
                // gives a one-pixel fade: the pixel at x 127, y 63 lies about 0.5 inside and gets
                // half alpha, and pixels beyond the rim get 0.
                const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * float(n) * 0.5f;
                image->rgba[size_t((y * n + x) * 4 + 3)] = uint8_t(255.0f * platform::clamp01(edge));
            }
        }
        return image;
    }();
    return disc;
}

std::shared_ptr<const ImageData> ringPicture() {
    static const std::shared_ptr<const ImageData> ring = [] {
        auto image = std::make_shared<ImageData>();
        const int n = 128;
        const float width = 0.11f;  // of the radius
        image->width = n;
        image->height = n;
        image->rgba.assign(size_t(n * n * 4), 255);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (float(x) + 0.5f) / float(n) * 2.0f - 1.0f;
                const float dy = (float(y) + 0.5f) / float(n) * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float outer = (1.0f - r) * float(n) * 0.5f;
                // Distance outward from the band's inner rim, at r = 0.89. The band is 0.11 * 64,
                // about 7 pixels wide; taking the smaller of the two distances fades it on both
                // sides and leaves the middle and the corners clear.
                const float inner = (r - (1.0f - width)) * float(n) * 0.5f;
                image->rgba[size_t((y * n + x) * 4 + 3)] = uint8_t(255.0f * platform::clamp01(std::min(outer, inner)));
            }
        }
        return image;
    }();
    return ring;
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
                // A wall four pixels thick, leaving columns 26 to 37 and rows 12 to 51 clear.
                const bool edge = x < 26 || x >= 38 || y < 12 || y >= 52;
                if (edge) plot(x, y);
            }
        }
        // Runs from the lower left to the upper right, since y falls as i grows. Five pixels in
        // each row keep the stroke unbroken.
        for (int i = 4; i < 60; ++i) {
            for (int w = -2; w <= 2; ++w) plot(i + w, 63 - i);
        }
        return image;
    }();
    return icon;
}

std::shared_ptr<const ImageData> magazinePicture() {
    static const std::shared_ptr<const ImageData> icon = [] {
        auto image = std::make_shared<ImageData>();
        const int w = 32;
        const int h = 64;
        image->width = w;
        image->height = h;
        image->rgba.assign(size_t(w * h * 4), 0);
        auto plot = [&](int x, int y, float alpha) {
            if (x < 0 || y < 0 || x >= w || y >= h) return;
            uint8_t* p = &image->rgba[size_t((y * w + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(255.0f * alpha);
        };
        // Rows from the top: the round's tip, the body leaning a little back, the base plate.
        for (int y = 2; y < 10; ++y) {
            const int half = 2 + (y - 2) / 2;
            for (int x = 16 - half; x < 16 + half; ++x) plot(x, y, 1.0f);
        }
        for (int y = 10; y < 56; ++y) {
            // Whole-number division steps the body right one pixel per 12 rows: 0 at row 10, 3
            // from row 46. The base plate's + 3 matches that last step, so change them together.
            const int lean = (y - 10) / 12;
            for (int x = 8 + lean; x < 24 + lean; ++x) {
                const bool window = x >= 14 + lean && x < 18 + lean && y > 18 && y < 48;
                plot(x, y, window ? 0.35f : 1.0f);
            }
        }
        for (int y = 56; y < 62; ++y) {
            for (int x = 6 + 3; x < 28 + 3; ++x) plot(x, y, 1.0f);
        }
        return image;
    }();
    return icon;
}

}  // namespace content
