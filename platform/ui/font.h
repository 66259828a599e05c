#pragma once
// Fonts for the interface: DejaVu Sans (regular and bold) read with stb_truetype, glyphs
// rasterised on first use into atlas pages that the renderer draws from, and the layout of a
// text into lines and glyph quads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace platform {

enum class FontStyle { Regular = 0, Bold = 1 };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Upper, Middle, Lower };

// Decodes UTF-8; a broken sequence reads as U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

struct GlyphQuad {
    Vec2 min{0.0f}, max{0.0f};  // in the text's units, y up, relative to the rectangle's top-left
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    int page = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
    Vec2 size{0.0f};        // width of the widest line, height of all lines
    int missingGlyphs = 0;  // characters the font has no glyph for
};

struct TextStyle {
    FontStyle font = FontStyle::Regular;
    float size = 32.0f;        // in the text's units
    float rasterSize = 32.0f;  // pixels the glyphs are drawn at (size times the canvas scale)
    float lineSpacing = 1.0f;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Upper;
    bool wrap = false;  // break lines that do not fit the width
};

class FontLibrary {
public:
    // Loads the two faces from the given folder; a face that cannot be read is logged and its
    // texts draw nothing.
    explicit FontLibrary(const std::string& folder = "/usr/share/fonts/truetype/dejavu");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool loaded(FontStyle style) const;
    bool hasGlyph(FontStyle style, char32_t codepoint) const;

    // Lays a text out in a rectangle of the given size (the text's units), aligned in it.
    TextLayout layout(std::string_view text, const TextStyle& style, Vec2 rectSize);

    // Called before a frame's texts are laid out: when the atlas has grown past its limit (texts
    // shown at many sizes), it starts again, and generation() tells cached layouts they are stale.
    void beginFrame();
    uint64_t generation() const { return generation_; }
    // Raster sizes are rounded so that scaling texts reuse glyphs: whole pixels up to 24,
    // then steps of 4, then of 8.
    static int rasterPixels(float size);

    const std::vector<std::shared_ptr<ImageData>>& pages() const { return pages_; }
    std::shared_ptr<const ImageData> page(int index) const { return pages_.at(size_t(index)); }

private:
    struct Face;
    struct Glyph {
        int page = -1;  // -1: nothing to draw (a space)
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box around the pen in pixels, y down
        float advance = 0;
    };
    const Glyph& glyph(int face, int pixelSize, char32_t codepoint);
    bool place(int width, int height, int& page, int& x, int& y);

    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<ImageData>> pages_;
    uint64_t generation_ = 0;
    // Shelf packing of the newest page.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace platform
