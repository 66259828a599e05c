/*
 * Caches what the renderer derives from shared meshes and pictures, with mesh shapes keyed by mesh
 * id and GL textures by picture address. mesh() and texture() fill an entry on first use and
 * refresh it when it is stale, while collectGarbage drops dead ones. Entries hold weak pointers,
 * so the cache does not keep a mesh or picture alive. The GL context must be current from
 * construction through destruction.
 */
#include "platform/render/gpu_resources.h"

#include <algorithm>
#include <vector>

#include "platform/render/world_batch.h"

namespace platform {
GpuResources::GpuResources() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
    for (auto& [key, gpu] : textures_) glDeleteTextures(1, &gpu.id);
    glDeleteTextures(1, &white_);
}

const GpuMesh& GpuResources::mesh(const MeshPtr& mesh) {
    // A new entry has an empty source, which counts as expired, so it is built whatever the mesh's
    // version is.
    GpuMesh& gpu = meshes_[mesh->id];
    if (gpu.version != mesh->version || gpu.source.expired()) {
        prepareMeshShape(*mesh, gpu);
        gpu.source = mesh;
    }
    // The reference outlives later insertions into the map, but not the entry's removal by
    // collectGarbage.
    return gpu;
}

GLuint GpuResources::texture(const std::shared_ptr<const ImageData>& image) {
    // A missing, empty or short picture draws as plain white; a 4 x 4 one needs 64 bytes, or
    // glTexImage2D would read past its end.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width) * image->height * 4)
        return white_;
    GpuTexture& gpu = textures_[image.get()];
    // The same address may come back for a new picture once the old one is gone.
    const bool sameSource = !gpu.source.owner_before(image) && !image.owner_before(gpu.source) && !gpu.source.expired();
    if (gpu.id != 0 && sameSource && gpu.version == image->version) return gpu.id;
    // A changed picture is sent again under the same texture name.
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
    // A power of two shares no bits with the number below it: 256 & 255 is 0, 300 & 299 is not.
    const bool pow2 = (image->width & (image->width - 1)) == 0 && (image->height & (image->height - 1)) == 0;
    const bool mips = image->mipmaps && image->smooth && pow2 && image->width > 4;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    image->smooth ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = image->version;
    gpu.source = image;
    return gpu.id;
}

void GpuResources::collectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A copy whose picture changed since (and was not drawn again) goes too: the picture
        // is sent afresh when it is next drawn, and a big one emptied is not kept on the GPU.
        const std::shared_ptr<const ImageData> source = it->second.source.lock();
        if (!source || source->version != it->second.version) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
