#pragma once
// Textures: RGBA pixels on the CPU (ImageData, shared with the interface toolkit), made in code
// or read from PNG files. The renderer uploads a texture again whenever its version changes, so
// swapping a material's texture every frame costs only the first upload of each picture.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace platform {

using TexturePtr = std::shared_ptr<ImageData>;

TexturePtr makeSolidTexture(const Vec4& color, int size = 4);
// Two colours in squares of `cell` pixels.
TexturePtr makeCheckerTexture(const Vec4& a, const Vec4& b, int size = 64, int cell = 8);
// A round spot whose alpha falls from the centre (particles, glows); hardness 0 soft .. 1 hard.
TexturePtr makeRadialTexture(int size = 64, float hardness = 0.0f);
// Value noise in 0..1 (grey in rgb, opaque), tiling; `scale` is the number of cells across.
TexturePtr makeNoiseTexture(int size, int scale, uint32_t seed);
// A vertical gradient from `top` to `bottom`.
TexturePtr makeGradientTexture(const Vec4& top, const Vec4& bottom, int height = 64);

// Reads a PNG (or any picture stb_image knows). On failure: nothing, and *error names the file
// and the reason.
TexturePtr loadTexture(const std::string& path, std::string* error);
// Writes rgba rows (top first) as PNG. Returns an error line on failure.
std::optional<std::string> savePng(const std::string& path, const ImageData& image);

// Reads one pixel (rows from the top) as 0..255 values.
glm::ivec4 pixelAt(const ImageData& image, int x, int y);

}  // namespace platform
