/*
 * Runs the gun from the controller on the root: each frame it passes on the fire flag, sets the
 * sound's pitch, and plays a clip when the shot value reaches 1. Without a controller nothing
 * happens; a missing animator or audio source only drops its own part.
 */
#include "enemy/EnemyMecaGunScript.h"

#include "enemy/EnemyControls.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace enemy {

void EnemyMecaGunScript::onStart() {
    anim = object().getComponent<platform::Animator>();
    audioshot = object().getComponent<platform::AudioSource>();
    enemy = object().root().getComponent<EnemyControls>();
}

void EnemyMecaGunScript::onUpdate() {
    const EnemyControls* e = enemy.get();
    if (e == nullptr) return;
    platform::AudioSource* source = audioshot.get();
    if (source != nullptr) source->pitch = e->EnemyslowMotion ? kSlowMotionPitch : 1.0f;
    if (platform::Animator* gun = anim.get()) gun->setBool("Fire", e->fire);

    shotsound = e->shot;
    // A value held at 1 over several frames sounds once, because _switch is armed again only by a
    // value below 1.
    if (e->shot < 1.0f) _switch = true;
    if (e->shot == 1.0f && _switch) {
        _switch = false;
        randomshot = random().range(1, 5);
        // The table is indexed by randomshot - 1, so the draw must stay within 1 to 4.
        const std::string* clips[] = {&shot1, &shot2, &shot3, &shot4};
        if (source != nullptr) source->playOneShot(*clips[randomshot - 1]);
    }
}

}  // namespace enemy
