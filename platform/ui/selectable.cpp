/*
 * Decides whether a widget takes input and which state its tint shows. isInteractable is the base
 * of the other answers: reactsToPointer adds the image's raycastTarget to it, and state adds the
 * hover and press counts.
 */
#include "platform/ui/selectable.h"

#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace platform {

bool Selectable::isInteractable() const {
    Component& self = const_cast<Selectable*>(this)->component();
    return interactable && self.isActiveAndEnabled();
}

Image* Selectable::image() const {
    if (Image* target = targetGraphic.get()) return target;
    if (!usesOwnImage()) return nullptr;
    return const_cast<Selectable*>(this)->component().object().getComponent<Image>();
}

bool Selectable::reactsToPointer() const {
    if (!isInteractable()) return false;
    Image* target = image();
    return target == nullptr || target->raycastTarget;
}

SelectableState Selectable::state(bool selected) const {
    if (!isInteractable()) return SelectableState::Disabled;
    // A press whose pointer has left the widget falls through to selected or normal.
    if (pressCount_ > 0 && hoverCount_ > 0) return SelectableState::Pressed;
    if (hoverCount_ > 0) return SelectableState::Highlighted;
    if (selected) return SelectableState::Selected;
    return SelectableState::Normal;
}

}  // namespace platform
