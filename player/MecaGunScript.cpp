/*
 * Finds the gun's player, animator and audio source once at start, then each frame copies the
 * player's firing state to the animator and plays one random clip per trigger pull. The player's
 * shot value drives the sound, with _switch remembering whether the current pull has already been
 * heard.
 */
#include "player/MecaGunScript.h"

#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "player/Player1Controls.h"

namespace player {

void MecaGunScript::onStart() {
    if (!Player1) Player1 = object().root();
    if (!Master) Master = scene().findWithTag("MasterScript");
    Player1Script = Player1->getComponent<Player1Controls>();
    if (Master) MScript = Master->getComponent<match::MasterScript>();
    anim = object().getComponent<platform::Animator>();
    audioshot = object().getComponent<platform::AudioSource>();
}

void MecaGunScript::onUpdate() {
    const Player1Controls* player = Player1Script.get();
    if (player == nullptr) return;
    platform::AudioSource* source = audioshot.get();
    if (source != nullptr) source->pitch = player->focusOn ? kFocusPitch : 1.0f;
    if (platform::Animator* gun = anim.get()) gun->setBool("Fire", player->fire);

    shotsound = player->shot;
    if (player->shot < 1.0f) _switch = true;
    // A shot value staying at 1 for several frames sounds once; it must drop below 1 to arm the
    // next.
    if (player->shot == 1.0f && _switch) {
        _switch = false;
        randomshot = random().range(1, 5);
        const std::string* clips[] = {&shot1, &shot2, &shot3, &shot4};
        // randomshot counts from 1, so 3 picks index 2, shot3.
        if (source != nullptr) source->playOneShot(*clips[randomshot - 1]);
    }
}

}  // namespace player
