/*
 * Lays a text out through the font library and turns the resulting glyphs into quads in the
 * canvas's batch. draw asks layoutIn for the layout, which is redone only when something it
 * depends on has changed. The cached layout is also what layout() returns.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/render/ui_draw_list.h"
#include "platform/ui/rect_transform.h"

namespace platform {

const TextLayout& Text::layoutIn(FontLibrary& fonts, Vec2 rectSize, float pixelsPerUnit) {
    TextStyle style;
    style.font = font;
    style.size = fontSize;
    // The font library rounds the raster size, so small changes of scale reuse the same glyphs.
    // World texts have no fixed pixel size; they are drawn from a mid-sized raster.
    style.rasterSize = pixelsPerUnit > 0.0f ? std::round(fontSize * pixelsPerUnit) : 48.0f;
    style.lineSpacing = lineSpacing;
    style.horizontal = horizontal;
    style.vertical = vertical;
    style.wrap = wrap;
    // A reference into the cache, so the comparison must be finished before the style is
    // overwritten below.
    const TextStyle& old = cache_.style;
    // Each input of the layout must be compared here; a new style field left out would keep
    // showing the old layout.
    bool same = cache_.fonts == &fonts && cache_.generation == fonts.generation() && cache_.text == text &&
                cache_.rectSize == rectSize && old.font == style.font && old.size == style.size &&
                old.rasterSize == style.rasterSize && old.lineSpacing == style.lineSpacing &&
                old.horizontal == style.horizontal && old.vertical == style.vertical && old.wrap == style.wrap;
    if (!same) {
        cache_.text = text;
        cache_.style = style;
        cache_.rectSize = rectSize;
        cache_.fonts = &fonts;
        // Read before the layout call, so if that call itself moves the generation on, the next
        // use lays the text out again.
        cache_.generation = fonts.generation();
        cache_.layout = fonts.layout(text, style, rectSize);
    }
    return cache_.layout;
}

void Text::draw(const RectTransform& rect, UiDrawContext& context) {
    if (text.empty() || context.fonts == nullptr) return;
    Vec4 c = drawnColor();
    const TextLayout& laid = layoutIn(*context.fonts, rect.rectSize(), context.pixelsPerUnit);
    // Tested after layoutIn, so that layout() stays current for a fully transparent text.
    if (c.w <= 0.0f) return;
    // Glyph positions are relative to the rectangle's top-left corner.
    Vec2 origin{rect.rectMin().x, rect.rectMax().y};
    const Mat4& m = rect.toOutput();
    const auto& pages = context.fonts->pages();
    for (const GlyphQuad& g : laid.glyphs) {
        UiQuad quad;
        Vec2 lo = origin + g.min, hi = origin + g.max;
        // Corners run from the top left through top right and bottom right to bottom left, with y
        // pointing up in the rectangle's units.
        quad.corners[0] = Vec3(m * Vec4{lo.x, hi.y, 0.0f, 1.0f});
        quad.corners[1] = Vec3(m * Vec4{hi.x, hi.y, 0.0f, 1.0f});
        quad.corners[2] = Vec3(m * Vec4{hi.x, lo.y, 0.0f, 1.0f});
        quad.corners[3] = Vec3(m * Vec4{lo.x, lo.y, 0.0f, 1.0f});
        quad.uvMin = g.uvMin;
        quad.uvMax = g.uvMax;
        quad.color = c;
        quad.image = pages[size_t(g.page)];
        context.batch->quads.push_back(std::move(quad));
    }
}

}  // namespace platform
