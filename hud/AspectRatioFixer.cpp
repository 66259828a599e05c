/*
 * Moves the HUD's side groups outward, or back to their laid-out places, according to the screen's
 * shape. onStart records each element's position and side along with the two scene flags, then
 * fixes once. onUpdate fixes again only when the screen size differs from the one last handled.
 * Each fix starts from those records, and keptInSafeArea() limits every shift.
 */
#include "hud/AspectRatioFixer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/ui/aspect_ratio.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace hud {

namespace {

// The canvas a top node hangs under, for its size in canvas units.
const platform::Canvas* canvasAbove(const platform::RectTransform& rect) {
    const platform::Object* parent = rect.object().parent();
    return parent != nullptr ? parent->getComponent<platform::Canvas>() : nullptr;
}

}  // namespace

void AspectRatioFixer::onStart() {
    sceneSixteenNine_ = SixteenNineRes;
    sceneEighteenNine_ = EighteenNineRes;
    laid_.clear();
    for (const auto& rect : HudLeft) {
        if (rect) laid_.push_back({rect, rect->anchoredPosition, -1.0f});
    }
    for (const auto& rect : HudRight) {
        if (rect) laid_.push_back({rect, rect->anchoredPosition, 1.0f});
    }
    if (const auto* input = engine().service<platform::InputModule>()) fix(input->screenSize());
}

void AspectRatioFixer::onUpdate() {
    const auto* input = engine().service<platform::InputModule>();
    // fixedFor_ starts at -1, so if onStart found no input module the first update that has one
    // does the fix.
    if (input != nullptr && input->screenSize() != fixedFor_) fix(input->screenSize());
}

void AspectRatioFixer::fix(platform::Vec2 screen) {
    fixedFor_ = screen;
    // The flags return to their scene values first: a shape that is neither 16:9 nor 2:1 sets
    // neither, and would otherwise inherit the previous shape's answer.
    SixteenNineRes = sceneSixteenNine_;
    EighteenNineRes = sceneEighteenNine_;
    AR = platform::reducedAspectRatio(int(screen.x), int(screen.y));
    bool widen = false;
    if (platform::sameAspectRatio(AR, {16.0f, 9.0f})) {
        SixteenNineRes = true;
        EighteenNineRes = false;
    }
    if (platform::sameAspectRatio(AR, {2.0f, 1.0f})) {
        SixteenNineRes = false;
        EighteenNineRes = true;
        widen = true;
    } else {
        // At 16:9 the flag was just set, so nothing widens; for other shapes the scene's own flag
        // decides, and false widens.
        widen = !SixteenNineRes;
    }
    widened_ = widen;
    for (const Laid& element : laid_) {
        platform::RectTransform* rect = element.rect.get();
        if (rect == nullptr) continue;
        const float wanted = widen ? element.direction * kWidening : 0.0f;
        rect->anchoredPosition = element.position;
        rect->anchoredPosition.x += keptInSafeArea(*rect, element.position, wanted);
    }
}

float AspectRatioFixer::keptInSafeArea(const platform::RectTransform& rect, platform::Vec2 position, float wanted) const {
    const platform::RectTransform* safe = safeArea.get();
    const platform::Canvas* canvas = canvasAbove(rect);
    // With differing x anchors sizeDelta is not the element's width, so the edges below could not
    // be worked out and the full shift is used.
    if (safe == nullptr || canvas == nullptr || rect.anchorMin.x != rect.anchorMax.x) return wanted;
    const platform::Canvas* safeCanvas = canvasAbove(*safe);
    const float width = canvas->size().x;
    if (safeCanvas == nullptr || width <= 0.0f) return wanted;
    // Both in canvas units about the canvas's centre.
    const float safeWidth = safeCanvas->size().x * (safe->anchorMax.x - safe->anchorMin.x) + safe->sizeDelta.x;
    const float safeCentre = safeCanvas->size().x * ((safe->anchorMin.x + safe->anchorMax.x) * 0.5f - 0.5f) +
                             safe->anchoredPosition.x + (0.5f - safe->pivot.x) * safeWidth;
    // For an 800 wide canvas, a centred node stretched from 0 to 1 with sizeDelta -40 is 760 wide,
    // giving edges at -380 and 380.
    const float safeLeft = safeCentre - safeWidth * 0.5f, safeRight = safeCentre + safeWidth * 0.5f;
    const float left = width * (rect.anchorMin.x - 0.5f) + position.x - rect.pivot.x * rect.sizeDelta.x;
    const float right = left + rect.sizeDelta.x;
    // Never further out than the safe area allows; an element the layout already put past it stays.
    if (wanted < 0.0f) return std::min(0.0f, std::max(wanted, safeLeft - left));
    // With safeRight 380, an element ending at 300 moves 80 of the 122.54; one ending at 390 has
    // -10 of room, which the outer max turns into 0.
    if (wanted > 0.0f) return std::max(0.0f, std::min(wanted, safeRight - right));
    return 0.0f;
}

}  // namespace hud
