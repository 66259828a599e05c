#include "platform/render/render_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/rain_volume.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/screen_effects.h"
#include "platform/render/shaders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

enum View { kCameraView = 0, kScreenView = 1 };

bool shows(const Component& c) {
    return c.enabled() && c.hasObject() && c.object().activeInHierarchy() && !c.object().isTemplate();
}

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Frustum planes (a, b, c, d) with normals pointing inside, from a view-projection matrix.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool sphereVisible(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// The screen effects that leave a picture of one flat colour as it is.
constexpr unsigned kPostKeepsFlat = kPostAntialias | kPostAntialiasWide | kPostScaled;

// Measured on the worst moment: smaller runs pay more for the hand-overs than they gain.
constexpr size_t kTrianglesPerFlush = 3000;
// From this many meshes in view the scene's batch is built on a second thread (see drawFrame).
constexpr size_t kMeshesForBatchThread = 256;

float maxScale(const Mat4& m) {
    return std::sqrt(
        std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

RenderBackend::~RenderBackend() {
    quads_.reset();
    resources_.reset();
    for (const LazyProgram& p : postPrograms_) {
        if (p.id != 0) glDeleteProgram(p.id);
    }
    for (const LazyProgram& p : meshPrograms_) {
        if (p.id != 0) glDeleteProgram(p.id);
    }
    for (GLuint p : {shadowProgram_.id, quadProgram_, frostProgram_.id}) {
        if (p != 0) glDeleteProgram(p);
    }
    glDeleteVertexArrays(1, &sceneVao_);
    glDeleteBuffers(1, &sceneVertexBuffer_);
    glDeleteBuffers(1, &sceneIndexBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowVertexBuffer_);
    glDeleteBuffers(1, &shadowIndexBuffer_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteFramebuffers(1, &finalFbo_);
    glDeleteFramebuffers(1, &directFbo_);
    glDeleteFramebuffers(1, &smoothFbo_);
    glDeleteTextures(1, &smoothColor_);
    glDeleteTextures(1, &finalColor_);
    glDeleteFramebuffers(1, &frostFbo_);
    glDeleteTextures(1, &frostOverlay_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowDepth_);
}

std::optional<std::string> RenderBackend::start(int shadowMapSize, const RenderSettings& settings) {
    settings_ = settings;
    shadowMapSizeAsked_ = shadowMapSize;
    // The largest map any quality asks for must be possible, so a change of quality cannot fail.
    shadowSize_ = std::max(shadowMapSize, shadowMapSizeFor(RenderQuality::High));
    const GlCapabilities caps = queryCapabilities();
    if (auto missing = missingFeature(caps, shadowSize_)) return "the GL lacks " + *missing;
    shadowSize_ = fullShadowSize_ = std::max(shadowMapSize, shadowMapSizeFor(settings.quality));
    // Only what the first frame may draw with (the interface) is built before it: building the
    // scene's and the screen pass's programs cost a tenth of the start.
    if (auto error = buildProgram(quadShader(), &quadProgram_)) return error;
    resources_ = std::make_unique<GpuResources>();
    quads_ = std::make_unique<QuadBatch>();
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &sceneVao_);
    glGenBuffers(1, &sceneVertexBuffer_);
    glGenBuffers(1, &sceneIndexBuffer_);
    glBindVertexArray(sceneVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIndexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVertexBuffer_);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowDepth_);
    shadowSize_ = 64;  // enough to check that depth textures draw; the first frame sizes the map
    allocateShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return std::string("the GL lacks depth textures for the shadow map");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = 0;  // sized to the screen at the first frame

    particleTexture_ = makeRadialTexture(64, 0.0f);

    // Samplers keep fixed units: 0 the main texture, 1 the shadow map / the noise.
    glUseProgram(quadProgram_);
    glUniform1i(uniform(quadProgram_, "u_texture"), 0);
    glUseProgram(0);
    return std::nullopt;
}

namespace {

ShaderSource meshShaderFor(int variant, RenderQuality quality) {
    const bool lit = variant >= 2, textured = variant % 2 == 1, flatNormals = lit && ((variant - 2) & 2) != 0;
    const bool sunless = lit && ((variant - 2) & 4) != 0;
    return meshShader(lit, textured, flatNormals, sunless, shadowTapsFor(quality), quality != RenderQuality::Low);
}

// Builds the program once (its samplers set to their units by `setUp`), or notes that it fails.
template <class Program, class MakeSource, class SetUp>
GLuint built(Program& program, MakeSource makeSource, SetUp setUp) {
    if (program.id == 0 && !program.failed) {
        if (auto error = buildProgram(makeSource(), &program.id)) {
            program.failed = true;
            log("renderer: ", *error);
        } else {
            glUseProgram(program.id);
            setUp(program.id);
        }
    }
    return program.id;
}

void meshSamplers(GLuint program) {
    glUniform1i(uniform(program, "u_texture"), 0);
    glUniform1i(uniform(program, "u_shadowMap"), 1);
}

}  // namespace

GLuint RenderBackend::meshProgram(int variant) {
    return built(
        meshPrograms_[variant], [&] { return meshShaderFor(variant, settings_.quality); }, meshSamplers);
}

GLuint RenderBackend::shadowProgram() {
    return built(shadowProgram_, shadowShader, [](GLuint) {});
}

GLuint RenderBackend::frostProgram() {
    return built(frostProgram_, frostOverlayShader, [](GLuint program) { glUniform1i(uniform(program, "u_noise"), 1); });
}

const TexturePtr& RenderBackend::frostNoise() {
    if (noiseTexture_ == nullptr) noiseTexture_ = makeNoiseTexture(128, 8, 7);
    return noiseTexture_;
}

GLuint RenderBackend::postProgram(unsigned effects) {
    return built(
        postPrograms_[effects], [effects] { return postShader(effects); },
        [](GLuint program) {
            glUniform1i(uniform(program, "u_scene"), 0);
            glUniform1i(uniform(program, "u_frostOverlay"), 2);
        });
}

std::optional<std::string> RenderBackend::buildMeshPrograms(RenderQuality quality) {
    GLuint ready[kMeshVariants] = {};
    for (int variant = 0; variant < kMeshVariants; ++variant) {
        if (auto error = buildProgram(meshShaderFor(variant, quality), &ready[variant])) {
            for (GLuint p : ready) {
                if (p != 0) glDeleteProgram(p);
            }
            return error;
        }
    }
    for (int variant = 0; variant < kMeshVariants; ++variant) {
        if (meshPrograms_[variant].id != 0) glDeleteProgram(meshPrograms_[variant].id);
        meshPrograms_[variant] = LazyProgram{ready[variant], false};
        glUseProgram(ready[variant]);
        meshSamplers(ready[variant]);
    }
    glUseProgram(0);
    return std::nullopt;
}

void RenderBackend::allocateShadowMap() {
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void RenderBackend::applySettings(const RenderSettings& settings) {
    const RenderSettings before = settings_;
    settings_ = settings;
    settings_.resolutionScale = std::clamp(settings.resolutionScale, 0.5f, 1.0f);
    if (settings.quality == before.quality) return;  // the rest is read by every frame
    if (auto error = buildMeshPrograms(settings.quality)) {
        // The programs of the quality before stay; the start built the same sources already.
        log("renderer: ", *error);
        settings_.quality = before.quality;
        return;
    }
    fullShadowSize_ = std::max(shadowMapSizeAsked_, shadowMapSizeFor(settings.quality));
    if (sceneHeight_ > 0) fitShadowMap(sceneHeight_);  // else the first frame sizes it
    warmed_ = 0;                                       // the new programs are cold
}

unsigned RenderBackend::withSettings(unsigned effects, bool scaled) const {
    // The lens effect blurs and bends the picture itself: no edge smoothing under it.
    if (settings_.antialiasing && (effects & kPostLens) == 0)
        effects |= kPostAntialias | (settings_.quality == RenderQuality::High ? kPostAntialiasWide : 0u);
    if (scaled) effects |= kPostScaled;
    return effects;
}

namespace {

// What the warm-up draws with, in order: the shadow pass, every mesh program opaque and in both
// blends, the frost, and the sets of screen effects a scene's camera turns on together (the
// vignette, photo filter and frost, with and without the lens; the lens alone; none).
constexpr size_t kWarmShadow = 0, kWarmMeshes = 1, kWarmMeshItems = size_t(kMeshVariants) * 3;
constexpr size_t kWarmFrost = kWarmMeshes + kWarmMeshItems, kWarmPost = kWarmFrost + 1;
// Under the frost a black vignette is drawn into the frost's overlay, so those sets draw
// without it.
constexpr unsigned kWarmPostSets[] = {kPostFrost | kPostPhotoFilter, kPostLens | kPostFrost | kPostPhotoFilter, kPostLens, 0u};
constexpr size_t kWarmItems = kWarmPost + std::size(kWarmPostSets);

// The warm-up's triangle over the first pixel, and its upload into a pass's own buffers.
constexpr Vec3 kWarmCorners[3] = {{-1.0f, -1.0f, 0.5f}, {1.0f, -1.0f, 0.5f}, {-1.0f, 1.0f, 0.5f}};

void uploadWarmTriangle(GLuint vao, GLuint vertexBuffer, GLuint indexBuffer, const void* vertices, GLsizeiptr bytes) {
    const uint32_t indices[3] = {0, 1, 2};
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
}

}  // namespace

bool RenderBackend::warmedUp() const { return warmed_ >= kWarmItems; }

bool RenderBackend::warmUp(double seconds) {
    if (warmed_ >= kWarmItems || sceneFbo_ == 0) return warmed_ < kWarmItems;
    const auto start = std::chrono::steady_clock::now();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    while (warmed_ < kWarmItems) {
        warmItem(warmed_++);
        glFinish();  // the code is built when the draw runs
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) break;
    }
    // The next frame draws over all of it: the targets are cleared, the shadow map too.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    return warmed_ < kWarmItems;
}

void RenderBackend::warmItem(size_t item) {
    // One small triangle over the first pixel, with what the real pass would have bound.
    if (item == kWarmShadow) {
        if (shadowVao_ == 0) return;  // made by the first frame
        uploadWarmTriangle(shadowVao_, shadowVertexBuffer_, shadowIndexBuffer_, kWarmCorners, sizeof kWarmCorners);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, 1, 1);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glDisable(GL_CULL_FACE);
        const GLuint program = shadowProgram();
        glUseProgram(program);
        glUniformMatrix4fv(uniform(program, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    if (item < kWarmFrost) {
        const int variant = int((item - kWarmMeshes) / 3);
        const BlendMode blend = std::array{BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}[(item - kWarmMeshes) % 3];
        BatchVertex v[3] = {};
        for (int i = 0; i < 3; ++i) {
            v[i].position = kWarmCorners[i];
            v[i].normal = Vec3(0.0f, 0.0f, -1.0f);
            v[i].color = Vec4(1.0f);
        }
        uploadWarmTriangle(sceneVao_, sceneVertexBuffer_, sceneIndexBuffer_, v, sizeof v);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDepthMask(blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
        if (blend == BlendMode::Opaque)
            glDisable(GL_BLEND);
        else
            applyBlend(blend);
        const GLuint program = meshProgram(variant);
        glUseProgram(program);
        glUniformMatrix4fv(uniform(program, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
        glUniform1i(uniform(program, "u_pointCount"), 0);
        if (warmTexture_ == nullptr) warmTexture_ = makeSolidTexture(Vec4(1.0f));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, variant % 2 == 1 ? resources_->texture(warmTexture_) : resources_->whiteTexture());
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        glDepthMask(GL_TRUE);
        return;
    }
    // The screen effects draw into the final picture (the frost into a picture of the same kind).
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glViewport(0, 0, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    if (item == kWarmFrost) {
        glUseProgram(frostProgram());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, resources_->texture(frostNoise()));
    } else {
        const bool scaled = sceneWidth_ != targetWidth_ || sceneHeight_ != targetHeight_;
        const unsigned effects = withSettings(kWarmPostSets[item - kWarmPost], scaled);
        // A scaled scene's smoothing is a pass of its own before the stretch.
        if (const unsigned smoothing = smoothingAtSceneSize(effects); smoothing != 0) {
            glUseProgram(postProgram(smoothing));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneColor_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glUseProgram(postProgram(effects & ~smoothing));
        } else {
            glUseProgram(postProgram(effects));
        }
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, frostOverlay_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void RenderBackend::fitShadowMap(int screenHeight) {
    constexpr int kFullHeight = 1080, kStep = 64, kSmallest = 512;
    int side = fullShadowSize_;
    if (screenHeight < kFullHeight)
        side = std::clamp((fullShadowSize_ * screenHeight / kFullHeight + kStep - 1) / kStep * kStep, std::min(kSmallest, side),
                          side);
    if (side == shadowSize_) return;
    shadowSize_ = side;
    allocateShadowMap();
}

void RenderBackend::ensureTargets(int width, int height, int sceneWidth, int sceneHeight) {
    if (width == targetWidth_ && height == targetHeight_ && sceneWidth == sceneWidth_ && sceneHeight == sceneHeight_ &&
        sceneFbo_ != 0)
        return;
    targetWidth_ = width;
    targetHeight_ = height;
    sceneWidth_ = sceneWidth;
    sceneHeight_ = sceneHeight;
    if (sceneFbo_ == 0) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
        glGenFramebuffers(1, &finalFbo_);
        glGenTextures(1, &finalColor_);
        glGenFramebuffers(1, &directFbo_);
    }
    const bool scaled = width != sceneWidth || height != sceneHeight;
    if (scaled && smoothFbo_ == 0) {
        glGenFramebuffers(1, &smoothFbo_);
        glGenTextures(1, &smoothColor_);
    }
    for (auto [tex, w, h] : {std::tuple{sceneColor_, sceneWidth, sceneHeight}, std::tuple{finalColor_, width, height},
                             std::tuple{smoothColor_, scaled ? sceneWidth : 1, scaled ? sceneHeight : 1}}) {
        if (tex == 0) continue;
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, finalColor_, 0);
    if (smoothFbo_ != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
    }
    // The final picture with the scene's depth, for a scene drawn at the screen's size with no
    // pass after it.
    glBindFramebuffer(GL_FRAMEBUFFER, directFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, finalColor_, 0);
    if (width == sceneWidth && height == sceneHeight)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    // The interface draws over the finished picture and needs a depth buffer only for world
    // canvases, which draw without depth testing; the final target has none.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderBackend::collect(const FrameInput& input, const Camera& camera, const Mat4& viewProj) {
    collectLighting(*input.registry);
    const Light* sun = collectLights(*input.registry, camera);
    std::array<Vec4, 6> lightPlanes{};
    if (sunShadows_) {
        fitSunBox(camera, *sun, static_cast<float>(input.width) / std::max(1, input.height));
        lightPlanes = frustumPlanes(lightViewProj_);
    }
    opaqueItems_.clear();
    blendedItems_.clear();
    casterItems_.clear();
    collectMeshes(*input.registry, camera, viewProj, lightPlanes, opaqueItems_, blendedItems_, casterItems_);
    buildShadowBatch(casterItems_);
}

void RenderBackend::collectLighting(const RenderRegistry& registry) {
    lights_ = LightState{};
    for (Component* c : registry.of(RenderKind::Lighting)) {
        if (!shows(*c)) continue;
        const auto& l = static_cast<const SceneLighting&>(*c);
        lights_.ambientSky = l.ambientSky;
        lights_.ambientGround = l.ambientGround;
        lights_.fogColor = l.fogColor;
        lights_.fogDensity = l.fogDensity;
        lights_.shadowDistance = l.shadowDistance;
        lights_.rimColor = l.rimColor;
        break;
    }
}

const Light* RenderBackend::collectLights(const RenderRegistry& registry, const Camera& camera) {
    const Vec3 camPos = camera.object().position();
    const Vec3 camFwd = camera.object().forward();
    // The point lights nearest to what the camera looks at matter most.
    const Vec3 focus = camFwd.z > 0.1f ? camPos + camFwd * (-camPos.z / camFwd.z) : camPos + camFwd * 10.0f;
    const Light* sun = nullptr;
    const Light* fill = nullptr;
    std::vector<std::pair<float, const Light*>> points;
    for (Component* c : registry.of(RenderKind::Light)) {
        if (!shows(*c)) continue;
        const auto& l = static_cast<const Light&>(*c);
        if (l.type == LightType::Directional) {
            if (l.castShadows && sun == nullptr)
                sun = &l;
            else if (!l.castShadows && fill == nullptr)
                fill = &l;
            else if (sun == nullptr)
                sun = &l;
        } else {
            const float d = glm::distance(l.object().position(), focus) - l.range;
            points.emplace_back(d, &l);
        }
    }
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, l] : points) {
        if (lights_.pointCount >= kMaxPointLights) break;
        lights_.pointPosRange[lights_.pointCount] = Vec4(l->object().position(), std::max(0.01f, l->range));
        lights_.pointColor[lights_.pointCount] = l->color * l->intensity;
        ++lights_.pointCount;
    }
    if (sun != nullptr) {
        lights_.sunDirection = -sun->object().forward();
        lights_.sunColor = sun->color * sun->intensity;
        lights_.sunShadow = sun->castShadows ? clamp01(sun->shadowStrength) : 0.0f;
    }
    if (fill != nullptr) {
        lights_.fillDirection = -fill->object().forward();
        lights_.fillColor = fill->color * fill->intensity;
    }
    sunShadows_ = sun != nullptr && sun->castShadows && lights_.sunShadow > 0.0f;
    return sun;
}

// The sun's box: the camera's view out to the shadow distance, seen along the sun.
void RenderBackend::fitSunBox(const Camera& camera, const Light& sun, float aspect) {
    const Vec3 camPos = camera.object().position();
    const Vec3 camFwd = camera.object().forward();
    const float farD = std::min(camera.farClip, lights_.shadowDistance);
    const float tanHalf = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    const Quat r = camera.object().rotation();
    const Vec3 right = r * kVecRight, up = r * kVecUp;
    Vec3 corners[8];
    int k = 0;
    for (float d : {camera.nearClip, farD}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f})
                corners[k++] = camPos + camFwd * d + right * (sx * d * tanHalf * aspect) + up * (sy * d * tanHalf);
        }
    }
    Vec3 centre(0.0f);
    for (const Vec3& c : corners) centre += c * 0.125f;
    const Vec3 dir = sun.object().forward();
    const Vec3 lightUp = std::abs(dir.y) > 0.95f ? kVecForward : kVecUp;
    // Seen along the sun from the world's origin, so a texel of the map is a fixed patch of the
    // world wherever the camera is.
    const Mat4 lightView = glm::lookAtLH(-dir, Vec3(0.0f), lightUp);
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& c : corners) {
        const Vec3 v = Vec3(lightView * Vec4(c, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // A square box whose side grows in whole units and whose place snaps to whole texels: while
    // the camera moves (and mostly while it turns) the texels stay where they were on the world,
    // so the shadows' edges neither crawl nor shimmer.
    const Vec3 mid = Vec3(lightView * Vec4(centre, 1.0f));
    const float side = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y));
    const float texel = side / static_cast<float>(shadowSize_);
    if (texel > 0.0f) {
        const float x = std::floor(mid.x / texel) * texel, y = std::floor(mid.y / texel) * texel;
        lo.x = x - side * 0.5f;
        hi.x = x + side * 0.5f;
        lo.y = y - side * 0.5f;
        hi.y = y + side * 0.5f;
    }
    // Casters up to 60 units towards the sun from the view's middle still shade it.
    lightViewProj_ = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, mid.z - 59.5f, hi.z + 10.0f) * lightView;
}

// The visible meshes (opaque and blended) and the sun's casters, each with the lamps that reach it.
void RenderBackend::collectMeshes(const RenderRegistry& registry, const Camera& camera, const Mat4& viewProj,
                                  const std::array<Vec4, 6>& lightPlanes, std::vector<MeshItem>& opaque,
                                  std::vector<MeshItem>& blended, std::vector<MeshItem>& casters) {
    const auto planes = frustumPlanes(viewProj);
    const Mat4 view = camera.viewMatrix();
    auto consider = [&](const MeshPtr& mesh, const MaterialPtr& materialPtr, const Mat4& model, bool castShadows) {
        if (!mesh || mesh->indices.empty()) return;
        static const Material kDefault;
        const Material* material = materialPtr ? materialPtr.get() : &kDefault;
        const GpuMesh& gpu = resources_->mesh(mesh);
        const Vec3 centre = Vec3(model * Vec4(gpu.centre, 1.0f));
        const float radius = gpu.radius * maxScale(model);
        const GLuint texture = resources_->texture(material->mainTexture);
        const float depth = (view * Vec4(centre, 1.0f)).z;
        // The lamps whose reach touches the mesh; the others add nothing to its pixels. The
        // mesh's box in the world is tested besides its sphere: a wall or a floor is a thin box
        // inside a large sphere, and every lamp in the sphere would cost each of its pixels.
        uint32_t lamps = 0;
        if (material->lit && lights_.pointCount > 0) {
            const glm::mat3 axes(model);
            const Vec3 reach = glm::abs(axes[0]) * gpu.halfExtent.x + glm::abs(axes[1]) * gpu.halfExtent.y +
                               glm::abs(axes[2]) * gpu.halfExtent.z;
            const Vec3 boxLo = centre - reach, boxHi = centre + reach;
            for (int i = 0; i < lights_.pointCount; ++i) {
                const Vec4& l = lights_.pointPosRange[i];
                const Vec3 lamp(l);
                if (glm::distance(lamp, centre) >= l.w + radius) continue;
                const Vec3 nearest = glm::clamp(lamp, boxLo, boxHi);
                if (glm::distance(lamp, nearest) < l.w) lamps |= 1u << i;
            }
        }
        MeshItem item{mesh.get(), &gpu, material, texture, model, depth, lamps};
        if (sphereVisible(planes, centre, radius)) (material->blend == BlendMode::Opaque ? opaque : blended).push_back(item);
        if (sunShadows_ && castShadows && material->castShadows && material->blend == BlendMode::Opaque &&
            sphereVisible(lightPlanes, centre, radius))
            casters.push_back(item);
    };
    for (Component* c : registry.of(RenderKind::Mesh)) {
        if (!shows(*c)) continue;
        const auto& r = static_cast<const MeshRenderer&>(*c);
        consider(r.mesh, r.sharedMaterial, r.object().localToWorld(), r.castShadows);
    }
    for (Component* c : registry.of(RenderKind::SkinnedMesh)) {
        if (!shows(*c)) continue;
        const auto& r = static_cast<const SkinnedMeshRenderer&>(*c);
        consider(r.sharedMesh, r.sharedMaterial, r.partToWorld(), r.castShadows);
    }
}

void RenderBackend::buildSceneBatch(std::vector<MeshItem>& opaque, std::vector<MeshItem>& blended) {
    // Meshes that draw with the same program, texture and uniforms share one call.
    auto key = [](const MeshItem& m) {
        return std::make_tuple(m.material->lit, m.texture, m.mesh->flatShaded, m.material->twoSided, m.material->decal,
                               m.material->emission, m.material->rim, m.lamps);
    };
    // Near to far inside each run, and runs by their nearest mesh, so that the depth test
    // rejects hidden surfaces before they are shaded: the figures before the walls and the floor
    // behind them.
    std::sort(opaque.begin(), opaque.end(), [&](const MeshItem& a, const MeshItem& b) {
        const auto ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a.depth < b.depth;
    });
    std::stable_sort(blended.begin(), blended.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });

    sceneVertices_.clear();
    sceneIndices_.clear();
    opaqueDraws_.clear();
    blendedDraws_.clear();
    const bool sunOff = lights_.sunColor == Vec3(0.0f);
    // A flat-shaded one-sided face turned from the sun gets nothing from it: such faces of a run
    // follow it as a run of their own, drawn without the sun's term and shadow lookup. From the
    // camera's side of the room that is most of what is seen.
    auto finishRun = [&](std::vector<MeshDraw>& draws) {
        if (awayFromSun_.empty()) return;
        MeshDraw away = draws.back();
        away.first = sceneIndices_.size();
        away.count = awayFromSun_.size();
        away.meshes = 0;
        away.sunless = true;
        sceneIndices_.insert(sceneIndices_.end(), awayFromSun_.begin(), awayFromSun_.end());
        awayFromSun_.clear();
        draws.push_back(away);
    };
    auto build = [&](const std::vector<MeshItem>& items, std::vector<MeshDraw>& draws, bool cullFromEye, auto sameDraw) {
        for (size_t i = 0; i < items.size(); ++i) {
            const MeshItem& m = items[i];
            if (i == 0 || !sameDraw(items[i - 1], m)) {
                if (i > 0) finishRun(draws);
                draws.push_back(MeshDraw{sceneIndices_.size(), 0, 0, m.material, m.texture, m.mesh->flatShaded, sunOff, m.lamps,
                                         m.depth, m.material->rim});
            }
            const Material& mat = *m.material;
            BatchPart part{m.source, m.mesh, m.model, mat.color,
                           Vec4(mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x, mat.textureOffset.y)};
            const bool split = cullFromEye && mat.lit && !mat.twoSided && m.mesh->flatShaded && !sunOff;
            draws.back().count += appendWorldTriangles(part, cullFromEye && !mat.twoSided, cameraPosition_, sceneVertices_,
                                                       sceneIndices_, lights_.sunDirection, split ? &awayFromSun_ : nullptr);
            ++draws.back().meshes;
        }
        if (!items.empty()) finishRun(draws);
    };
    build(opaque, opaqueDraws_, true, [&](const MeshItem& a, const MeshItem& b) { return key(a) == key(b); });
    std::stable_sort(opaqueDraws_.begin(), opaqueDraws_.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    // Blended meshes are seen from both sides and keep their order, far to near.
    build(blended, blendedDraws_, false,
          [&](const MeshItem& a, const MeshItem& b) { return key(a) == key(b) && a.material->blend == b.material->blend; });
}

void RenderBackend::uploadSceneBatch() {
    glBindBuffer(GL_ARRAY_BUFFER, sceneVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sceneVertices_.size() * sizeof(BatchVertex)),
                 sceneVertices_.empty() ? nullptr : sceneVertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(sceneVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sceneIndices_.size() * sizeof(uint32_t)),
                 sceneIndices_.empty() ? nullptr : sceneIndices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// The casters moved into world space on the CPU, in one draw: the software rasteriser
// pays a fixed price per drawn instance, far more than these few vertices cost to transform.
void RenderBackend::buildShadowBatch(const std::vector<MeshItem>& casters) {
    shadowVertices_.clear();
    shadowIndices_.clear();
    for (const MeshItem& item : casters)
        appendShadowCaster(*item.mesh, item.model, !item.material->twoSided, lights_.sunDirection, shadowVertices_,
                           shadowIndices_);
    if (shadowVao_ == 0) {
        glGenVertexArrays(1, &shadowVao_);
        glGenBuffers(1, &shadowVertexBuffer_);
        glGenBuffers(1, &shadowIndexBuffer_);
        glBindVertexArray(shadowVao_);
        glBindBuffer(GL_ARRAY_BUFFER, shadowVertexBuffer_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndexBuffer_);
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, shadowVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices_.size() * sizeof(Vec3)),
                 shadowVertices_.empty() ? nullptr : shadowVertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(shadowVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowIndices_.size() * sizeof(uint32_t)),
                 shadowIndices_.empty() ? nullptr : shadowIndices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

void RenderBackend::drawShadowPass(FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    const GLuint program = shadowProgram();
    glUseProgram(program);
    glUniformMatrix4fv(uniform(program, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glBindVertexArray(shadowVao_);
    // Faces turned from the sun are already gone.
    glDisable(GL_CULL_FACE);
    if (!shadowIndices_.empty()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowIndices_.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.shadowTriangles = static_cast<int>(shadowIndices_.size() / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    stats.shadowPass = true;
}

void RenderBackend::setMeshUniforms(GLuint program, bool shadowed) {
    glUseProgram(program);
    glUniformMatrix4fv(uniform(program, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(views_[kCameraView]));
    const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    glUniformMatrix4fv(uniform(program, "u_shadowFromWorld"), 1, GL_FALSE, glm::value_ptr(toTexture * lightViewProj_));
    glUniform3fv(uniform(program, "u_ambientSky"), 1, glm::value_ptr(lights_.ambientSky));
    glUniform3fv(uniform(program, "u_ambientGround"), 1, glm::value_ptr(lights_.ambientGround));
    glUniform3fv(uniform(program, "u_sunDirection"), 1, glm::value_ptr(lights_.sunDirection));
    glUniform3fv(uniform(program, "u_sunColor"), 1, glm::value_ptr(lights_.sunColor));
    glUniform1f(uniform(program, "u_sunShadow"), shadowed ? lights_.sunShadow : 0.0f);
    glUniform3fv(uniform(program, "u_fillDirection"), 1, glm::value_ptr(lights_.fillDirection));
    glUniform3fv(uniform(program, "u_fillColor"), 1, glm::value_ptr(lights_.fillColor));
    glUniform3fv(uniform(program, "u_cameraPos"), 1, glm::value_ptr(cameraPosition_));
    glUniform3fv(uniform(program, "u_fogColor"), 1, glm::value_ptr(lights_.fogColor));
    glUniform1f(uniform(program, "u_fogDensity"), lights_.fogDensity);
    glUniform3fv(uniform(program, "u_rimColor"), 1, glm::value_ptr(lights_.rimColor));
    glUniform3fv(uniform(program, "u_viewDir"), 1, glm::value_ptr(cameraForward_));
    glUniform1f(uniform(program, "u_shadowTexel"), 1.0f / static_cast<float>(shadowSize_));
}

void RenderBackend::drawMeshes(const std::vector<MeshDraw>& draws, bool blended, FrameStats& stats) {
    if (draws.empty()) return;
    struct Locations {
        GLint emission, pull, pointCount, pointPos, pointColor, rim;
    };
    Locations locations[kMeshVariants];
    for (int i = 0; i < kMeshVariants; ++i) {
        const GLuint p = meshProgram(i);
        locations[i] = {uniform(p, "u_emission"),         uniform(p, "u_depthPull"),  uniform(p, "u_pointCount"),
                        uniform(p, "u_pointPosInvRange"), uniform(p, "u_pointColor"), uniform(p, "u_rim")};
    }
    GLuint current = 0;
    size_t sinceFlush = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(sceneVao_);
    for (const MeshDraw& d : draws) {
        if (d.count == 0) continue;
        const Material& m = *d.material;
        const int variant = meshVariant(m.lit, d.texture != resources_->whiteTexture(), d.flatNormals, d.sunless);
        const GLuint program = meshPrograms_[variant].id;
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        const Locations& loc = locations[variant];
        glUniform1f(loc.emission, m.emission);
        glUniform1f(loc.pull, m.decal ? 0.0004f : 0.0f);
        glUniform1f(loc.rim, d.rim);
        if (m.lit) {
            // Only the lamps that reach this run's meshes, so its pixels loop over no others.
            Vec4 positions[kMaxPointLights];
            Vec3 colors[kMaxPointLights];
            int count = 0;
            for (int i = 0; i < lights_.pointCount; ++i) {
                if ((d.lamps & (1u << i)) == 0) continue;
                const Vec4& l = lights_.pointPosRange[i];
                positions[count] = Vec4(Vec3(l), 1.0f / l.w);
                colors[count] = lights_.pointColor[i];
                ++count;
            }
            glUniform1i(loc.pointCount, count);
            if (count > 0) {
                glUniform4fv(loc.pointPos, count, glm::value_ptr(positions[0]));
                glUniform3fv(loc.pointColor, count, glm::value_ptr(colors[0]));
            }
        }
        // One-sided faces turned away were left out of the batch already.
        glDisable(GL_CULL_FACE);
        if (blended) applyBlend(m.blend);
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(d.first * sizeof(uint32_t)));
        // The software rasteriser starts shading only when its scene is handed over: doing that
        // every few thousand triangles lets its threads shade what is set up while this thread
        // sets up the rest.
        sinceFlush += d.count / 3;
        if (sinceFlush >= kTrianglesPerFlush) {
            glFlush();
            sinceFlush = 0;
        }
        ++stats.drawCalls;
        stats.instances += static_cast<int>(d.meshes);
        stats.triangles += static_cast<int>(d.count / 3);
    }
    glBindVertexArray(0);
}

namespace {

// Something blended in the world, at its depth in the view.
struct BlendedChunk {
    float depth;
    const Component* component;
    RenderKind kind;
};

// Everything blended in the world, far to near.
std::vector<BlendedChunk> blendedFarToNear(const RenderRegistry& registry, const Mat4& view) {
    std::vector<BlendedChunk> chunks;
    auto depthOf = [&](const Vec3& p) { return (view * Vec4(p, 1.0f)).z; };
    for (RenderKind kind : {RenderKind::Sprite, RenderKind::Line, RenderKind::Particles, RenderKind::Rain}) {
        for (Component* c : registry.of(kind)) {
            if (!shows(*c)) continue;
            float depth = depthOf(c->object().position());
            if (kind == RenderKind::Line) {
                const auto& l = static_cast<const LineRenderer&>(*c);
                if (l.positions.size() < 2) continue;
                Vec3 mid = (l.positions.front() + l.positions.back()) * 0.5f;
                if (!l.useWorldSpace) mid = l.object().transformPoint(mid);
                depth = depthOf(mid);
            }
            if (kind == RenderKind::Particles && static_cast<const ParticleSystem&>(*c).particleCount() == 0) continue;
            chunks.push_back({depth, c, kind});
        }
    }
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const BlendedChunk& a, const BlendedChunk& b) { return a.depth > b.depth; });
    return chunks;
}

// Where the camera stands and which way its picture's right and up point: quads face it.
struct CameraFacing {
    Quat rotation;
    Vec3 position;
    Vec3 right;
    Vec3 up;
};

// A band from a to b turned towards the camera, widthA wide at a and widthB at b.
void addStrip(QuadBatch& batch, const CameraFacing& cam, const Vec3& a, const Vec3& b, float widthA, float widthB, float u0,
              float u1, const Vec4& color) {
    const Vec3 along = b - a;
    const Vec3 toCam = normalizedOrZero(cam.position - (a + b) * 0.5f);
    Vec3 side = glm::cross(along, toCam);
    side = glm::length(side) > 1e-8f ? glm::normalize(side) : cam.right;
    batch.add(a - side * (widthA * 0.5f), b - side * (widthB * 0.5f), b + side * (widthB * 0.5f), a + side * (widthA * 0.5f),
              {u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}, {u0, 0.0f}, color);
}

void addSpriteQuad(QuadBatch& batch, GpuResources& resources, const SpriteRenderer& s) {
    batch.setState(resources.texture(s.sprite), s.blend == BlendMode::Opaque ? BlendMode::Alpha : s.blend, kCameraView, true);
    const Mat4& m = s.object().localToWorld();
    const Vec2 lo = -s.pivot * s.size, hi = lo + s.size;
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    const float u0 = s.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = s.flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    batch.add(at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y), at(lo.x, lo.y), {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, s.color);
}

void addLineQuads(QuadBatch& batch, GpuResources& resources, const CameraFacing& cam, const LineRenderer& l) {
    const Material* mat = l.material.get();
    const BlendMode blend = mat != nullptr && mat->blend != BlendMode::Opaque ? mat->blend : BlendMode::Alpha;
    batch.setState(mat != nullptr ? resources.texture(mat->mainTexture) : resources.whiteTexture(), blend, kCameraView, true);
    const Vec4 color = l.color * (mat != nullptr ? mat->color : Vec4(1.0f));
    const size_t n = l.positions.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 a = l.positions[i], b = l.positions[i + 1];
        if (!l.useWorldSpace) {
            a = l.object().transformPoint(a);
            b = l.object().transformPoint(b);
        }
        const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        addStrip(batch, cam, a, b, lerp(l.startWidth, l.endWidth, t0), lerp(l.startWidth, l.endWidth, t1), t0, t1, color);
    }
}

void addParticleQuads(QuadBatch& batch, GpuResources& resources, GLuint particleTex, const CameraFacing& cam,
                      const ParticleSystem& p) {
    const GLuint tex = p.texture ? resources.texture(p.texture) : particleTex;
    batch.setState(tex, p.blend == BlendMode::Opaque ? BlendMode::Alpha : p.blend, kCameraView, true);
    const bool local = p.space == ParticleSpace::Local;
    const Mat4& m = p.object().localToWorld();
    const bool turned = p.aspect != 1.0f || p.startRotation.min != 0.0f || p.startRotation.max != 0.0f ||
                        p.startSpin.min != 0.0f || p.startSpin.max != 0.0f;
    const float fadeFrom = 1.0f - p.fadeOutFraction;
    for (const Particle& q : p.particles()) {
        const float t = clamp01(q.age / q.lifetime);
        const float size = q.size * lerp(p.sizeOverLifetimeStart, p.sizeOverLifetimeEnd, t) * 0.5f;
        Vec4 color = q.color * glm::mix(p.colorOverLifetimeStart, p.colorOverLifetimeEnd, t);
        if (p.fadeOutFraction > 0.0f && t > fadeFrom) color.a *= clamp01((1.0f - t) / p.fadeOutFraction);
        if (p.glint > 0.0f && q.spin != 0.0f) {
            // Sharp peaks twice a turn, as a turning case faces the light; none once it lies still.
            float c = std::cos(q.angle * 2.0f + q.size * 97.0f);
            c *= c;
            c *= c;
            c *= c;
            const float gain = 1.0f + p.glint * c * c;
            color = Vec4(Vec3(color) * gain, color.a);
        }
        Vec3 pos = local ? Vec3(m * Vec4(q.position, 1.0f)) : q.position;
        if (p.cameraOffset != 0.0f) pos += normalizedOrZero(cam.position - pos) * p.cameraOffset;
        Vec3 right = cam.right, up = cam.up;
        if (turned) {
            const float c = std::cos(q.angle), s = std::sin(q.angle);
            right = (cam.right * c + cam.up * s) * p.aspect;
            up = cam.up * c - cam.right * s;
        }
        if (p.stretch > 0.0f) {
            const Vec3 vel = local ? Vec3(m * Vec4(q.velocity, 0.0f)) : q.velocity;
            const Vec3 tail = pos - vel * p.stretch;
            addStrip(batch, cam, tail - normalizedOrZero(vel) * size, pos + normalizedOrZero(vel) * size, size * 2.0f,
                     size * 2.0f, 0.0f, 1.0f, color);
        } else {
            batch.add(pos + (-right + up) * size, pos + (right + up) * size, pos + (right - up) * size,
                      pos + (-right - up) * size, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, color);
        }
    }
}

void addRainQuads(QuadBatch& batch, GpuResources& resources, GLuint white, const CameraFacing& cam, const RainVolume& r,
                  float time) {
    batch.setState(r.texture ? resources.texture(r.texture) : white, BlendMode::Alpha, kCameraView, true);
    const Vec3 dir = r.fallDirection();
    const Vec3 side = normalizedOrZero(glm::cross(dir, cam.rotation * kVecForward)) * (r.streakWidth * 0.5f);
    for (int i = 0; i < r.dropCount; ++i) {
        const Vec3 head = r.dropPosition(i, time);
        const Vec3 tail = head - dir * r.streakLength;
        const float shade = r.variation > 0.0f ? r.dropShade(i) : 1.0f;
        const Vec3 s = side * shade;
        // The texture runs from the tail (v 1) to the head (v 0).
        batch.add(tail - s, head - s, head + s, tail + s, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f},
                  Vec4(Vec3(r.color) * shade, r.color.a * shade));
    }
}

// The interface, after the screen effects: world canvases, then screen canvases, each group by
// sort order. While the focus lens bends the scene, a world canvas's corners go through the
// camera's (bent) screen points, so a pop-up stays on what it was placed over.
void addInterfaceQuads(QuadBatch& batch, GpuResources& resources, const UiDrawList& ui, const Camera* camera,
                       const Vec2& windowSize) {
    const auto* lens = camera != nullptr ? camera->object().getComponent<LensDistortionBlur>() : nullptr;
    const bool bent = lens != nullptr && lens->enabled();
    std::vector<const UiCanvasBatch*> canvases;
    for (const UiCanvasBatch& b : ui.batches()) {
        if (b.space == CanvasSpace::World && camera == nullptr) continue;
        canvases.push_back(&b);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvasBatch* a, const UiCanvasBatch* b) {
        if (a->space != b->space) return a->space == CanvasSpace::World;
        return a->sortOrder < b->sortOrder;
    });
    for (const UiCanvasBatch* canvas : canvases) {
        const bool onScreen = canvas->space == CanvasSpace::Screen || bent;
        const int viewIndex = onScreen ? kScreenView : kCameraView;
        for (const UiQuad& q : canvas->quads) {
            Vec3 c[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
            bool behind = false;
            if (canvas->space == CanvasSpace::World && bent) {
                for (Vec3& p : c) {
                    p = camera->worldToScreenPoint(p, windowSize);
                    behind = behind || p.z <= 0.0f;
                }
            }
            if (behind) continue;
            if (onScreen) {
                for (Vec3& p : c) p.z = 0.0f;
            }
            batch.setState(resources.texture(q.image), BlendMode::Alpha, viewIndex, false);
            batch.add(c, q.uvMin, q.uvMax, q.color);
        }
    }
}

}  // namespace

void RenderBackend::buildQuads(const FrameInput& input, const Camera* camera, const Mat4& view) {
    QuadBatch& batch = *quads_;
    batch.clear();
    if (camera != nullptr) {
        const Quat camRot = camera->object().rotation();
        const CameraFacing cam{camRot, camera->object().position(), camRot * kVecRight, camRot * kVecUp};
        const GLuint particleTex = resources_->texture(particleTexture_);
        const GLuint white = resources_->whiteTexture();

        for (const BlendedChunk& chunk : blendedFarToNear(*input.registry, view)) {
            switch (chunk.kind) {
                case RenderKind::Sprite:
                    addSpriteQuad(batch, *resources_, static_cast<const SpriteRenderer&>(*chunk.component));
                    break;
                case RenderKind::Line:
                    addLineQuads(batch, *resources_, cam, static_cast<const LineRenderer&>(*chunk.component));
                    break;
                case RenderKind::Particles:
                    addParticleQuads(batch, *resources_, particleTex, cam, static_cast<const ParticleSystem&>(*chunk.component));
                    break;
                case RenderKind::Rain:
                    addRainQuads(batch, *resources_, white, cam, static_cast<const RainVolume&>(*chunk.component), input.time);
                    break;
                default: break;
            }
        }
        if (input.debugLines != nullptr && !input.debugLines->empty()) {
            batch.setState(white, BlendMode::Alpha, kCameraView, false);
            for (const DebugLineDraw& d : *input.debugLines) {
                const float w = 0.004f * std::max(1.0f, glm::distance(cam.position, d.from));
                addStrip(batch, cam, d.from, d.to, w, w, 0.0f, 1.0f, d.color);
            }
        }
    }

    uiFirstDraw_ = batch.drawCount();
    if (input.ui != nullptr) {
        // The screen view's size, as the frame set it up.
        const Vec2 windowSize(static_cast<float>(input.windowWidth > 0 ? input.windowWidth : std::max(1, input.width)),
                              static_cast<float>(input.windowHeight > 0 ? input.windowHeight : std::max(1, input.height)));
        addInterfaceQuads(batch, *resources_, *input.ui, camera, windowSize);
    }
    batch.upload();
}

bool RenderBackend::drawFrostOverlay(const Vec4& frost, const Vec2& vignette, int width, int height) {
    if (frostOverlay_ != 0 && frostDrawn_ == frost && vignetteDrawn_ == vignette && frostWidth_ == width &&
        frostHeight_ == height)
        return false;
    if (frostOverlay_ == 0) {
        glGenTextures(1, &frostOverlay_);
        glGenFramebuffers(1, &frostFbo_);
    }
    if (frostWidth_ != width || frostHeight_ != height) {
        glBindTexture(GL_TEXTURE_2D, frostOverlay_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, frostFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frostOverlay_, 0);
    }
    frostDrawn_ = frost;
    vignetteDrawn_ = vignette;
    frostWidth_ = width;
    frostHeight_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, frostFbo_);
    glViewport(0, 0, width, height);
    const GLuint program = frostProgram();
    glUseProgram(program);
    glUniform1f(uniform(program, "u_aspect"), static_cast<float>(width) / std::max(1, height));
    glUniform4fv(uniform(program, "u_frost"), 1, glm::value_ptr(frost));
    glUniform2fv(uniform(program, "u_vignette"), 1, glm::value_ptr(vignette));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resources_->texture(frostNoise()));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    return true;
}

RenderBackend::PostSetup RenderBackend::postSetup(const Camera* camera, int width, int height, bool evenOff) const {
    const bool scaled = sceneWidth_ != width || sceneHeight_ != height;
    PostSetup post;
    Vec4& vignette = post.vignette;
    Vec4& photo = post.photo;
    Vec4& frost = post.frost;
    Vec3& vignetteColor = post.vignetteColor;
    Vec2& lens = post.lens;
    unsigned& effects = post.effects;
    if (camera != nullptr) {
        const Object& o = camera->object();
        if (const auto* v = o.getComponent<Vignette>(); v != nullptr && (evenOff || v->enabled())) {
            vignette = Vec4(clamp01(v->intensity), clampf(v->smoothness, 0.01f, 1.0f), 1.0f, 0.0f);
            vignetteColor = v->color;
            effects |= kPostVignette;
        }
        if (const auto* p = o.getComponent<PhotoFilter>(); p != nullptr && (evenOff || p->enabled())) {
            photo = Vec4(p->color, clamp01(p->density));
            effects |= kPostPhotoFilter;
        }
        if (const auto* f = o.getComponent<Frost>(); f != nullptr && (evenOff || f->enabled())) {
            frost = Vec4(f->color, clamp01(f->amount));
            effects |= kPostFrost;
        }
        if (const auto* l = o.getComponent<LensDistortionBlur>(); l != nullptr && (evenOff || l->enabled())) {
            lens = Vec2(l->distortion, clamp01(l->blur));
            effects |= kPostLens;
        }
    }
    effects = withSettings(effects, scaled);
    // A black vignette only scales the picture, and the photo filter between the frost and the
    // vignette keeps a scale as it is: so under the frost the vignette joins the frost's overlay,
    // worked out once, instead of being worked out for every pixel of every frame.
    if ((effects & kPostFrost) && (effects & kPostVignette) && vignetteColor == Vec3(0.0f)) {
        post.foldedVignette = Vec2(vignette.x, vignette.y);
        effects &= ~kPostVignette;
    }
    return post;
}

void RenderBackend::prepareScreenEffects(const Camera& camera, int width, int height) {
    const PostSetup post = postSetup(&camera, width, height, true);
    if ((post.effects & kPostFrost) == 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    drawFrostOverlay(post.frost, post.foldedVignette, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(0);
}

void RenderBackend::drawPost(const PostSetup& post, int width, int height, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const unsigned effects = post.effects;
    if ((effects & kPostFrost) && drawFrostOverlay(post.frost, post.foldedVignette, width, height)) ++stats.drawCalls;
    // A scaled scene is smoothed at its own size first, then stretched from that picture.
    const unsigned smoothing = smoothingAtSceneSize(effects);
    if (smoothing != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
        glViewport(0, 0, sceneWidth_, sceneHeight_);
        const GLuint program = postProgram(smoothing);
        glUseProgram(program);
        glUniform2f(uniform(program, "u_sceneTexel"), 1.0f / static_cast<float>(sceneWidth_),
                    1.0f / static_cast<float>(sceneHeight_));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
    const unsigned stretch = smoothing != 0 ? effects & ~smoothing : effects;
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glViewport(0, 0, width, height);
    const Vec4 &vignette = post.vignette, &photo = post.photo;
    const Vec3& vignetteColor = post.vignetteColor;
    const Vec2& lens = post.lens;
    const GLuint program = postProgram(stretch);
    glUseProgram(program);
    glUniform1f(uniform(program, "u_aspect"), static_cast<float>(width) / std::max(1, height));
    glUniform4fv(uniform(program, "u_vignette"), 1, glm::value_ptr(vignette));
    glUniform3fv(uniform(program, "u_vignetteColor"), 1, glm::value_ptr(vignetteColor));
    glUniform4fv(uniform(program, "u_photoFilter"), 1, glm::value_ptr(photo));
    glUniform2fv(uniform(program, "u_lens"), 1, glm::value_ptr(lens));
    glUniform2f(uniform(program, "u_sceneTexel"), 1.0f / static_cast<float>(sceneWidth_),
                1.0f / static_cast<float>(sceneHeight_));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, frostOverlay_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smoothing != 0 ? smoothColor_ : sceneColor_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

unsigned RenderBackend::smoothingAtSceneSize(unsigned effects) {
    if ((effects & kPostScaled) == 0 || (effects & kPostAntialias) == 0) return 0;
    return effects & (kPostAntialias | kPostAntialiasWide);
}

FrameStats RenderBackend::drawFrame(const FrameInput& input) {
    FrameStats stats;
    const int width = std::max(1, input.width), height = std::max(1, input.height);
    const float scale = std::clamp(settings_.resolutionScale, 0.5f, 1.0f);
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    ensureTargets(width, height, sceneWidth, sceneHeight);
    fitShadowMap(sceneHeight);
    // Before the frame fills its buffers and targets, which it then draws over.
    if (input.warmUpSeconds > 0.0) warmUp(input.warmUpSeconds);

    const Camera* camera = nullptr;
    for (Component* c : input.registry->of(RenderKind::Camera)) {
        const auto* cam = static_cast<const Camera*>(c);
        if (shows(*cam) && cam->isMain) {
            camera = cam;
            break;
        }
    }
    views_.assign(2, Mat4(1.0f));
    Mat4 view(1.0f);
    const float winW = static_cast<float>(input.windowWidth > 0 ? input.windowWidth : width);
    const float winH = static_cast<float>(input.windowHeight > 0 ? input.windowHeight : height);
    views_[kScreenView] = glm::ortho(0.0f, winW, winH, 0.0f, -1.0f, 1.0f);
    if (camera != nullptr) {
        view = camera->viewMatrix();
        views_[kCameraView] = camera->projectionMatrix(static_cast<float>(width) / height) * view;
        cameraPosition_ = camera->object().position();
        cameraForward_ = camera->object().forward();
        collect(input, *camera, views_[kCameraView]);
        if (sunShadows_ && !shadowIndices_.empty()) {
            // The software rasteriser sets up the shadow pass's triangles on this thread; a
            // second one moves the scene's meshes into world space meanwhile (a few hundred
            // meshes pay for starting it many times over), and the shadow map is shaded while
            // the batch goes to the GL.
            const bool aside = opaqueItems_.size() + blendedItems_.size() >= kMeshesForBatchThread;
            std::future<void> batch;
            if (aside) batch = std::async(std::launch::async, [this] { buildSceneBatch(opaqueItems_, blendedItems_); });
            drawShadowPass(stats);
            glFlush();
            if (aside)
                batch.get();
            else
                buildSceneBatch(opaqueItems_, blendedItems_);
        } else {
            buildSceneBatch(opaqueItems_, blendedItems_);
        }
        uploadSceneBatch();
    } else {
        sceneVertices_.clear();
        sceneIndices_.clear();
        opaqueDraws_.clear();
        blendedDraws_.clear();
        shadowIndices_.clear();
        sunShadows_ = false;
    }
    // With meshes to draw, the quads are built while the opaque scene is shaded; without, the
    // frame needs to know whether anything but its background is drawn before it starts.
    const bool meshes = !opaqueDraws_.empty() || !blendedDraws_.empty();
    if (!meshes) buildQuads(input, camera, view);

    // The scene; straight into the final picture when no screen effect, edge smoothing or
    // stretching needs a pass over it (a pass that would only copy it). A scene that draws
    // nothing but its background (the menu's, under its interface) is one flat colour, which
    // the edge smoothing and the stretch leave as it is: that pass is left out too.
    const PostSetup post = postSetup(camera, width, height);
    const bool flat = !meshes && uiFirstDraw_ == 0;
    const bool direct = post.effects == 0 || (flat && (post.effects & ~kPostKeepsFlat) == 0);
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? directFbo_ : sceneFbo_);

    glViewport(0, 0, sceneWidth, sceneHeight);
    const Vec4 bg = camera != nullptr ? camera->backgroundColor : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawn into the picture, its alpha stays the clear's 1, as the screen pass would write it.
    if (direct) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    if (camera != nullptr) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // left-handed world: fronts wind clockwise on screen
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        if (!opaqueDraws_.empty() || !blendedDraws_.empty()) {
            for (int i = 0; i < kMeshVariants; ++i) setMeshUniforms(meshProgram(i), i >= 2 && stats.shadowPass);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth_);
        drawMeshes(opaqueDraws_, false, stats);
        if (meshes) {
            glFlush();  // the last opaque runs are shaded while the quads are built
            buildQuads(input, camera, view);
        }
        glDepthMask(GL_FALSE);
        drawMeshes(blendedDraws_, true, stats);
        glDisable(GL_CULL_FACE);
        glUseProgram(quadProgram_);
        stats.drawCalls += quads_->drawRange(0, uiFirstDraw_, views_, uniform(quadProgram_, "u_viewProj"));
        glDepthMask(GL_TRUE);
    }
    if (direct)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    else
        drawPost(post, width, height, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);

    // The interface over the finished picture.
    glUseProgram(quadProgram_);
    stats.drawCalls += quads_->drawRange(uiFirstDraw_, quads_->drawCount(), views_, uniform(quadProgram_, "u_viewProj"));
    stats.quads = static_cast<int>(quads_->quadCount());
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Often enough that pictures shown for a few frames (the splash) do not pile up on the GPU.
    if (++frames_ % 10 == 0) resources_->collectGarbage();
    const GLenum error = glGetError();
    stats.glError = error;
    while (glGetError() != GL_NO_ERROR) {}
    return stats;
}

void RenderBackend::present(int width, int height) {
    // Pixel for pixel with the screen pass's plain copy: the software rasteriser builds far more
    // code for its first blit into the window (about half of the first frame's work).
    const GLuint copy = width == targetWidth_ && height == targetHeight_ ? postProgram(0) : 0;
    if (copy != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(copy);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, finalColor_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glUseProgram(0);
        glEnable(GL_DEPTH_TEST);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ImageData RenderBackend::readFrame() const {
    ImageData image;
    if (finalFbo_ == 0 || targetWidth_ <= 0) return image;
    image.width = targetWidth_;
    image.height = targetHeight_;
    image.rgba.resize(static_cast<size_t>(targetWidth_) * targetHeight_ * 4);
    std::vector<uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t stride = static_cast<size_t>(targetWidth_) * 4;
    for (int y = 0; y < targetHeight_; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(targetHeight_ - 1 - y) * stride],
                    stride);
    return image;
}

}  // namespace platform
