#pragma once
// Scene 0 until the main menu is built: a plain screen that says it is a placeholder and offers
// to start a run.
namespace platform {
class Scene;
}

namespace content {

void buildPlaceholderMenu(platform::Scene& scene);

}  // namespace content
