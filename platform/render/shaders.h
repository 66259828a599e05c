#pragma once
// The renderer's GLSL ES 3.00 programs.
#include "platform/render/gl_program.h"

namespace platform {

inline constexpr int kMaxPointLights = 8;

// Lit or unlit meshes, instanced: per instance a model matrix and a colour. Two programs, so
// unlit surfaces (glows, the sky, light beams) pay nothing for lights.
ShaderSource meshShader(bool lit);
// Depth only, for the sun's shadow map.
ShaderSource shadowShader();
// Textured, tinted quads: sprites, lines, particles, rain, debug lines, the interface.
ShaderSource quadShader();
// The finished picture with the screen effects.
ShaderSource postShader();

}  // namespace platform
