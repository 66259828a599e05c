#include "hud/HealthSliderSystem.h"

#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/slider.h"
#include "player/Player1Controls.h"

namespace hud {

using player::Player1Controls;

void HealthSliderSystem::onCreate() { PlayerScript = object().getComponent<Player1Controls>(); }

bool HealthSliderSystem::invokeMethod(std::string_view name) {
    if (name != "HealthHit") return false;
    start(1.0f);
    return true;
}

void HealthSliderSystem::start(float tHealth) { startSequence(run(tHealth)); }

platform::Sequence HealthSliderSystem::run(float tHealth) {
    Player1Controls* p = PlayerScript.get();
    if (p == nullptr) co_return;
    // The bar shows the health as stored, after the hit: it never rests a hit below it.
    const float target = p->Health;
    while (true) {
        p = PlayerScript.get();
        if (p == nullptr) co_return;
        // A newer hit (or a refill) owns the bar from now on.
        if (p->Health != target) co_return;
        tHealth -= time().deltaTime();
        if (platform::Slider* red = p->redHealthSlider.get()) red->setValue(platform::lerp(target, red->value(), tHealth));
        if (platform::Slider* white = p->healthSlider.get()) white->setValue(target);
        const match::MasterScript* master = p->Masterscript.get();
        if (master != nullptr && master->shopPanelEnabled) co_return;
        if (tHealth <= 0.0f) co_return;  // the red layer has reached the health
        co_await platform::nextFrame();
    }
}

}  // namespace hud
