#pragma once
// The renderer's GLSL ES 3.00 programs.
#include "platform/render/gl_program.h"

namespace platform {

inline constexpr int kMaxPointLights = 8;

// Lit or unlit meshes already moved into world space (per vertex a normal, a uv and a colour).
// One program per kind, so unlit surfaces (glows, the sky, beams) pay nothing for lights and
// plain colours nothing for texture lookups (the software rasteriser runs both sides of a
// branch).
// `flatNormals`: one normal per triangle (flat-shaded meshes), not interpolated. `sunless`:
// without the sun and its shadow lookup, for faces turned from it or while it is off.
// `shadowTaps`: filtered shadow-map lookups per pixel (1, 4 or 8), as the quality asks;
// `rimLight`: the scene's rim light on the materials that take it (left out at the low quality).
ShaderSource meshShader(bool lit, bool textured, bool flatNormals, bool sunless, int shadowTaps = 1, bool rimLight = false);
inline constexpr int kMeshVariants = 10;
// 0, 1: unlit (plain, textured); 2..9: lit, + 1 textured, + 2 flat normals, + 4 sunless.
inline int meshVariant(bool lit, bool textured, bool flatNormals, bool sunless) {
    return lit ? 2 + (sunless ? 4 : 0) + (flatNormals ? 2 : 0) + (textured ? 1 : 0) : (textured ? 1 : 0);
}
// Depth only, for the sun's shadow map (world-space positions).
ShaderSource shadowShader();
// Textured, tinted quads: sprites, lines, particles, rain, debug lines, the interface.
ShaderSource quadShader();
// The finished picture with the screen effects: one program per set of effects that are on, so
// the software rasteriser never pays for an effect that is off.
// `kPostAntialias` smooths the scene's edges (on the scene's own pixels, before the others),
// `kPostAntialiasWide` over a longer reach along each edge (two lookups more); `kPostScaled`
// stretches a scene drawn smaller than the screen.
inline constexpr unsigned kPostLens = 1, kPostFrost = 2, kPostPhotoFilter = 4, kPostVignette = 8, kPostAntialias = 16,
                          kPostScaled = 32, kPostAntialiasWide = 64, kPostVariants = 128;
ShaderSource postShader(unsigned effects);
// The frost over the screen as colour * alpha + rgb, drawn again only when its settings or the
// screen's size change.
ShaderSource frostOverlayShader();

}  // namespace platform
