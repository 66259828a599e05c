#pragma once
// What every drawn element shares: a colour with alpha, an optional shared material whose
// colour multiplies it (a panel fades all its graphics through one material), and whether it
// takes touches (only graphics that do are found under a pointer).
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform;
class FontLibrary;
struct UiCanvasBatch;

// A colour shared by many graphics.
struct UiMaterial {
    Vec4 color{1.0f};
};

struct UiDrawContext {
    UiCanvasBatch* batch = nullptr;
    FontLibrary* fonts = nullptr;
    float pixelsPerUnit = 1.0f;  // how large one unit of the element shows, for sharp text
};

class Graphic {
public:
    virtual ~Graphic() = default;

    Vec4 color{1.0f};
    std::shared_ptr<UiMaterial> material;
    bool raycastTarget = true;  // takes touches

    // Colour with the selectable's state tint and the material, clamped to 0..1 as drawn.
    Vec4 drawnColor() const;
    void setTint(const Vec4& tint) { tint_ = tint; }
    const Vec4& tint() const { return tint_; }

    virtual Component& component() = 0;
    virtual void draw(const RectTransform& rect, UiDrawContext& context) = 0;

private:
    Vec4 tint_{1.0f};
};

}  // namespace platform
