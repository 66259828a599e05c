#pragma once
// A night-time interior built entirely in code: the look of the game's level (dark walls, warm
// lamps, rain behind tall windows, a readable floor and platforms) with figures in the game's
// silhouettes, with the game's own effects in the air. The benchmark draws its worst moment with
// it, tests and screenshots use it too.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/ui_draw_list.h"

namespace test_support {

struct ShowcaseOptions {
    int gunmen = 6;    // standing figures besides the hitman
    int ragdolls = 2;  // fallen figures lying on the floor and platforms
    bool rain = true;
    bool effects = true;  // muzzle flashes, smoke, blood, sparks and bullet holes in the air
    bool screenEffects = true;
    bool sunShadows = true;  // the sun with shadows, else the additive fill light
    uint32_t seed = 1;
};

struct ShowcaseScene {
    platform::Object* camera = nullptr;
    platform::Object* sun = nullptr;
    platform::Object* fill = nullptr;
    platform::Object* rain = nullptr;
    platform::Object* hitman = nullptr;
    std::vector<platform::Object*> figures;  // every figure, standing and fallen
    size_t partCount = 0;                    // mesh parts over all figures
};

enum class FigureLook { Hitman, Gunman };

// A figure of bones carrying 15 mesh parts (hips, belly, chest, head, arms, legs, feet, gun);
// the gunman look adds a cap. `palette` picks the gunman's jacket colour.
platform::Object& buildFigure(platform::Scene& scene, FigureLook look, int palette, platform::Object* parent = nullptr);

ShowcaseScene buildShowcase(platform::Scene& scene, const ShowcaseOptions& options = {});

// A heads-up display of the kind the game shows (bars, ammunition, buttons, a score in glyph
// quads), as interface quads in window pixels.
void fillShowcaseHud(platform::UiDrawList& list, int width, int height, float time);

}  // namespace test_support
