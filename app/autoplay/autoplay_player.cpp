/*
 * Runs the built-in player's frame in a fixed order: refresh the view, decide on presses, then
 * inject the resulting touches.
 */
#include "app/autoplay/autoplayer.h"

#include "content/game_scenes.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"

namespace app {

Autoplayer::Autoplayer(platform::Engine& engine, uint64_t seed) : engine_(engine), view_(engine), fight_(seed) {}

void Autoplayer::beforeFrame() {
    auto* input = engine_.service<platform::InputModule>();
    // Leaving before the counter moves keeps frame_ at 0 until the input service exists, so the
    // first refresh gets frame 1.
    if (input == nullptr) return;
    ++frame_;
    view_.refresh(frame_);
    const bool panelShown = panels_.play(view_, hand_, frame_);
    if (!panelShown && view_.sceneIndex() == content::kLevelScene) fight_.play(view_, hand_, frame_);
    platform::ScriptedInput touches;
    hand_.play(touches);
    if (!touches.events.empty()) input->inject(touches);
}

}  // namespace app
