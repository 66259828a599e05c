#pragma once
// When an options row writes its change into the player's settings file: once the row has
// rested for a moment, so a drag that moves a slider every frame writes the file once, or at
// once when its page closes or goes with a change not yet written. The row applies every
// change itself at once; this only says when to write it.
namespace content {

class SavedWhenRested {
public:
    static constexpr double kRestSeconds = 0.5;

    // A change at `now` (real seconds: the pause menu stands at a near-zero time scale).
    void changed(double now) {
        unsaved_ = true;
        changedAt_ = now;
    }
    // True once for a change that has rested by `now`: write it then.
    bool rested(double now) { return unsaved_ && now - changedAt_ >= kRestSeconds && take(); }
    // True once for a change not yet written: write it now (its page closes or goes).
    bool take() {
        const bool was = unsaved_;
        unsaved_ = false;
        return was;
    }

    bool unsaved() const { return unsaved_; }

private:
    bool unsaved_ = false;
    double changedAt_ = 0.0;
};

}  // namespace content
