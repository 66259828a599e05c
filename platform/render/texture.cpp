/*
 * Makes small pictures in code, reads and writes picture files, and reads back single pixels, all
 * as rows of four bytes per pixel from the top. The generators share one path: blank() allocates
 * the image, a loop works out a colour in 0..1 for each pixel, and put() stores it as bytes. The
 * checker and the noise are marked to repeat; the others keep the default of clamping at the edge.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform {
namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

TexturePtr blank(int width, int height) {
    auto image = std::make_shared<ImageData>();
    image->width = width;
    image->height = height;
    image->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

// x and y must lie inside the image. In a picture 64 wide, pixel (3, 2) starts at byte (2 * 64 +
// 3) * 4 = 524.
void put(ImageData& image, int x, int y, const Vec4& c) {
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    p[0] = toByte(c.x);
    p[1] = toByte(c.y);
    p[2] = toByte(c.z);
    p[3] = toByte(c.w);
}

// Unsigned arithmetic wraps by definition, so the same cell and seed give the same value. Only 24
// bits are kept because a float holds those exactly; both 0 and 1 can come out.
float hash01(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

TexturePtr makeSolidTexture(const Vec4& color, int size) {
    TexturePtr image = blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) put(*image, x, y, color);
    return image;
}

TexturePtr makeCheckerTexture(const Vec4& a, const Vec4& b, int size, int cell) {
    TexturePtr image = blank(size, size);
    // Keeps the divisions below from dividing by zero. The pattern tiles without a seam when size
    // is an even multiple of cell, as 64 is of 8.
    cell = std::max(1, cell);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) put(*image, x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
    image->repeat = true;
    return image;
}

TexturePtr makeRadialTexture(int size, float hardness) {
    TexturePtr image = blank(size, size);
    const float h = clamp01(hardness);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The floor avoids a division by zero at hardness 1. At hardness 0.5 the fade takes
            // the outer half: d = 0.75 gives a = 0.5.
            const float edge = std::max(1e-3f, 1.0f - h);
            const float a = clamp01((1.0f - d) / edge);
            // White even where alpha is 0, so filtering at the rim brings in no dark fringe.
            put(*image, x, y, Vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
        }
    }
    return image;
}

TexturePtr makeNoiseTexture(int size, int scale, uint32_t seed) {
    TexturePtr image = blank(size, size);
    scale = std::max(1, scale);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) / size * scale, fy = static_cast<float>(y) / size * scale;
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const float tx = fx - ix, ty = fy - iy;
            const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
            // The wrap makes the picture tile: with size 64 and scale 8, x = 60 gives fx = 7.5,
            // and its right-hand corner, cell 8, becomes cell 0 again.
            auto at = [&](int cx, int cy) { return hash01(cx % scale, cy % scale, seed); };
            const float v =
                glm::mix(glm::mix(at(ix, iy), at(ix + 1, iy), sx), glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), sx), sy);
            put(*image, x, y, Vec4(v, v, v, 1.0f));
        }
    }
    image->repeat = true;
    return image;
}

TexturePtr makeGradientTexture(const Vec4& top, const Vec4& bottom, int height) {
    TexturePtr image = blank(4, height);
    // Dividing by height - 1 makes the last row exactly `bottom`; a height of 1 gives just `top`.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 4; ++x) put(*image, x, y, glm::mix(top, bottom, static_cast<float>(y) / std::max(1, height - 1)));
    return image;
}

TexturePtr loadTexture(const std::string& path, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr) *error = path + ": cannot read the picture (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto image = std::make_shared<ImageData>();
    image->width = width;
    image->height = height;
    // The pixels are copied because stb_image's buffer has to go back through its own free
    // function.
    image->rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

std::optional<std::string> savePng(const std::string& path, const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return path + ": no picture to write";
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0)
        return path + ": cannot write the picture (is the folder there and writable?)";
    return std::nullopt;
}

glm::ivec4 pixelAt(const ImageData& image, int x, int y) {
    // Outside the picture reads as 0,0,0,0, which a caller can't tell from a transparent black
    // pixel.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return glm::ivec4(0);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform
