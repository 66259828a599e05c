#pragma once
// The one JSON line `--summary` prints at exit, and the stop events of `--until`. The run is
// watched after every frame, so what the level knew survives the return to the menu.
#include <string>
#include <vector>

#include "app/command_line.h"

#include "platform/core/handle.h"

namespace platform {
class Engine;
}
namespace match {
class MasterScript;
}
namespace frontend {
class MainMenuScript;
}

namespace app {

// The p-th percentile (0..100) of the values, nearest rank; 0 for none.
float percentile(std::vector<float> values, float p);

class RunObserver {
public:
    // After every frame: takes the level's figures while a level runs.
    void observe(platform::Engine& engine);
    bool reached(const StopEvent& until, platform::Engine& engine) const;
    std::string summaryJson(platform::Engine& engine, uint64_t frames) const;

private:
    // The main menu waits for the player: its splash is over and no run is being started.
    bool menuIdle(platform::Engine& engine) const;

    struct LevelFigures {
        int wave = 0;
        int wavesStarted = 0;
        int enemiesPlaced = 0;
        double score = 0.0;
        int kills = 0;
        int headshots = 0;
        int bodyshots = 0;
        int limbshots = 0;
        int executions = 0;
        int longshots = 0;
        int playerHits = 0;
        double health = 0.0;
        int coins = 0;
    };
    platform::Ref<match::MasterScript> master_;
    mutable platform::Ref<frontend::MainMenuScript> menu_;  // looked up once per menu
    LevelFigures level_;
    std::string verdict_ = "none";
    bool verdictEnded_ = false;
};

}  // namespace app
