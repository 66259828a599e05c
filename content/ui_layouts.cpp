#include "content/ui_layouts.h"

#include <memory>

#include "content/asset_folder.h"
#include "content/hud_pictures.h"
#include "content/indicator_pictures.h"
#include "content/item_pictures.h"
#include "content/menu_art.h"
#include "content/read_once.h"
#include "platform/core/log.h"

namespace content {
namespace {

std::string& folder() {
    static std::string path = assetFolder() + "/ui";
    return path;
}

ReadOnce<platform::UiLayoutLoad>& cache() {
    static ReadOnce<platform::UiLayoutLoad> loaded([](const std::string& name) { return loadGameLayout(name); });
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
    auto [load, first] = cache().get(name);
    // A failed read is remembered too, so a broken file is reported once, not per build.
    if (!load.layout && first) platform::log("interface: ", load.error);
    return load.layout.get();  // the cache keeps it
}

void readGameLayoutsAhead(std::initializer_list<std::string_view> names) {
    gamePictures();  // painted here, before any thread asks for them
    cache().ahead(names);
}

const std::string& layoutFolder() { return folder(); }

void setLayoutFolder(const std::string& path) {
    cache().clear();  // first: a read under way still uses the old folder
    folder() = path;
}

}  // namespace content
