#pragma once
// The renderer: an engine module that draws the scene through the main camera in the engine's
// render step (9): the sun's shadow map, opaque meshes (instanced), blended meshes, sprites,
// lines, particles and rain (one quad batch), the screen effects, then the interface.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/math.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/window.h"

namespace platform {

class Engine;
class Settings;
class RenderBackend;

struct RendererOptions {
    // Draw into an invisible surface (SDL's offscreen driver on Mesa): tests and screenshots.
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    std::string title = "Ostrel";
    int shadowMapSize = 1024;
    // The "window" section (declareWindowSettings) sizes the window and keeps fullscreen; the
    // "render" section (declareRenderSettings) gives the quality, unless `render` is set.
    Settings* settings = nullptr;
    std::optional<RenderSettings> render;
};

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;        // meshes drawn in the main pass
    int triangles = 0;        // sent to the rasteriser in the main pass (faces turned away left out)
    int shadowTriangles = 0;  // in the shadow pass
    int quads = 0;            // sprites, line segments, particles, rain streaks, interface quads
    bool shadowPass = false;
    unsigned glError = 0;  // the first GL error of the frame, 0 for none
};

class Renderer : public EngineModule {
public:
    // Use installRenderer(); this opens nothing by itself.
    Renderer(Engine& engine, std::unique_ptr<Window> window);
    ~Renderer() override;

    // Builds the programs and buffers; an error text when a shader or a GL feature fails.
    std::optional<std::string> start(int shadowMapSize, const RenderSettings& settings = {});

    void render() override;
    void sceneUnloading(Scene& scene) override;
    // Uploads the meshes and pictures of a scene loaded in the background (templates too, so
    // a figure made from one later draws at once): what each build step made after the step,
    // the rest and the main camera's frost once the scene is built.
    void sceneStepBuilt(Scene& scene) override;
    void sceneStaged(Scene& scene) override;
    void componentDestroyed(Component& component) override;

    Window& window() { return *window_; }
    RenderRegistry& registry() { return registry_; }
    // The interface toolkit fills this in its own render() hook (its module is added before the
    // renderer); the renderer draws it last each frame and leaves it as it is.
    UiDrawList& uiDrawList() { return uiDrawList_; }

    // A line seen for one frame (rays while debugging).
    void drawDebugLine(const Vec3& from, const Vec3& to, const Vec4& color = Vec4(1.0f, 0.2f, 0.2f, 1.0f));
    void drawDebugRay(const Vec3& origin, const Vec3& direction, const Vec4& color = Vec4(1.0f, 0.2f, 0.2f, 1.0f));

    // The last finished frame, rows from the top; empty before the first frame.
    ImageData readFrame() const;
    // Writes the last finished frame as PNG; an error line on failure.
    std::optional<std::string> saveScreenshot(const std::string& path) const;

    const FrameStats& lastFrameStats() const { return stats_; }
    uint64_t framesDrawn() const { return framesDrawn_; }

    // While held, frames run without being drawn (the last picture stays); a tool that wants
    // pictures of a few moments of a long run draws only those frames.
    void holdDrawing(bool held) { drawingHeld_ = held; }

    // The render settings in use; applying new ones takes effect from the next frame (a new
    // quality rebuilds the scene's programs and the shadow map at once).
    const RenderSettings& renderSettings() const;
    void applyRenderSettings(const RenderSettings& settings);

    // Frames that draw no meshes (a menu's) spend up to this on readying the programs and GL
    // states the scene passes use, so the first frame of a scene loaded behind them costs no
    // more than the next.
    static constexpr double kWarmUpSecondsPerFrame = 0.004;
    bool warmedUp() const { return !warming_; }

private:
    bool warming_ = true;
    bool drawingHeld_ = false;
    Engine& engine_;
    std::unique_ptr<Window> window_;
    RenderRegistry registry_;
    UiDrawList uiDrawList_;
    std::unique_ptr<RenderBackend> backend_;
    struct DebugLine {
        Vec3 from, to;
        Vec4 color;
    };
    std::vector<DebugLine> debugLines_;
    FrameStats stats_;
    uint64_t framesDrawn_ = 0;
};

// Opens the window (or the offscreen surface), builds the renderer and adds it to the engine as
// a module and as the services Renderer, Window and RenderRegistry. Returns an error text on
// failure (the game then exits with status 2); the engine is left without a renderer.
std::string installRenderer(Engine& engine, const RendererOptions& options);

}  // namespace platform
