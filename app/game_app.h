#pragma once
// The executable's whole life: command line, settings, profile, engine, the run, the summary.
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

// Called once the engine's services and scenes are in place, before the first frame. Tests give
// a run its input here (through Engine::setBeforeFrame), as a device or the built-in player would,
// or watch every frame (Engine::setAfterFrame).
using EngineReadyHook = std::function<void(platform::Engine&)>;

int runGame(int argc, char** argv);
// The same, with arguments already split (tests drive the command line through this). Output
// goes to the given streams.
int runGame(const std::vector<std::string>& arguments, std::string& out, std::string& err,
            const EngineReadyHook& engineReady = {});

}  // namespace app
