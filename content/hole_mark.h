#pragma once
// A bullet hole's mark on the surface it struck. On a floor or the top of a platform the side
// camera sees it nearly edge on (from about eleven degrees above), where a round mark shrinks to a
// thin line: there it is laid larger and longer toward the viewer (world -z), so its foreshortened
// outline still reads as a hole at a glance, with a picture of its own (a wider pale rim, which
// is what catches the eye on a dark floor). On walls, ceilings and bodies it stays as it is.
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace content {

class HoleMark : public platform::ComponentOf<HoleMark> {
public:
    float floorWidth = 1.6f;              // its width on a floor, times its size on a wall
    float floorLength = 2.5f;             // its length toward the viewer on a floor, times its width there
    platform::MaterialPtr floorMaterial;  // drawn with this on a floor (kept as it is when empty)

    // Placed with the hole (its parent, whose +z is the surface's normal) before the first frame
    // draws it.
    void onCreate() override;
};

}  // namespace content
