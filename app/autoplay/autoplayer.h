#pragma once
// The built-in player (`--autoplay`). Called before every frame, it reads the scene (where the
// gunmen are, the hitman's counters, which panel shows, where the buttons are) and injects
// that frame's touches into the input service, as a person's fingers would make them: taps on
// the joystick to aim, on the HUD's buttons and on the panels' buttons, and swipes on the right
// half of the screen to walk, sprint and stop. It never writes game state, never calls a game
// method that changes anything, and draws nothing from the engine's random generator (its
// own is seeded from the run's seed), so a recording of its input replays without it.
#include <cstdint>

#include "app/autoplay/autoplay_fight.h"
#include "app/autoplay/autoplay_hand.h"
#include "app/autoplay/autoplay_panels.h"
#include "app/autoplay/autoplay_view.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplayer {
public:
    Autoplayer(platform::Engine& engine, uint64_t seed);

    // Looks at the scene and injects this frame's input.
    void beforeFrame();

private:
    platform::Engine& engine_;
    AutoplayView view_;
    AutoplayHand hand_;
    AutoplayPanels panels_;
    AutoplayFight fight_;
    uint64_t frame_ = 0;
};

}  // namespace app
