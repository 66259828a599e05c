#pragma once
// Building GLSL ES 3.00 programs and checking what the GL offers. A program that does not build
// comes back as one text naming the shader and carrying the driver's message with its line.
#include <optional>
#include <string>

#include <epoxy/gl.h>

namespace platform {

struct ShaderSource {
    std::string name;  // "mesh", "post", ... used in messages
    std::string vertex;
    std::string fragment;
};

// On success *program holds the linked program. On failure, for example:
//   shader "mesh" (fragment) does not compile: 0:12(5): error: `colr' undeclared
std::optional<std::string> buildProgram(const ShaderSource& source, GLuint* program);

struct GlCapabilities {
    bool es = false;
    int version = 0;         // 30 for 3.0
    int shadingVersion = 0;  // 300 for GLSL ES 3.00
    int maxTextureSize = 0;
    int maxVertexAttribs = 0;
};

// What the current context offers.
GlCapabilities queryCapabilities();
// The first missing feature by name ("OpenGL ES 3.0", "GLSL ES 3.00", "textures of 2048
// pixels", "16 vertex attributes"), or nothing when the renderer can run.
std::optional<std::string> missingFeature(const GlCapabilities& caps, int shadowMapSize);

const char* glErrorName(GLenum error);

}  // namespace platform
