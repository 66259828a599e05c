#pragma once
// One cartridge of the ammunition display: a bullet and its shell, each with a rigid body. Armed
// by the display, it fires at the next physics step that sees the hitman's served shot: a puff of
// smoke, the bullet hops up and fades out, the shell flies up and sideways spinning. reset()
// stands it up again.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/render/material.h"

namespace platform {
class ParticleSystem;
class Rigidbody;
}  // namespace platform
namespace player {
class Player1Controls;
}

namespace hud {

class AmmoBulletAnimation : public platform::ComponentOf<AmmoBulletAnimation> {
public:
    static constexpr int kFadeFrames = 60;
    static constexpr float kFadeRate = 22.0f;  // alpha lost per second of scaled time
    static constexpr int kSpinFrames = 64;
    static constexpr int kResetFrames = 3;
    static constexpr float kSpinMin = 45.0f;  // degrees per frame
    static constexpr float kSpinMax = 80.0f;

    bool bulletAvailable = false;  // armed: fires at the next physics step that sees shotbool
    platform::Ref<platform::Object> PlayerGO;
    platform::Ref<player::Player1Controls> Player;  // taken from PlayerGO before the first frame
    platform::Ref<platform::Object> bullet;
    platform::Ref<platform::Object> shell;
    platform::Ref<platform::ParticleSystem> smokeBlast;
    platform::Ref<platform::Rigidbody> rbBullet;
    platform::Ref<platform::Rigidbody> rbShell;
    // The bullet's own material (each cartridge fades alone).
    platform::MaterialPtr bulletMaterial;
    float xran = 0.0f;  // the shell's spin per frame, degrees about x, y and z
    float yran = 0.0f;
    float zran = 0.0f;
    platform::Vec3 orgBulletPos{0.0f};
    platform::Vec3 orgShellPos{0.0f};
    platform::Quat orgBulletRot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Quat orgShellRot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec4 orgBulletColor{1.0f};

    void onStart() override;
    void onPhysicsStep() override;

    platform::Sequence bulletAnimation();
    platform::Sequence shellAnimation();
    platform::Sequence reset();
    // Starts reset() (the display's resetBullets()).
    void startReset();

private:
    void fire();
    void standUp();
    bool resetPressed() const;
    // Raised when the cartridge fires: a reset still running leaves it in flight.
    uint32_t fireCount_ = 0;
    platform::SequenceId fadeSequence_ = 0;
    platform::SequenceId spinSequence_ = 0;
};

}  // namespace hud
