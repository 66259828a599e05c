// The installed game reads its data beside its own executable, wherever it was installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/asset_folder.h"

namespace fs = std::filesystem;

TEST(AssetFolder, AnInstallBesideTheExecutableElseTheBuildTree) {
    const fs::path prefix = fs::temp_directory_path() / ("ostrel-prefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/ostrel");
    const std::string buildTree = "/source/assets";
    EXPECT_EQ(content::findAssetFolder((prefix / "bin").string(), buildTree), buildTree) << "no settings.json: no install";
    std::ofstream(prefix / "share/ostrel/settings.json") << "{}";
    EXPECT_EQ(content::findAssetFolder((prefix / "bin").string(), buildTree), (prefix / "share/ostrel").string());
    EXPECT_EQ(content::findAssetFolder("", buildTree), buildTree);
    fs::remove_all(prefix);
    // The build this test belongs to runs from its build folder: the source tree's data.
    EXPECT_EQ(content::assetFolder(), OSTREL_ASSET_DIR);
}
