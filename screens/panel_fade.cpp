/*
 * Steps a shared material's alpha up or down one frame at a time, keeping its colour white, and
 * measures UTF-8 letters by their lead byte alone.
 */
#include "screens/panel_fade.h"

#include <algorithm>

#include "platform/ui/graphic.h"

namespace screens {

namespace {
// 18 steps of 0.06 come to 1.08, so the clamp lands the last steps exactly on 1 or 0.
constexpr int kFadeSteps = 18;
constexpr float kFadeStep = 0.06f;
}  // namespace

platform::Sequence fadeIn(std::shared_ptr<platform::UiMaterial> material) {
    float alpha = 0.0f;
    for (int i = 0; i < kFadeSteps; ++i) {
        alpha = std::min(alpha + kFadeStep, 1.0f);
        if (material) material->color = platform::Vec4(1.0f, 1.0f, 1.0f, alpha);
        co_await platform::nextFrame();
    }
}

platform::Sequence fadeOut(std::shared_ptr<platform::UiMaterial> material) {
    float alpha = 1.0f;
    for (int i = 0; i < kFadeSteps; ++i) {
        alpha = std::max(alpha - kFadeStep, 0.0f);
        if (material) material->color = platform::Vec4(1.0f, 1.0f, 1.0f, alpha);
        co_await platform::nextFrame();
    }
}

}  // namespace screens

namespace screens {

size_t letterLength(const std::string& text, size_t at) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // Text cut off inside a letter yields just the bytes that are left, so at + length never
    // passes the end.
    return std::min(length, text.size() - at);
}

}  // namespace screens
