#pragma once
// Physics layers 0..31 and their names, set up once by the content.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kLayerCount = 32;

void setLayerName(int layer, std::string name);
const std::string& layerName(int layer);
// The layer with this name, or -1.
int layerFromName(std::string_view name);
inline uint32_t layerBit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }
inline constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace platform
