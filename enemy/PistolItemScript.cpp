#include "enemy/PistolItemScript.h"

#include <memory>

#include "match/physics_layers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh_renderer.h"
#include "player/Player1Controls.h"

namespace enemy {

namespace {

void giveTo(player::Player1Controls& player) {
    player.clips = platform::clampi(player.clips + 1, 0, 2);
    if (platform::AudioSource* source = player.audioS.get()) source->playOneShot(player.audioclips[0]);
}

}  // namespace

void PistolItemScript::onCreate() {
    // Every copy flashes on its own, not on the material all loose guns were made with.
    if (!mat) return;
    const platform::MaterialPtr shared = mat;
    mat = std::make_shared<platform::Material>(*shared);
    for (auto* renderer : object().getComponentsInChildren<platform::MeshRenderer>(true)) {
        if (renderer->sharedMaterial == shared) renderer->sharedMaterial = mat;
    }
}

void PistolItemScript::onStart() { startSequence(flash()); }

platform::Sequence PistolItemScript::flash() {
    float r = 0.0f;
    int k = 0;
    // Ends only at 300 steps, which the reset at 85 never lets it reach: it flashes until removed.
    while (k < 300) {
        if (k <= 42) {
            r += kRedStep;
            if (mat) mat->color = platform::Vec4(r, 0.0f, 0.0f, 1.0f);
        }
        if (k >= 42) {
            r -= kRedStep;
            if (mat) mat->color = platform::Vec4(r, 0.0f, 0.0f, 1.0f);
            if (k >= 85) k = 0;
        }
        co_await platform::waitSeconds(animationSpeed);
        k += 1;
    }
}

void PistolItemScript::onUpdate() {
    timer += time().deltaTime();
    if (timer > kLifetime) scene().destroy(object());
}

void PistolItemScript::onCollisionEnter(const platform::Collision& collision) {
    if (taken_ || collision.other == nullptr) return;
    platform::Object& other = collision.object();
    if (other.layer() != match::kLayerPlayerBody) return;
    auto* player = other.getComponentInParent<player::Player1Controls>();
    if (player == nullptr) return;
    if (player->clips <= 0) {
        giveTo(*player);
        taken_ = true;
    }
    // With the ammunition upgrade one gun may fill up to two magazines.
    if (player->clips <= 1 && player->ammoUnlocked) {
        giveTo(*player);
        taken_ = true;
    }
    if (taken_) scene().destroy(object());
}

}  // namespace enemy
