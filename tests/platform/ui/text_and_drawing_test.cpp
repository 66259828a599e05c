// Text layout with the game's own glyphs, and what the toolkit hands the renderer: quads in
// canvas order, colours, shared materials, world canvases, and an offscreen picture.
#include <algorithm>
#include <cstdlib>

#include "platform/render/renderer.h"
#include "tests/support/pictures.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

const char* const kShopLine = "⁍ ⁍ ⁍ ⁍ ⁍ ⁍ ⁍ \nдобро пожаловать,\nмой любимый бугимен!";

using TextTest = UiFixture;

TEST_F(TextTest, AMultiLineTextWithBulletsAndCyrillicIsMeasured) {
    FontLibrary& fonts = ui->fonts();
    ASSERT_TRUE(fonts.loaded(FontStyle::Regular));
    ASSERT_TRUE(fonts.loaded(FontStyle::Bold));
    for (char32_t c : decodeUtf8("⁍ЖжбугимнёЁ")) EXPECT_TRUE(fonts.hasGlyph(FontStyle::Regular, c)) << uint32_t(c);

    TextStyle style;
    style.size = style.rasterSize = 40.0f;
    TextLayout layout = fonts.layout(kShopLine, style, {1200, 400});
    EXPECT_EQ(layout.missingGlyphs, 0);
    ASSERT_EQ(layout.lineWidths.size(), 3u);
    EXPECT_GE(layout.lineHeight, 40.0f);
    EXPECT_LT(layout.lineHeight, 50.0f);
    EXPECT_FLOAT_EQ(layout.size.y, 3 * layout.lineHeight);
    size_t visible = 0;
    for (char32_t c : decodeUtf8(kShopLine)) visible += (c != U' ' && c != U'\n') ? 1 : 0;
    EXPECT_EQ(layout.glyphs.size(), visible);
    EXPECT_GT(layout.lineWidths[2], layout.lineWidths[1]) << "the longest line is the third";
    EXPECT_FLOAT_EQ(layout.size.x, layout.lineWidths[2]);
    // Each glyph lies on its own line's band, below the top of the rectangle.
    for (const GlyphQuad& g : layout.glyphs) {
        EXPECT_LE(g.max.y, 0.5f);
        EXPECT_GE(g.min.y, -layout.size.y - 0.25f * layout.lineHeight);
        EXPECT_LT(g.min.x, g.max.x);
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
    }

    // Twice the size is twice as wide; drawn sharp from a raster of its own.
    TextStyle big = style;
    big.size = big.rasterSize = 80.0f;
    TextLayout twice = fonts.layout(kShopLine, big, {2400, 800});
    EXPECT_NEAR(twice.lineWidths[2] / layout.lineWidths[2], 2.0f, 0.03f);
    // Right and centre alignment move each line against the rectangle's right edge or middle.
    style.horizontal = HorizontalAlign::Right;
    TextLayout right = fonts.layout(kShopLine, style, {1200, 400});
    float rightmost = 0.0f;
    for (const GlyphQuad& g : right.glyphs) rightmost = std::max(rightmost, g.max.x);
    EXPECT_NEAR(rightmost, 1200.0f, 4.0f);
    style.horizontal = HorizontalAlign::Center;
    style.vertical = VerticalAlign::Middle;
    TextLayout centred = fonts.layout("Ж", style, {400, 400});
    ASSERT_EQ(centred.glyphs.size(), 1u);
    Vec2 mid = (centred.glyphs[0].min + centred.glyphs[0].max) * 0.5f;
    EXPECT_NEAR(mid.x, 200.0f, 3.0f);
    EXPECT_NEAR(mid.y, -200.0f, 8.0f);
    // Bold is wider; wrapping breaks at spaces; a broken UTF-8 byte shows as a replacement.
    style = TextStyle{};
    TextStyle bold = style;
    bold.font = FontStyle::Bold;
    EXPECT_GT(fonts.layout("Business is good.", bold, {}).size.x, fonts.layout("Business is good.", style, {}).size.x);
    style.wrap = true;
    EXPECT_EQ(fonts.layout("What privilege do I have to see you in my shop?", style, {300, 0}).lineWidths.size(), 3u);
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b"),
              (std::vector<char32_t>{U'a', U'\uFFFD', U'b'}));
    // A line that ends just after a space: the next word starts the next line whole.
    TextStyle plain = style;
    plain.wrap = false;
    const float firstWord = fonts.layout("action ", plain, {}).size.x;
    const float secondWord = fonts.layout("points", plain, {}).size.x;
    TextLayout broken = fonts.layout("action points", style, {firstWord + 0.5f, 0});
    ASSERT_EQ(broken.lineWidths.size(), 2u);
    EXPECT_NEAR(broken.lineWidths[1], secondWord, 0.5f);
}

TEST_F(TextTest, TheDrawListHoldsQuadsInCanvasOrderWithTheirColours) {
    Object& back = box("back", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    back.addComponent<Image>().color = Vec4{0, 0, 0, 1};
    Object& label = box("label", {0.5f, 0.5f}, {0, 0}, {800, 200});
    Text& text = label.addComponent<Text>();
    text.text = "WAVE XII";
    text.fontSize = 64.0f;
    text.color = Vec4{100, 100, 100, 0.5f};  // components above 1 show as full white
    Object& gone = box("gone", {0.5f, 0.5f}, {0, 0}, {10, 10});
    gone.addComponent<Image>();
    gone.setActive(false);

    // A second canvas drawn below the first, fading through a shared material.
    Object& under = scene().createObject("Under");
    under.addComponent<Canvas>().sortOrder = -1;
    auto fade = std::make_shared<UiMaterial>();
    fade->color = Vec4{1, 1, 1, 0.25f};
    for (int i = 0; i < 2; ++i) {
        Object& o = box("faded" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {100, 100}, &under);
        o.addComponent<Image>().material = fade;
    }

    // A world canvas: a pop-up mirrored on x stands at its world place.
    Object& world = scene().createObject("World");
    world.addComponent<Canvas>().space = CanvasSpace::World;
    Object& popup = scene().createObject("popup", &world);
    popup.addComponent<RectTransform>().sizeDelta = {2, 1};
    popup.addComponent<Image>();
    popup.setPosition({5, 2, 0});
    popup.setLocalScale({-1, 1, 1});

    frame();
    const auto& batches = ui->drawList().batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].sortOrder, -1);
    ASSERT_EQ(batches[0].quads.size(), 2u);
    EXPECT_FLOAT_EQ(batches[0].quads[0].color.w, 0.25f);
    // Back image, then one quad per glyph of "WAVEXII"; the hidden image is not drawn.
    ASSERT_EQ(batches[1].quads.size(), 1u + 7u);
    EXPECT_EQ(batches[1].quads[0].corners[0], Vec3(0, 0, 0));
    EXPECT_EQ(batches[1].quads[0].corners[2], Vec3(1920, 1080, 0));
    EXPECT_EQ(batches[1].quads[1].color, Vec4(1, 1, 1, 0.5f));
    EXPECT_NE(batches[1].quads[1].image, nullptr);
    for (size_t i = 1; i < batches[1].quads.size(); ++i) {
        const UiQuad& q = batches[1].quads[i];
        EXPECT_GE(q.corners[0].x, 560.0f);
        EXPECT_LE(q.corners[2].x, 1360.0f);
        EXPECT_LT(q.corners[0].y, q.corners[2].y) << "y runs down the window";
    }
    ASSERT_EQ(batches[2].space, CanvasSpace::World);
    ASSERT_EQ(batches[2].quads.size(), 1u);
    // Mirrored: the top-left corner lies on the +x side of the centre.
    EXPECT_NEAR(batches[2].quads[0].corners[0].x, 6.0f, 1e-4f);
    EXPECT_NEAR(batches[2].quads[0].corners[0].y, 2.5f, 1e-4f);
    EXPECT_NEAR(batches[2].quads[0].corners[2].x, 4.0f, 1e-4f);
}

TEST_F(TextTest, TextsAtManySizesDoNotGrowTheAtlasWithoutBound) {
    Object& label = box("banner", {0.5f, 0.5f}, {0, 0}, {1900, 1000});
    Text& text = label.addComponent<Text>();
    text.text =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
    text.wrap = true;
    size_t glyphs = 0;
    for (char32_t c : decodeUtf8(text.text)) glyphs += c != U' ' ? 1 : 0;
    size_t mostPages = 0;
    for (int size = 30; size <= 170; size += 2) {
        text.fontSize = float(size);
        frame();
        mostPages = std::max(mostPages, ui->fonts().pages().size());
        const UiCanvasBatch& batch = ui->drawList().batches().at(0);
        ASSERT_EQ(batch.quads.size(), glyphs) << size;
        for (const UiQuad& q : batch.quads) ASSERT_NE(q.image, nullptr);
    }
    EXPECT_GT(ui->fonts().generation(), 0u) << "the atlas started again at least once";
    EXPECT_LE(mostPages, 8u);
    EXPECT_EQ(FontLibrary::rasterPixels(101.0f), 104);
    EXPECT_EQ(FontLibrary::rasterPixels(13.4f), 13);
}

TEST_F(TextTest, TextDrawnOffscreenShowsItsGlyphs) {
    RendererOptions options;
    options.offscreen = true;
    options.width = 640;
    options.height = 360;
    std::string error = installRenderer(engine, options);
    if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << error;
    Renderer* renderer = engine.service<Renderer>();

    Object& back = box("back", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    back.addComponent<Image>().color = Vec4{0, 0, 0, 1};
    // White text in the left half, the right half stays black.
    Object& label = box("label", {0.25f, 0.5f}, {0, 0}, {900, 600});
    Text& text = label.addComponent<Text>();
    text.text = "⁍ Ж\nдобро";
    text.fontSize = 150.0f;
    text.horizontal = HorizontalAlign::Center;
    text.vertical = VerticalAlign::Middle;
    frame();
    frame();
    ImageData picture = renderer->readFrame();
    if (const char* shot = std::getenv("OSTREL_UI_SHOT")) renderer->saveScreenshot(shot);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 360);
    // Bright pixels: how many, and their middle, which is where the text was centred.
    int bright = 0, brightRight = 0;
    Vec2 sum{0.0f};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
            ++bright;
            brightRight += x >= 330 ? 1 : 0;
            sum += Vec2{float(x), float(y)};
        }
    }
    EXPECT_GT(bright, 800) << "the glyphs are drawn";
    EXPECT_EQ(brightRight, 0) << "nothing outside the text";
    if (bright > 0) {
        Vec2 middle = sum / float(bright);
        EXPECT_NEAR(middle.x, 160.0f, 25.0f);
        EXPECT_NEAR(middle.y, 180.0f, 25.0f);
    }
}

}  // namespace
}  // namespace ui_test
