/*
 * Connects the engine to the GL backend: installation opens the window, settles the settings,
 * starts the backend and only then hands the renderer to the engine. Each render step packs the
 * registry, the interface's draw list, the debug lines and the window's sizes into a FrameInput,
 * has the backend draw it and shows the result unless the window is offscreen. The statistics of
 * one frame decide whether the next spends time on warming up.
 */
#include "platform/render/renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_backend.h"
#include "platform/render/texture.h"
#include "platform/settings/settings.h"

namespace platform {

Renderer::Renderer(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {}

Renderer::~Renderer() {
    // GL objects go while the context still exists; the window (and context) after them.
    if (window_ != nullptr) SDL_GL_MakeCurrent(window_->sdlWindow(), static_cast<SDL_GLContext>(window_->glContext()));
    backend_.reset();
    window_.reset();
}

std::optional<std::string> Renderer::start(int shadowMapSize, const RenderSettings& settings) {
    backend_ = std::make_unique<RenderBackend>();
    if (auto error = backend_->start(shadowMapSize, settings)) {
        // Without a backend the other methods take their null paths, so a failed start leaves
        // nothing half built to draw with.
        backend_.reset();
        return error;
    }
    return std::nullopt;
}

void Renderer::render() {
    if (backend_ == nullptr) return;
    if (window_->minimised() || drawingHeld_) {
        // Debug lines last one frame even when it is not drawn; kept, they would pile up while the
        // window is minimised or drawing is held.
        debugLines_.clear();
        return;
    }
    // The backend has its own line type because DebugLine is private to Renderer. The input holds
    // just a pointer to this vector, so it has to live until drawFrame returns.
    std::vector<DebugLineDraw> lines;
    lines.reserve(debugLines_.size());
    for (const DebugLine& d : debugLines_) lines.push_back({d.from, d.to, d.color});
    FrameInput input;
    input.registry = &registry_;
    input.ui = &uiDrawList_;
    input.debugLines = &lines;
    input.width = window_->drawableWidth();
    input.height = window_->drawableHeight();
    input.windowWidth = window_->width();
    input.windowHeight = window_->height();
    input.time = static_cast<float>(engine_.time().time());
    // Not in the first frame, which should come up as soon as it can.
    if (warming_ && framesDrawn_ > 0 && stats_.instances == 0) input.warmUpSeconds = kWarmUpSecondsPerFrame;
    // Replaces the previous frame's statistics, which the warm-up test above still needed: a frame
    // after one with no meshes is taken to be a light one too.
    stats_ = backend_->drawFrame(input);
    if (input.warmUpSeconds > 0.0) warming_ = !backend_->warmedUp();
    if (stats_.glError != 0) {
        // Static, so the log gets one line per process, not one per frame, when an error repeats.
        static bool reported = false;
        if (!reported) log("renderer: GL error in a frame: ", glErrorName(stats_.glError));
        reported = true;
    }
    if (!window_->offscreen()) {
        backend_->present(window_->drawableWidth(), window_->drawableHeight());
        window_->swapBuffers();
    }
    debugLines_.clear();
    ++framesDrawn_;
}

const RenderSettings& Renderer::renderSettings() const {
    // Static because a reference is returned: it has to outlive the call when there is no backend
    // to ask.
    static const RenderSettings none;
    return backend_ != nullptr ? backend_->settings() : none;
}

void Renderer::applyRenderSettings(const RenderSettings& settings) {
    if (backend_ == nullptr) return;
    backend_->applySettings(settings);
    // Other settings can need programs not drawn with yet, so warming up starts again in the next
    // light frames.
    warming_ = true;
}

void Renderer::sceneUnloading(Scene& /*scene*/) {}

// Components that were never registered may come through here too; remove ignores them.
void Renderer::componentDestroyed(Component& component) { registry_.remove(component); }

void Renderer::drawDebugLine(const Vec3& from, const Vec3& to, const Vec4& color) { debugLines_.push_back({from, to, color}); }

void Renderer::drawDebugRay(const Vec3& origin, const Vec3& direction, const Vec4& color) {
    drawDebugLine(origin, origin + direction, color);
}

ImageData Renderer::readFrame() const {
    if (backend_ == nullptr || framesDrawn_ == 0) return {};
    return backend_->readFrame();
}

std::optional<std::string> Renderer::saveScreenshot(const std::string& path) const {
    if (framesDrawn_ == 0) return path + ": no frame has been drawn yet";
    return savePng(path, readFrame());
}

std::string installRenderer(Engine& engine, const RendererOptions& options) {
    WindowOptions windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.offscreen = options.offscreen;
    windowOptions.settings = options.settings;
    std::string error;
    std::unique_ptr<Window> window = Window::open(windowOptions, &error);
    if (window == nullptr) return error;
    // The renderer takes over the window below, so this plain pointer is kept for registering the
    // service.
    Window* windowPtr = window.get();
    auto renderer = std::make_unique<Renderer>(engine, std::move(window));
    // A player's window on a machine without a GPU starts at a lower detail (tests, screenshots
    // and benchmarks draw offscreen as they ask).
    if (!options.offscreen && !options.render && options.settings != nullptr) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (name != nullptr && chooseFirstRunDetail(*options.settings, name))
            log("renderer: ", name, " draws without a GPU: the scene starts at ",
                static_cast<int>(std::lround(options.settings->getFloat("render", "resolutionScale") * 100.0f)),
                "% of the screen (DETAIL in the options)");
    }
    // Read after the first-run choice above, so a lowered scale already counts in this start.
    // Settings given in the options win over the section.
    const RenderSettings render = options.render ? *options.render : readRenderSettings(options.settings);
    // The engine has not been touched yet: on an error the local renderer is destroyed here and
    // closes the window with it.
    if (auto startError = renderer->start(options.shadowMapSize, render)) return *startError;
    // The module is owned by the engine from here on, and the registry service points into it.
    Renderer& added = engine.addModule(std::move(renderer));
    engine.setService<Window>(windowPtr);
    engine.setService<RenderRegistry>(&added.registry());
    return {};
}

}  // namespace platform
