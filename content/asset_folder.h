#pragma once
// Where the game's data (settings.json, animation/, ui/) is read from.
#include <string>

namespace content {

// <the executable's folder>/../share/ostrel when the game is installed there (a package, or
// `cmake --install` to any prefix), else the source tree's assets/ the build was made from. The
// working directory plays no part.
const std::string& assetFolder();

// The rule above for a given executable folder and build-tree fallback, for checks.
std::string findAssetFolder(const std::string& executableDir, const std::string& buildTreeAssets);

}  // namespace content
