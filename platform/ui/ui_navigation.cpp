// The current selection: submit, cancel, and moving it with the navigation axes.
#include "platform/ui/ui_module.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

// An axis pair counts as centred until the larger of the two reaches this magnitude.
constexpr float kNavigationThreshold = 0.5f;
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.1;

}  // namespace

// Runs submit, then cancel, then at most one selection move per call. A selection outside the
// modal root is treated as none at each stage, but selected_ itself is left as it was.
void UiModule::navigate() {
    if (input_ == nullptr) return;
    Object* current = selected_.get();
    if (current != nullptr && !insideModal(current)) current = nullptr;  // left behind a modal root
    if (current != nullptr && !submitButton_.empty() && input_->getButtonDown(submitButton_)) {
        if (Selectable* s = selectableOf(*current); s != nullptr && s->isInteractable()) s->submit();
    }
    // Submitting can run handlers that change the selection, so it is read afresh before cancel,
    // and once more before the move.
    current = selected_.get();
    if (current != nullptr && !insideModal(current)) current = nullptr;
    if (current != nullptr && !cancelButton_.empty() && input_->getButtonDown(cancelButton_)) {
        if (Selectable* s = selectableOf(*current)) s->onCancel.invoke();
    }

    float h = input_->hasInput(horizontalAxis_) ? input_->getAxis(horizontalAxis_) : 0.0f;
    float v = input_->hasInput(verticalAxis_) ? input_->getAxis(verticalAxis_) : 0.0f;
    int direction = -1;
    if (std::max(std::fabs(h), std::fabs(v)) >= kNavigationThreshold) {
        // The stronger axis decides and a tie goes to the horizontal: h = -0.7 with v = 0.7 gives
        // 2, left.
        direction = std::fabs(h) >= std::fabs(v) ? (h > 0.0f ? 0 : 2) : (v > 0.0f ? 1 : 3);
    }
    double now = engine_.time().realTime();
    bool move = false;
    // A new direction moves at once and then waits the longer delay: pressed at 10.0 and held, it
    // moves again at 10.5, then about every 0.1.
    if (direction >= 0 && direction != navDirection_) {
        move = true;
        navRepeatAt_ = now + kRepeatDelay;
    } else if (direction >= 0 && now >= navRepeatAt_) {
        move = true;
        navRepeatAt_ = now + kRepeatInterval;
    }
    // Stored even when it is -1, so letting go and pushing the same way again counts as a new
    // direction and moves without waiting.
    navDirection_ = direction;
    if (!move) return;

    auto candidate = [this](Selectable* s) {
        return s->navigable && s->isInteractable() && insideModal(&s->component().object());
    };
    current = selected_.get();
    if (current != nullptr && !insideModal(current)) current = nullptr;
    if (current != nullptr && current->activeInHierarchy()) {
        // The selected widget is offered the direction first; when step() returns true it has used
        // it up and the selection stays.
        if (Selectable* s = selectableOf(*current); s != nullptr && s->isInteractable() && s->step(direction)) return;
    }
    RectTransform* from = current != nullptr && current->activeInHierarchy() ? current->getComponent<RectTransform>() : nullptr;
    if (from == nullptr) {
        // With no usable starting point, any direction picks the first candidate in draw order.
        for (Selectable* s : selectables_) {
            if (candidate(s)) {
                setSelected(&s->component().object());
                return;
            }
        }
        return;
    }
    // Window pixels run down, so "up" is negative y.
    const Vec2 directions[4] = {{1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}};
    Vec2 d = directions[direction];
    Vec2 origin = Vec2(from->centre());
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : selectables_) {
        Object& o = s->component().object();
        if (&o == current || !candidate(s)) continue;
        RectTransform* r = o.getComponent<RectTransform>();
        if (r == nullptr) continue;
        Vec2 to = Vec2(r->centre()) - origin;
        float along = glm::dot(to, d);
        // Drops what lies behind or exactly sideways, which also keeps the divisor below above
        // zero.
        if (along <= 0.0f) continue;
        // Prefer what lies straight ahead and near: the projection over the squared distance.
        float score = along / glm::dot(to, to);
        // For a move right, a widget at (100, 0) scores 100 / 10000 = 0.01 and one at (100, 100)
        // scores 100 / 20000 = 0.005, so the first wins. On equal scores the earlier drawn one
        // stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best != nullptr) setSelected(&best->component().object());
}

}  // namespace platform
