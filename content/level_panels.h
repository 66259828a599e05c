#pragma once
// The level's panels over the HUD, laid out for a phone held sideways: the coin tally after a
// wave, the shop with its item cards, and the verdict with its statistics, unlock sliders and
// unlock announcement. Each panel fades through a white material of its own.
namespace platform {
class Object;
class Scene;
}  // namespace platform
namespace match {
class MasterScript;
}
namespace player {
class Player1Controls;
}
namespace screens {
class CurrencyMenuScript;
class ShopMenuScript;
class VerdictSystemScript;
}  // namespace screens

namespace content {

struct LevelHud;

struct LevelPanels {
    platform::Object* canvas = nullptr;
    screens::CurrencyMenuScript* tally = nullptr;
    screens::ShopMenuScript* shop = nullptr;
    screens::VerdictSystemScript* verdict = nullptr;
};

LevelPanels buildLevelPanels(platform::Scene& scene);
// Links the panels with the match director, the hitman and his HUD buttons.
void wireLevelPanels(const LevelPanels& panels, match::MasterScript& master, player::Player1Controls& hitman,
                     const LevelHud& hud);

}  // namespace content
