/*
 * Registers both mesh renderers for drawing and gives each a private material when one is first
 * asked for. Until then the material pointer stays shared, so reading sharedMaterial never costs a
 * copy.
 */
#include "platform/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/render/render_registry.h"

namespace platform {
namespace {

Material& ownCopy(MaterialPtr& material, bool& owns) {
    if (!material) {
        material = std::make_shared<Material>();
    } else if (!owns) {
        // Cloned once only: the owns flag makes later calls return the same copy, keeping earlier
        // edits.
        material = material->clone();
    }
    owns = true;
    return *material;
}

}  // namespace

void MeshRenderer::onCreate() {
    // A template copy starts out sharing the template's material, even a private one.
    ownsMaterial_ = false;
    registerDrawable(*this, RenderKind::Mesh);
}

Material& MeshRenderer::material() { return ownCopy(sharedMaterial, ownsMaterial_); }

void SkinnedMeshRenderer::onCreate() {
    ownsMaterial_ = false;
    registerDrawable(*this, RenderKind::SkinnedMesh);
}

Material& SkinnedMeshRenderer::material() { return ownCopy(sharedMaterial, ownsMaterial_); }

Mat4 SkinnedMeshRenderer::partToWorld() const {
    const Object* carrier = bone ? bone.get() : &object();
    // Scales first, then turns, then moves, so offset is measured in the carrier's axes, untouched
    // by offsetScale.
    Mat4 local = glm::translate(Mat4(1.0f), offset) * glm::mat4_cast(offsetRotation) * glm::scale(Mat4(1.0f), offsetScale);
    return carrier->localToWorld() * local;
}

}  // namespace platform
