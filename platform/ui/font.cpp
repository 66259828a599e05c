/*
 * Turns UTF-8 text into positioned glyph quads backed by atlas pages that fill up on demand.
 * layout() decodes the text, breaks it into lines and asks glyph() for each character; glyph()
 * rasterises a character the first time it is needed at a given face and pixel size, and place()
 * finds room for it on a page. The glyph cache and the pages are shared by all layouts and are
 * thrown away together in beginFrame(). Quads carry page numbers and texture coordinates, so they
 * are good only until that happens.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr int kPageSize = 1024;
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds
constexpr int kMinPixels = 6;
constexpr int kMaxPixels = 160;  // larger texts are scaled up from this size
constexpr size_t kMaxPages = 6;  // 24 MB of atlas at most

}  // namespace

// stb_truetype keeps a pointer into `bytes` instead of copying them, so they must stay unchanged
// for as long as `info` is used. The three metrics are in unscaled font units, with descent
// normally negative.
struct FontLibrary::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;
};

// Each byte that cannot start or complete a sequence becomes one U+FFFD, so damaged text still
// yields output and the loop always moves forward.
std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last byte needed is at i + extra, which must lie inside the text; a sequence cut off
        // at the end is broken.
        bool broken = extra != 0 && i + extra >= text.size();
        for (size_t k = 1; !broken && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 0x2) broken = true;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (broken) {
            out.push_back(U'\uFFFD');
            // Only the first byte is skipped, so a valid character right after a broken start is
            // still read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

FontLibrary::FontLibrary(const std::string& folder) {
    const char* files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (const char* file : files) {
        auto face = std::make_unique<Face>();
        std::string path = folder + "/" + file;
        std::ifstream in(path, std::ios::binary);
        if (in) face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!face->bytes.empty() &&
            stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0)) != 0) {
            face->ok = true;
            stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        } else {
            log("ui: cannot read the font ", path, "; its texts are not drawn");
        }
        // Added even when loading failed, because faces_ is indexed by the font style and a gap
        // would shift the later faces.
        faces_.push_back(std::move(face));
    }
}

// Defined here because Face is complete only in this file, and destroying the faces needs the full
// type.
FontLibrary::~FontLibrary() = default;

// Rounds larger sizes to steps, so that slightly different sizes share cached glyphs: 30 becomes
// 32 and 70 becomes 72, while sizes up to 24 stay exact.
int FontLibrary::rasterPixels(float size) {
    int pixels = std::clamp(int(std::lround(size)), kMinPixels, kMaxPixels);
    if (pixels > 64) return (pixels + 4) / 8 * 8;
    if (pixels > 24) return (pixels + 2) / 4 * 4;
    return pixels;
}

void FontLibrary::beginFrame() {
    // Clearing is left to the start of a frame, since dropping pages during one would break quads
    // already laid out. It takes a seventh page to trigger it.
    if (pages_.size() <= kMaxPages) return;
    glyphs_.clear();
    pages_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // Tells holders of earlier layouts that their page numbers and texture coordinates no longer
    // apply.
    ++generation_;
}

bool FontLibrary::loaded(FontStyle style) const { return faces_[size_t(style)]->ok; }

bool FontLibrary::hasGlyph(FontStyle style, char32_t codepoint) const {
    const Face& face = *faces_[size_t(style)];
    return face.ok && stbtt_FindGlyphIndex(&face.info, int(codepoint)) != 0;
}

// Fills pages in shelves: glyphs go left to right, and a full row starts a new shelf below the
// tallest glyph of the last one. A 10 x 20 glyph takes a 12 x 22 cell, and the returned position
// lies inside the padding. Only the newest page is filled. Returns false for a glyph too large for
// an empty page.
bool FontLibrary::place(int width, int height, int& page, int& x, int& y) {
    if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) return false;
    auto newPage = [&] {
        auto image = std::make_shared<ImageData>();
        image->width = kPageSize;
        image->height = kPageSize;
        image->rgba.assign(size_t(kPageSize) * kPageSize * 4, 0);
        // White everywhere: the glyph's coverage lives in alpha, so the text colour tints it.
        for (size_t p = 0; p < image->rgba.size(); p += 4) image->rgba[p] = image->rgba[p + 1] = image->rgba[p + 2] = 255;
        pages_.push_back(image);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    };
    if (pages_.empty()) newPage();
    if (shelfX_ + width + 2 * kPadding > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 2 * kPadding > kPageSize) newPage();
    page = int(pages_.size()) - 1;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += width + 2 * kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + 2 * kPadding);
    return true;
}

const FontLibrary::Glyph& FontLibrary::glyph(int faceIndex, int pixelSize, char32_t codepoint) {
    // The face sits in the top 8 bits, the pixel size in the next 24 and the code point in the low
    // 32, so different combinations never share a key.
    uint64_t key = (uint64_t(faceIndex) << 56) | (uint64_t(pixelSize) << 32) | uint64_t(codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    const Face& face = *faces_[size_t(faceIndex)];
    float scale = stbtt_ScaleForPixelHeight(&face.info, float(pixelSize));
    int glyphIndex = stbtt_FindGlyphIndex(&face.info, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyphIndex, &advance, &bearing);
    g.advance = float(advance) * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    int page, px, py;
    // A blank glyph such as a space, or one too large for a page, gets no image but is still
    // cached with its advance.
    if (w > 0 && h > 0 && place(w, h, page, px, py)) {
        ImageData& image = *pages_[size_t(page)];
        std::vector<unsigned char> coverage(size_t(w) * size_t(h));
        stbtt_MakeGlyphBitmap(&face.info, coverage.data(), w, h, w, scale, scale, glyphIndex);
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                image.rgba[(size_t(py + row) * kPageSize + size_t(px + col)) * 4 + 3] =
                    coverage[size_t(row) * size_t(w) + size_t(col)];
            }
        }
        // Marks the page's pixels as changed, since glyphs are added to pages that may already be
        // in use.
        ++image.version;
        g.page = page;
        g.uvMin = Vec2{float(px) / kPageSize, float(py) / kPageSize};
        g.uvMax = Vec2{float(px + w) / kPageSize, float(py + h) / kPageSize};
        g.x0 = float(x0);
        g.y0 = float(y0);
        g.x1 = float(x1);
        g.y1 = float(y1);
    }
    return glyphs_.emplace(key, g).first->second;
}

TextLayout FontLibrary::layout(std::string_view text, const TextStyle& style, Vec2 rectSize) {
    TextLayout result;
    int faceIndex = int(style.font);
    const Face& face = *faces_[size_t(faceIndex)];
    if (!face.ok || style.size <= 0.0f) return result;
    // Glyphs are rasterised for rasterSize but measured in units of size: size 40 with 32 pixels
    // makes each glyph pixel 1.25 units.
    int pixels = rasterPixels(style.rasterSize);
    float toUnits = style.size / float(pixels);  // glyph pixels to the text's units
    float scale = stbtt_ScaleForPixelHeight(&face.info, float(pixels));
    float ascent = float(face.ascent) * scale * toUnits;
    result.lineHeight = float(face.ascent - face.descent + face.lineGap) * scale * toUnits * style.lineSpacing;

    // Lines: explicit breaks, and with wrapping, breaks at the last space that fits.
    std::vector<char32_t> chars = decodeUtf8(text);
    struct Placed {
        char32_t cp;
        float x;  // pen position in units within the line
    };
    // Starting with one line means empty text still measures one line high.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float pen = 0.0f;
    char32_t previous = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t cp = chars[i];
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.emplace_back();
            widths.push_back(0.0f);
            pen = 0.0f;
            previous = 0;
            continue;
        }
        // Missing characters are only counted; layout goes on with glyph index 0, the font's own
        // placeholder.
        if (stbtt_FindGlyphIndex(&face.info, int(cp)) == 0 && cp != U' ') ++result.missingGlyphs;
        const Glyph& g = glyph(faceIndex, pixels, cp);
        float kern =
            previous != 0 ? float(stbtt_GetCodepointKernAdvance(&face.info, int(previous), int(cp))) * scale * toUnits : 0.0f;
        float advance = g.advance * toUnits;
        // The test for an empty line puts at least one character on each wrapped line, even when
        // the rectangle is narrower than that character.
        if (style.wrap && rectSize.x > 0.0f && pen + kern + advance > rectSize.x && !lines.back().empty()) {
            // Move the current word to a new line, if the line has a space to break at.
            auto& line = lines.back();
            size_t breakAt = line.size();
            while (breakAt > 0 && line[breakAt - 1].cp != U' ') --breakAt;
            if (breakAt > 0) {
                std::vector<Placed> word(line.begin() + long(breakAt), line.end());
                line.resize(breakAt - 1);  // the space itself is dropped
                // With the space last on the line the new line starts empty, at the left edge.
                float shift = word.empty() ? pen : word.front().x;
                // If the word began at 60 and the pen was at 90, the word now begins at 0 and the
                // pen moves to 30.
                for (Placed& p : word) p.x -= shift;
                widths.back() = 0.0f;
                // Measured again because the word and the space have left the line; alignment
                // relies on this width.
                for (const Placed& p : line)
                    widths.back() = std::max(widths.back(), p.x + glyph(faceIndex, pixels, p.cp).advance * toUnits);
                lines.push_back(std::move(word));
                pen = pen - shift;
                widths.push_back(pen);
                kern = 0.0f;
            } else if (cp != U' ') {
                lines.emplace_back();
                widths.push_back(0.0f);
                pen = 0.0f;
                kern = 0.0f;
            }
        }
        pen += kern;
        lines.back().push_back(Placed{cp, pen});
        pen += advance;
        widths.back() = pen;
        previous = cp;
    }

    result.lineWidths = widths;
    float blockHeight = result.lineHeight * float(lines.size());
    for (float w : widths) result.size.x = std::max(result.size.x, w);
    result.size.y = blockHeight;
    // y runs up from the rectangle's top-left corner (so it is 0 at the top, negative below).
    float top = 0.0f;
    // A block of 40 in a rectangle of 100 starts at -30. A block taller than the rectangle gives a
    // positive top and sticks out equally at both ends.
    if (style.vertical == VerticalAlign::Middle) top = -(rectSize.y - blockHeight) * 0.5f;
    if (style.vertical == VerticalAlign::Lower) top = -(rectSize.y - blockHeight);
    for (size_t l = 0; l < lines.size(); ++l) {
        float x0 = 0.0f;
        if (style.horizontal == HorizontalAlign::Center) x0 = (rectSize.x - widths[l]) * 0.5f;
        if (style.horizontal == HorizontalAlign::Right) x0 = rectSize.x - widths[l];
        float baseline = top - ascent - result.lineHeight * float(l);
        for (const Placed& p : lines[l]) {
            const Glyph& g = glyph(faceIndex, pixels, p.cp);
            // Characters without an image have already moved the pen, so they need no quad.
            if (g.page < 0) continue;
            GlyphQuad q;
            // Glyph boxes count y downward from the baseline and the layout counts it upward, so
            // y1 gives the lower edge and y0 the upper one.
            q.min = Vec2{x0 + p.x + g.x0 * toUnits, baseline - g.y1 * toUnits};
            q.max = Vec2{x0 + p.x + g.x1 * toUnits, baseline - g.y0 * toUnits};
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.page = g.page;
            result.glyphs.push_back(q);
        }
    }
    return result;
}

}  // namespace platform
