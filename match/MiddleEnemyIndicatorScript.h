#pragma once
// Sits on a trigger volume over the play area: an enemy's body collider entering it flashes the
// indicator at the screen edge on the enemy's side of the hitman. The flash runs on this
// component, so overlapping flashes each keep their own alpha.
#include "match/physics_layers.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace match {

class MasterScript;

class MiddleEnemyIndicatorScript : public platform::ComponentOf<MiddleEnemyIndicatorScript> {
public:
    // The physics layer of an enemy's body collider; nothing else starts a flash.
    static constexpr int kEnemyBodyLayer = kLayerEnemyBody;

    platform::Ref<MasterScript> master;

    void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace match
