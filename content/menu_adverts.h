#pragma once
// The main menu's adverts and coin award: the advert controller (`AdManagerScript`, with the
// "adverts" settings), the advert button, the coin-award emblem and its two pictures, and the
// house advert's card (assets/ui/house_advert.json with the advert's painted slides).
namespace platform {
class Scene;
class UiNodes;
}  // namespace platform

namespace frontend {
class MainMenuScript;
}

namespace content {

void buildMenuAdverts(platform::Scene& scene, const platform::UiNodes& menuNodes, frontend::MainMenuScript& menu);

}  // namespace content
