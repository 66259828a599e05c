#pragma once
// The gun a killed gunman drops: it glows red on and off, gives the hitman a spare magazine
// when he touches it and may take one, and is gone after 3 s otherwise.
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace enemy {

class PistolItemScript : public platform::ComponentOf<PistolItemScript> {
public:
    static constexpr float kLifetime = 3.0f;
    static constexpr float kRedStep = 0.0238f;

    float timer = 0.0f;  // seconds since the gun was made
    // The material that flashes (template); each loose gun flashes a copy of its own.
    platform::MaterialPtr mat;
    float animationSpeed = 0.01f;  // seconds between two flash steps (template)

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    platform::Sequence flash();

private:
    bool taken_ = false;  // a gun already taken gives nothing to contacts before it is removed
};

}  // namespace enemy
