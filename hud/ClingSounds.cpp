/*
 * Plays one of four clips when the "RT" axis reaches full while the player's clinghelper is set,
 * once for each pull.
 */
#include "hud/ClingSounds.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/input/input_module.h"
#include "player/Player1Controls.h"

namespace hud {

void ClingSounds::onStart() {
    sourcecling = object().getComponent<platform::AudioSource>();
    if (PS1) P1 = PS1->getComponent<player::Player1Controls>();
}

void ClingSounds::onUpdate() {
    const auto* input = engine().service<platform::InputModule>();
    clingsound = input != nullptr ? input->getAxis("RT") : 0.0f;
    const player::Player1Controls* p = P1.get();
    // Disarming here means a trigger already held full when clinghelper comes on stays silent
    // until it is let up.
    if (p == nullptr || !p->clinghelper) {
        _switch = false;
        return;
    }
    if (clingsound < 1.0f) _switch = true;
    if (clingsound == 1.0f && _switch) {
        _switch = false;
        randomcling = random().range(1, 5);
        // Listed in draw order: a draw of 1 takes index 0, cling1.
        const std::string* clips[] = {&cling1, &cling2, &cling3, &cling4};
        if (platform::AudioSource* source = sourcecling.get()) source->playOneShot(*clips[randomcling - 1]);
    }
}

}  // namespace hud
