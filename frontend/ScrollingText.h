#pragma once
// A long text on a page that shows as many of its lines as fit, from where its scroll bar
// stands: the bar at 1 shows the start, at 0 the end, and its handle's length is the share of
// the lines in view. The extras pages' texts (what changed, the design notes, the log) scroll so.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
class Scrollbar;
}  // namespace platform

namespace frontend {

class ScrollingText : public platform::ComponentOf<ScrollingText> {
public:
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Scrollbar> bar;

    // The whole text; lines are kept as written (the files are wrapped to the page's width).
    void setContent(const std::string& content);
    const std::vector<std::string>& lines() const { return lines_; }
    // The first line in view and how many are in view, as of the latest update.
    int firstLine() const { return first_; }
    int linesInView() const { return inView_; }

    void onStart() override { refresh(); }
    void onUpdate() override { refresh(); }

private:
    void refresh();

    std::vector<std::string> lines_;
    int first_ = 0;
    int inView_ = 0;
    float lineHeight_ = 0.0f;
};

}  // namespace frontend
