#pragma once
// Enables the two-finger shot: lifting one of two fingers fires, every frame after the
// hitman's own update has read this frame's swipes.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {

class Player1Controls;

class TwoFingerShot : public platform::ComponentOf<TwoFingerShot> {
public:
    platform::Ref<Player1Controls> player;  // found on creation on the same object

    void onCreate() override;
    void onLateUpdate() override;
};

}  // namespace player
