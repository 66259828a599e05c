#include "content/asset_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/core/paths.h"

namespace content {

std::string findAssetFolder(const std::string& executableDir, const std::string& buildTreeAssets) {
    if (!executableDir.empty()) {
        std::error_code failed;
        const std::filesystem::path installed = std::filesystem::path(executableDir) / ".." / "share" / "ostrel";
        // settings.json is the one file every run reads: its presence marks a whole install.
        if (std::filesystem::is_regular_file(installed / "settings.json", failed)) {
            return std::filesystem::weakly_canonical(installed, failed).string();
        }
    }
    return buildTreeAssets;
}

const std::string& assetFolder() {
    static const std::string folder = findAssetFolder(platform::executableDir(), OSTREL_ASSET_DIR);
    return folder;
}

}  // namespace content
