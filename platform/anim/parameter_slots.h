#pragma once
// The parameters a component sets on its animator every frame: their names are looked up once
// for the animator's controller (again only when it has another), then each value goes straight
// to its place. Setting a few dozen parameters by name for every figure every frame was a hash
// and a table lookup each.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/anim/animator.h"

namespace platform {

struct NamedParameter {
    std::string_view name;
    ParameterKind kind;
};

template <size_t N>
class ParameterSlots {
public:
    explicit constexpr ParameterSlots(const std::array<NamedParameter, N>& names) : names_(names) { slots_.fill(-1); }

    // Finds the places in the animator's controller unless they were found for it already.
    void bind(const Animator& animator) {
        const AnimatorController* controller = animator.controller();
        if (bound_ && controller == boundTo_) return;
        for (size_t i = 0; i < N; ++i) slots_[i] = animator.parameterSlot(names_[i].name, names_[i].kind);
        boundTo_ = controller;
        bound_ = true;
    }
    // The parameter named i-th, set on an animator bind() was given; the value is taken as the
    // parameter's kind takes it (setFloat, setInteger, setBool).
    template <typename Value>
    void set(Animator& animator, size_t i, Value value) const {
        switch (names_[i].kind) {
            case ParameterKind::Float: animator.setAtSlot(slots_[i], static_cast<float>(value)); break;
            case ParameterKind::Int: animator.setAtSlot(slots_[i], static_cast<float>(static_cast<int>(value))); break;
            case ParameterKind::Bool:
            case ParameterKind::Trigger: animator.setAtSlot(slots_[i], static_cast<bool>(value) ? 1.0f : 0.0f); break;
        }
    }

private:
    std::array<NamedParameter, N> names_;
    std::array<int, N> slots_{};
    const AnimatorController* boundTo_ = nullptr;
    bool bound_ = false;
};

}  // namespace platform
