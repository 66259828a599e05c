/*
 * Splits a long text into lines once, then keeps the page's text component filled with the window
 * of lines the scroll bar points at. setContent() only stores the lines and marks the window
 * stale; refresh() measures, places the window and writes it. The text is rebuilt only when the
 * first line or the number in view changes.
 */
#include "frontend/ScrollingText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace frontend {

void ScrollingText::setContent(const std::string& content) {
    lines_.clear();
    size_t start = 0;
    // The test includes size() itself, so "a\n" yields "a" and an empty line, which is dropped
    // below.
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    // A closing newline ends the last line; it is not one more.
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    first_ = -1;  // shown afresh at the next update
}

void ScrollingText::refresh() {
    platform::Text* shown = text.get();
    if (shown == nullptr) return;
    const auto* rect = shown->object().getComponent<platform::RectTransform>();
    auto* ui = engine().service<platform::UiModule>();
    if (rect == nullptr || ui == nullptr) return;

    // One line's height in the text's own units, from the font the page draws with, measured once.
    if (lineHeight_ <= 0.0f) {
        // The layout reads the component's own text, so an X stands in while measuring and the
        // real text is put back.
        std::string kept = std::exchange(shown->text, std::string(1, 'X'));
        lineHeight_ = shown->layoutIn(ui->fonts(), rect->rectSize(), 1.0f).lineHeight;
        shown->text = std::move(kept);
    }
    const float lineHeight = lineHeight_;
    const int total = int(lines_.size());
    // A height of 100 with lines of 12 fits 8; even a very low box shows one line.
    const int fit = lineHeight > 0.0f ? std::max(1, int(std::floor(rect->rectSize().y / lineHeight))) : total;
    const int view = std::min(fit, total);
    const int overflow = total - view;

    platform::Scrollbar* scroll = bar.get();
    const float value = scroll != nullptr ? scroll->value() : 1.0f;
    const int first = overflow > 0 ? int(std::lround((1.0f - value) * float(overflow))) : 0;
    if (scroll != nullptr) {
        const float size = total > 0 ? float(view) / float(total) : 1.0f;
        if (size != scroll->size) {
            scroll->size = size;
            scroll->refreshVisuals();
        }
        scroll->object().setActive(overflow > 0);
    }
    // The -1 left by setContent() never matches here, so new content is written even at the same
    // position.
    if (first == first_ && view == inView_) return;
    first_ = first;
    inView_ = view;
    std::string window;
    for (int l = first; l < first + view; ++l) {
        if (l > first) window += '\n';
        window += lines_[size_t(l)];
    }
    shown->text = window;
}

}  // namespace frontend
