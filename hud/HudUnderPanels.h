#pragma once
// Dims the HUD while a panel is over it (the tally, the shop, the verdict or the pause menu), so
// the panel's text is the only thing to read: every graphic of the HUD but the score shares
// `shade`, whose alpha moves 0.06 a frame towards `dimmedAlpha` while a panel is open and back to
// 1 once all are closed. The score stays bright: the tally counts the wave's points into it.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
struct UiMaterial;
}
namespace match {
class MasterScript;
}

namespace hud {

class HudUnderPanels : public platform::ComponentOf<HudUnderPanels> {
public:
    static constexpr float kStep = 0.06f;

    platform::Ref<match::MasterScript> master;    // scene
    std::shared_ptr<platform::UiMaterial> shade;  // scene: shared by the HUD's graphics
    float dimmedAlpha = 0.2f;

    void onUpdate() override;
    bool panelOpen() const;
};

}  // namespace hud
