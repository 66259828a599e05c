#pragma once
// A text: UTF-8 with line breaks, in DejaVu Sans regular or bold, aligned in its rectangle.
// Its size is in canvas units. Texts do not take touches unless asked to.
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace platform {

class Text : public ComponentOf<Text>, public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    FontStyle font = FontStyle::Regular;
    float fontSize = 32.0f;
    float lineSpacing = 1.0f;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Upper;
    bool wrap = false;

    Component& component() override { return *this; }
    void draw(const RectTransform& rect, UiDrawContext& context) override;

    // The layout as last drawn (or laid out with layoutIn).
    const TextLayout& layout() const { return cache_.layout; }
    const TextLayout& layoutIn(FontLibrary& fonts, Vec2 rectSize, float pixelsPerUnit);

private:
    struct Cache {
        std::string text;
        TextStyle style;
        Vec2 rectSize{-1.0f};
        const FontLibrary* fonts = nullptr;
        uint64_t generation = 0;
        TextLayout layout;
    };
    Cache cache_;
};

}  // namespace platform
