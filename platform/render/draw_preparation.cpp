// Readying a scene built in the background for drawing: its meshes and pictures go to the GPU,
// and the frost of its main camera is drawn into the screen pass's overlay, while the loading
// screen still shows, instead of all at once in the new scene's first frame.
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace platform {
namespace {

void upload(GpuResources& gpu, const MeshPtr& mesh, const MaterialPtr& material) {
    if (mesh && !mesh->indices.empty()) gpu.mesh(mesh);
    if (material) gpu.texture(material->mainTexture);
}

// Sends what the scene holds to the GPU (what was sent already is passed over) and gives its
// main camera.
const Camera* uploadScene(GpuResources& gpu, Scene& scene) {
    const Camera* main = nullptr;
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (const auto* m = dynamic_cast<const MeshRenderer*>(component.get())) {
                upload(gpu, m->mesh, m->sharedMaterial);
            } else if (const auto* s = dynamic_cast<const SkinnedMeshRenderer*>(component.get())) {
                upload(gpu, s->sharedMesh, s->sharedMaterial);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                gpu.texture(sprite->sprite);
            } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
                gpu.texture(particles->texture);
            } else if (const auto* camera = dynamic_cast<const Camera*>(component.get())) {
                if (main == nullptr && camera->isMain && camera->enabled() && object->activeInHierarchy() &&
                    !object->isTemplate())
                    main = camera;
            }
        }
    }
    return main;
}

}  // namespace

void Renderer::sceneStepBuilt(Scene& scene) {
    if (GpuResources* gpu = backend_ != nullptr ? backend_->resources() : nullptr) uploadScene(*gpu, scene);
}

void Renderer::sceneStaged(Scene& scene) {
    GpuResources* gpu = backend_ != nullptr ? backend_->resources() : nullptr;
    if (gpu == nullptr) return;
    const Camera* main = uploadScene(*gpu, scene);
    if (main != nullptr && !window_->minimised())
        backend_->prepareScreenEffects(*main, window_->drawableWidth(), window_->drawableHeight());
}

}  // namespace platform
