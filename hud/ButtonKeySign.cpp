/*
 * Looks up the sign for the named input on the last used device every frame, but touches the sign,
 * text and plate only when the letters change.
 */
#include "hud/ButtonKeySign.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/device_bindings.h"
#include "platform/input/input_module.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hud {

void ButtonKeySign::onUpdate() {
    const auto* input_ = engine().service<platform::InputModule>();
    if (input_ == nullptr) return;
    const std::string letters = platform::deviceBindingSign(*input_, input, input_->lastDevice());
    // shown_ starts empty, so without first_ an empty first result would return here and never
    // hide the sign.
    if (letters == shown_ && !first_) return;
    first_ = false;
    shown_ = letters;
    if (platform::Object* s = sign.get()) s->setActive(!letters.empty());
    platform::Text* t = text.get();
    if (t == nullptr || letters.empty()) return;
    t->text = letters;
    if (platform::RectTransform* r = plate.get()) {
        // Signs are short ("J", "Space", "L stick"): counted in bytes, near enough for them.
        const float width = t->fontSize * (kPlateMargin + kLetterWidth * float(letters.size()));
        // The height is the least width. At font size 20, "J" asks for 30.4 and "Space" for 80.
        r->sizeDelta.x = std::max(r->sizeDelta.y, width);
    }
}

}  // namespace hud
