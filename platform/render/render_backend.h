#pragma once
// The GL side of the renderer: programs, buffers, the shadow map and the frame's passes.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/quad_batch.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/world_batch.h"

namespace platform {

class Camera;
class Light;
struct Material;

struct DebugLineDraw {
    Vec3 from, to;
    Vec4 color;
};

struct FrameInput {
    const RenderRegistry* registry = nullptr;
    const UiDrawList* ui = nullptr;
    const std::vector<DebugLineDraw>* debugLines = nullptr;
    int width = 0;  // drawable pixels
    int height = 0;
    int windowWidth = 0;  // window points (screen canvases)
    int windowHeight = 0;
    float time = 0.0f;           // scaled seconds (rain)
    double warmUpSeconds = 0.0;  // spent on warmUp() before the frame, when above 0
};

class RenderBackend {
public:
    RenderBackend() = default;
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    std::optional<std::string> start(int shadowMapSize, const RenderSettings& settings = {});
    FrameStats drawFrame(const FrameInput& input);
    // Copies the finished frame to the window's own framebuffer.
    void present(int width, int height);
    ImageData readFrame() const;
    // The GL copies of meshes and pictures (null before start).
    GpuResources* resources() { return resources_.get(); }
    // Draws one pixel with each program and GL state of the scene passes not drawn with yet,
    // until `seconds` have gone by. The software rasteriser builds its code for a program and
    // state when they are first drawn with; warmed in light frames (a menu's), that work stays
    // out of the first frame of the scene loaded behind them. True while some are left.
    bool warmUp(double seconds);
    bool warmedUp() const;
    // Draws ahead what the screen pass keeps from frame to frame (the frost's overlay) for a
    // camera that is about to be shown at this size: its effects as if they were on, since a
    // scene may switch them on in its first frame.
    void prepareScreenEffects(const Camera& camera, int width, int height);
    // What the renderer draws with depends on these; a change applies from the next frame.
    void applySettings(const RenderSettings& settings);
    const RenderSettings& settings() const { return settings_; }

private:
    // A mesh the frame draws or casts a shadow with, as collected.
    struct MeshItem {
        const Mesh* source;
        const GpuMesh* mesh;
        const Material* material;
        GLuint texture;
        Mat4 model;
        float depth;
        uint32_t lamps;
    };
    // A run of world-space triangles drawn with one call.
    struct MeshDraw {
        size_t first = 0;  // indices in sceneIndices_
        size_t count = 0;
        size_t meshes = 0;
        const Material* material = nullptr;
        GLuint texture = 0;
        bool flatNormals = false;
        bool sunless = false;  // faces turned from the sun, or no sun
        uint32_t lamps = 0;    // bit i: point light i reaches one of the meshes
        float depth = 0.0f;    // of its nearest mesh
        float rim = 0.0f;      // the material's share of the rim light
    };

    // The final picture at the screen's size, the scene's at its scaled size.
    void ensureTargets(int width, int height, int sceneWidth, int sceneHeight);
    // What the frame draws: the lighting, the lights, the sun's box, the meshes in world space.
    void collect(const FrameInput& input, const Camera& camera, const Mat4& viewProj);
    void collectLighting(const RenderRegistry& registry);
    // Fills the lights of the frame; the sun, or null.
    const Light* collectLights(const RenderRegistry& registry, const Camera& camera);
    void fitSunBox(const Camera& camera, const Light& sun, float aspect);
    void collectMeshes(const RenderRegistry& registry, const Camera& camera, const Mat4& viewProj,
                       const std::array<Vec4, 6>& lightPlanes, std::vector<MeshItem>& opaque, std::vector<MeshItem>& blended,
                       std::vector<MeshItem>& casters);
    // The visible meshes in world space, in runs (no GL: uploadSceneBatch hands them over).
    void buildSceneBatch(std::vector<MeshItem>& opaque, std::vector<MeshItem>& blended);
    void uploadSceneBatch();
    void buildShadowBatch(const std::vector<MeshItem>& casters);
    void drawShadowPass(FrameStats& stats);
    void drawMeshes(const std::vector<MeshDraw>& draws, bool blended, FrameStats& stats);
    void setMeshUniforms(GLuint program, bool shadowed);
    void buildQuads(const FrameInput& input, const Camera* camera, const Mat4& view);
    // What the screen pass does this frame: the effects on the main camera, the edge smoothing,
    // the stretch of a scaled scene (effects 0: no pass, the scene is drawn into the picture).
    struct PostSetup {
        unsigned effects = 0;
        Vec4 vignette{0.0f}, photo{0.0f}, frost{0.0f};
        Vec3 vignetteColor{0.0f};
        Vec2 lens{0.0f};
        Vec2 foldedVignette{0.0f};  // a black vignette drawn into the frost's overlay
    };
    // `evenOff`: the camera's effects that are switched off count as on.
    PostSetup postSetup(const Camera* camera, int width, int height, bool evenOff = false) const;
    void drawPost(const PostSetup& post, int width, int height, FrameStats& stats);
    // The edge smoothing of a scaled scene, at the scene's size: the program of that pass, and
    // the one that then stretches the smoothed picture with the other effects (0 and `effects`
    // when the scene is not scaled or not smoothed).
    static unsigned smoothingAtSceneSize(unsigned effects);
    // The post program's effects with the edge smoothing and stretching the settings ask for.
    unsigned withSettings(unsigned effects, bool scaled) const;
    std::optional<std::string> buildMeshPrograms(RenderQuality quality);
    void allocateShadowMap();
    void warmItem(size_t item);
    // `vignette`: intensity and smoothness of a black vignette folded into the overlay (0: none).
    // False when the overlay drawn last is this one.
    bool drawFrostOverlay(const Vec4& frost, const Vec2& vignette, int width, int height);

    std::unique_ptr<GpuResources> resources_;
    std::unique_ptr<QuadBatch> quads_;
    // The interface's program is built at start, for the first frame; the others when first
    // drawn with (the warm-up builds them ahead in light frames). One that does not build is
    // logged once and stays 0.
    struct LazyProgram {
        GLuint id = 0;
        bool failed = false;
    };
    LazyProgram meshPrograms_[kMeshVariants];  // index: meshVariant()
    LazyProgram shadowProgram_, frostProgram_;
    LazyProgram postPrograms_[kPostVariants];
    GLuint quadProgram_ = 0;
    GLuint meshProgram(int variant);
    GLuint shadowProgram();
    GLuint frostProgram();
    GLuint postProgram(unsigned effects);
    GLuint emptyVao_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint finalFbo_ = 0, finalColor_ = 0;
    GLuint directFbo_ = 0;  // finalColor_ with sceneDepth_
    // A scene drawn smaller than the screen has its edges smoothed at its own size, into this
    // picture, before it is stretched: the smoothing's lookups are paid per scene pixel.
    GLuint smoothFbo_ = 0, smoothColor_ = 0;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    // The frost as drawn last, kept while its colour, amount and the screen's size stay.
    GLuint frostFbo_ = 0, frostOverlay_ = 0;
    Vec4 frostDrawn_{-1.0f};
    Vec2 vignetteDrawn_{-1.0f};
    int frostWidth_ = 0, frostHeight_ = 0;
    int shadowSize_ = 2048;      // the map's side now
    int fullShadowSize_ = 2048;  // its side on a screen 1080 pixels high or more
    // The map's side follows the screen's height, so a shadow's texels are as large on the
    // screen at every size (a smaller screen draws a smaller map).
    void fitShadowMap(int screenHeight);
    int targetWidth_ = 0, targetHeight_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    RenderSettings settings_;
    int shadowMapSizeAsked_ = 1024;
    size_t warmed_ = 0;  // warm-up items done
    TexturePtr warmTexture_;
    TexturePtr particleTexture_;
    TexturePtr noiseTexture_;  // the frost's, made when first drawn
    const TexturePtr& frostNoise();
    uint64_t frames_ = 0;

    // The frame being drawn: visible meshes in world space, opaque runs near to far, blended
    // ones far to near.
    std::vector<BatchVertex> sceneVertices_;
    std::vector<uint32_t> sceneIndices_;
    std::vector<uint32_t> awayFromSun_;  // a run's faces turned from the sun, before they join sceneIndices_
    std::vector<MeshDraw> opaqueDraws_, blendedDraws_;
    std::vector<MeshItem> opaqueItems_, blendedItems_, casterItems_;  // as collected, before the batches
    GLuint sceneVao_ = 0, sceneVertexBuffer_ = 0, sceneIndexBuffer_ = 0;
    // Shadow casters in world space.
    std::vector<Vec3> shadowVertices_;
    std::vector<uint32_t> shadowIndices_;
    GLuint shadowVao_ = 0, shadowVertexBuffer_ = 0, shadowIndexBuffer_ = 0;
    std::vector<Mat4> views_;
    size_t uiFirstDraw_ = 0;
    bool sunShadows_ = false;
    Mat4 lightViewProj_{1.0f};
    struct LightState {
        Vec3 sunDirection{0.0f, 1.0f, 0.0f};
        Vec3 sunColor{0.0f};
        float sunShadow = 0.0f;
        Vec3 fillDirection{0.0f, 1.0f, 0.0f};
        Vec3 fillColor{0.0f};
        int pointCount = 0;
        Vec4 pointPosRange[8];  // position, range
        Vec3 pointColor[8];
        Vec3 ambientSky{0.2f};
        Vec3 ambientGround{0.1f};
        Vec3 fogColor{0.0f};
        float fogDensity = 0.0f;
        float shadowDistance = 30.0f;
        Vec3 rimColor{0.0f};
    } lights_;
    Vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    Vec3 cameraPosition_{0.0f};
};

}  // namespace platform
