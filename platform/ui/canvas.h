#pragma once
// The root of a piece of interface. A screen canvas covers the window: its units are those of a
// 1920x1080 landscape reference, scaled to the window by its height (so a wider screen shows
// more units across), or, with `fitReference`, by whichever side keeps the whole reference in the
// window (the height on screens wider than 16:9, the width on narrower and portrait ones); a
// world canvas stands in the scene where its object is, one unit per
// world unit times the object's scale. Canvases draw in sort order, lower first.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace platform {

class Canvas : public ComponentOf<Canvas> {
public:
    CanvasSpace space = CanvasSpace::Screen;
    int sortOrder = 0;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 scales by width, 1 by height, between blends the two (logarithmically).
    float matchWidthOrHeight = 1.0f;
    // The whole reference always fits: nothing laid out for it leaves the window.
    bool fitReference = false;

    void onCreate() override;

    // Window pixels per canvas unit, from the latest layout.
    float scaleFactor() const { return scale_; }
    Vec2 size() const { return size_; }  // in canvas units

private:
    friend class UiModule;
    float scale_ = 1.0f;
    Vec2 size_{0.0f};
};

}  // namespace platform
