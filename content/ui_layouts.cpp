#include "content/ui_layouts.h"

#include <map>
#include <memory>

#include "content/asset_folder.h"
#include "content/hud_pictures.h"
#include "content/indicator_pictures.h"
#include "content/item_pictures.h"
#include "content/menu_art.h"
#include "platform/core/log.h"

namespace content {
namespace {

std::string& folder() {
    static std::string path = assetFolder() + "/ui";
    return path;
}

std::map<std::string, std::shared_ptr<const platform::UiLayout>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const platform::UiLayout>, std::less<>> loaded;
    return loaded;
}

}  // namespace

const platform::UiPictureBook& gamePictures() {
    static const platform::UiPictureBook book = {
        {"disc", discPicture()},
        {"ring", ringPicture()},
        {"empty magazine", emptyMagazinePicture()},
        {"magazine", magazinePicture()},
        {"coin", coinPicture()},
        {"edge glow left", edgeGlowPicture(true)},
        {"edge glow right", edgeGlowPicture(false)},
    };
    return book;
}

platform::UiLayoutLoad loadGameLayout(std::string_view name) {
    // Only the menu names the menu's own pictures, so only it waits for them to be read.
    const platform::UiPictureBook& pictures = name == "main_menu" ? menuPictures() : gamePictures();
    return platform::loadUiLayout(folder() + "/" + std::string(name) + ".json", pictures);
}

const platform::UiLayout* gameLayout(std::string_view name) {
    auto it = cache().find(name);
    if (it != cache().end()) return it->second.get();
    platform::UiLayoutLoad load = loadGameLayout(name);
    if (!load.layout) platform::log("interface: ", load.error);
    // A failed read is remembered too, so a broken file is reported once, not per build.
    cache()[std::string(name)] = load.layout;
    return load.layout.get();
}

const std::string& layoutFolder() { return folder(); }

void setLayoutFolder(const std::string& path) {
    folder() = path;
    cache().clear();
}

}  // namespace content
