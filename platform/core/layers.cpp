/*
 * Keeps one process-wide table of layer names, in which layer 0 starts as "Default"; an
 * out-of-range number is ignored on writing and reads as an empty name.
 */
#include "platform/core/layers.h"

#include <array>

namespace platform {
namespace {

std::array<std::string, kLayerCount>& names() {
    static std::array<std::string, kLayerCount> table = [] {
        std::array<std::string, kLayerCount> t;
        t[0] = "Default";
        return t;
    }();
    return table;
}

}  // namespace

void setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) names()[size_t(layer)] = std::move(name);
}

const std::string& layerName(int layer) {
    static const std::string none;
    return (layer >= 0 && layer < kLayerCount) ? names()[size_t(layer)] : none;
}

int layerFromName(std::string_view name) {
    // Layers not yet named hold empty text, so an empty query must never match; of duplicate names
    // the lowest layer wins.
    for (int i = 0; i < kLayerCount; ++i) {
        if (!name.empty() && names()[size_t(i)] == name) return i;
    }
    return -1;
}

}  // namespace platform
