/*
 * Compiles and links pairs of shaders into GL programs, and measures the current context against
 * what the renderer needs. buildProgram compiles the vertex stage, then the fragment stage, links
 * the two, and returns either nothing or an error text made with infoLog; each failing path
 * deletes the GL objects made so far. queryCapabilities fills the record that missingFeature then
 * judges without touching the GL. The building and querying functions need a current context.
 */
#include "platform/render/gl_program.h"

#include <cstdio>
#include <vector>

namespace platform {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The extra zeroed character keeps the text terminated even when the driver reports a length
    // of 0.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    else
        glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    // One line: the driver's lines joined.
    for (char& c : log) {
        if (c == '\n') c = ';';
    }
    return log.empty() ? "no message from the driver" : log;
}

// On failure the shader is deleted and *shader is 0 again, so the caller has nothing to release
// for that stage.
std::optional<std::string> compile(const ShaderSource& source, GLenum stage, GLuint* shader) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const std::string& text = stage == GL_VERTEX_SHADER ? source.vertex : source.fragment;
    *shader = glCreateShader(stage);
    const char* data = text.c_str();
    glShaderSource(*shader, 1, &data, nullptr);
    glCompileShader(*shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return std::nullopt;
    std::string message = "shader \"" + source.name + "\" (" + stageName + ") does not compile: " + infoLog(*shader, false);
    glDeleteShader(*shader);
    *shader = 0;
    return message;
}

}  // namespace

std::optional<std::string> buildProgram(const ShaderSource& source, GLuint* program) {
    *program = 0;
    GLuint vs = 0, fs = 0;
    if (auto error = compile(source, GL_VERTEX_SHADER, &vs)) return error;
    if (auto error = compile(source, GL_FRAGMENT_SHADER, &fs)) {
        // Only the vertex shader is left to delete here; compile has already deleted the failed
        // fragment one.
        glDeleteShader(vs);
        return error;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // Attached shaders are only marked for deletion; the GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string message = "shader \"" + source.name + "\" does not link: " + infoLog(linked, true);
        glDeleteProgram(linked);
        return message;
    }
    *program = linked;
    return std::nullopt;
}

GlCapabilities queryCapabilities() {
    GlCapabilities caps;
    caps.es = !epoxy_is_desktop_gl();
    // Epoxy gives ten times the major version plus the minor, so 3.2 reads 32; the shading version
    // uses hundreds, so 3.20 reads 320.
    caps.version = epoxy_gl_version();
    caps.shadingVersion = epoxy_glsl_version();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxTextureSize);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &caps.maxVertexAttribs);
    return caps;
}

// The checks run from the most basic need upwards and stop at the first that fails, so one message
// is given even when several features are missing.
std::optional<std::string> missingFeature(const GlCapabilities& caps, int shadowMapSize) {
    char buffer[96];
    // Desktop GL is refused whatever its version: 46 is reported as "desktop OpenGL 4.6", from 46
    // / 10 and 46 % 10.
    if (!caps.es || caps.version < 30) {
        std::snprintf(buffer, sizeof buffer, "OpenGL ES 3.0 (the context offers %s %d.%d)",
                      caps.es ? "OpenGL ES" : "desktop OpenGL", caps.version / 10, caps.version % 10);
        return std::string(buffer);
    }
    if (caps.shadingVersion < 300) return std::string("GLSL ES 3.00");
    if (caps.maxTextureSize < shadowMapSize) {
        std::snprintf(buffer, sizeof buffer, "textures of %d pixels (the shadow map; the GL allows %d)", shadowMapSize,
                      caps.maxTextureSize);
        return std::string(buffer);
    }
    if (caps.maxVertexAttribs < 8) return std::string("8 vertex attributes");
    return std::nullopt;
}

const char* glErrorName(GLenum error) {
    switch (error) {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

}  // namespace platform
