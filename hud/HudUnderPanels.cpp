#include "hud/HudUnderPanels.h"

#include <algorithm>

#include "match/MasterScript.h"
#include "platform/ui/graphic.h"

namespace hud {

bool HudUnderPanels::panelOpen() const {
    const match::MasterScript* m = master.get();
    return m != nullptr && (m->gameMenuEnabled || m->currencyPanelEnabled || m->shopPanelEnabled || m->verdictPanelEnabled);
}

void HudUnderPanels::onUpdate() {
    if (!shade) return;
    // Frame steps, as the panels fade: the freeze leaves scaled time at a millionth.
    const float target = panelOpen() ? dimmedAlpha : 1.0f;
    float& alpha = shade->color.a;
    alpha = alpha < target ? std::min(alpha + kStep, target) : std::max(alpha - kStep, target);
}

}  // namespace hud
