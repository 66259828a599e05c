// Draws the game's icon, a gunsight over a man in a suit, at the sizes desktops look for:
//   ostrel_make_icon OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/SIZExSIZE/apps/ostrel.png
// Every size is drawn from the same shapes (not scaled from one picture), 4 x 4 samples a pixel,
// so the small ones stay sharp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

struct Colour {
    float r, g, b, a;
};

Colour over(Colour top, Colour below) {
    const float a = top.a + below.a * (1.0f - top.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1.0f - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances (negative inside), in units of the icon's width.
float roundedSquare(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - half + radius, qy = std::abs(y) - half + radius;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float disc(float x, float y, float cx, float cy, float r) { return length(x - cx, y - cy) - r; }
float box(float x, float y, float cx, float cy, float hx, float hy) {
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// The colour at one point; x and y run -0.5..0.5 with y down.
Colour sample(float x, float y) {
    const Colour clear{0, 0, 0, 0};
    const float ringRadius = 0.33f;
    Colour c = clear;
    // The tile: a dark slate, lighter at the top.
    if (roundedSquare(x, y, 0.47f, 0.1f) < 0.0f) {
        const float t = y + 0.5f;
        c = {0.17f - 0.08f * t, 0.19f - 0.09f * t, 0.23f - 0.1f * t, 1.0f};
    }
    // The sight's field: warm paper white.
    const bool inField = disc(x, y, 0, 0, ringRadius) < 0.0f;
    if (inField) c = over({0.91f, 0.88f, 0.82f, 1.0f}, c);
    // The man: head and shoulders in a dark suit, seen through the sight.
    if (inField) {
        const bool head = disc(x, y, 0.0f, -0.06f, 0.095f) < 0.0f;
        const float shoulderTop = 0.07f;
        const float widen = std::max(0.0f, y - shoulderTop);
        const bool body =
            y > shoulderTop && std::abs(x) < 0.2f + widen * 0.8f && disc(x, y, 0.0f, shoulderTop + 0.2f, 0.27f) < 0.0f;
        const bool neck = box(x, y, 0.0f, 0.05f, 0.04f, 0.04f) < 0.0f;
        if (head || body || neck) c = over({0.1f, 0.1f, 0.12f, 1.0f}, c);
        // The white shirt's collar, a narrow wedge under the chin.
        if (y > shoulderTop && std::abs(x) < (y - shoulderTop) * 0.35f && y < shoulderTop + 0.12f) {
            c = over({0.95f, 0.95f, 0.95f, 1.0f}, c);
        }
    }
    const Colour red{0.8f, 0.16f, 0.14f, 1.0f};
    // The ring, and the cross hairs with a gap at the middle, reaching out past the ring.
    if (std::abs(disc(x, y, 0, 0, ringRadius)) < 0.028f) c = over(red, c);
    const float hair = 0.014f;
    const bool horizontal = std::abs(y) < hair && std::abs(x) > 0.07f && std::abs(x) < 0.43f;
    const bool vertical = std::abs(x) < hair && std::abs(y) > 0.07f && std::abs(y) < 0.43f;
    if (horizontal || vertical) c = over(red, c);
    if (disc(x, y, 0, 0, 0.022f) < 0.0f) c = over(red, c);
    return c;
}

std::vector<unsigned char> draw(int size) {
    constexpr int kSamples = 4;
    std::vector<unsigned char> pixels(size_t(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (px + (sx + 0.5f) / kSamples) / size - 0.5f;
                    const float y = (py + (sy + 0.5f) / kSamples) / size - 0.5f;
                    const Colour c = sample(x, y);
                    // Averaged premultiplied, so edges against the clear corners do not darken.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            unsigned char* out = &pixels[(size_t(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            auto byte = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / n);
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ostrel_make_icon OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "ostrel_make_icon: a size in 8..1024, got \"%s\"\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = folder / name / "apps" / "ostrel.png";
        std::error_code failed;
        std::filesystem::create_directories(file.parent_path(), failed);
        const std::vector<unsigned char> pixels = draw(size);
        if (stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
            std::fprintf(stderr, "ostrel_make_icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
