#include "content/menu_art.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "content/asset_folder.h"
#include "content/ui_layouts.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace content {
namespace {

struct MenuArt {
    platform::UiPictureBook book;
    std::vector<std::shared_ptr<const platform::ImageData>> splash;
    std::map<std::string, std::string, std::less<>> texts;
    bool loaded = false;
};

std::string& folder() {
    static std::string path = assetFolder();
    return path;
}

MenuArt& art() {
    static MenuArt loaded;
    return loaded;
}

// A picture that cannot be read shows as dark grey, so the menu opens without it.
std::shared_ptr<const platform::ImageData> picture(const std::string& file) {
    const std::string path = folder() + "/pictures/" + file;
    std::string error;
    if (platform::TexturePtr texture = platform::loadTexture(path, &error)) return texture;
    platform::log("menu: ", error);
    return platform::makeSolidTexture(platform::Vec4(0.1f, 0.1f, 0.12f, 1.0f));
}

std::string text(std::string_view name) {
    const std::string path = folder() + "/extras/" + std::string(name) + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::log("menu: ", path, ": cannot be read");
        return {};
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

MenuArt& loaded() {
    MenuArt& a = art();
    if (a.loaded) return a;
    a.loaded = true;
    a.book = gamePictures();
    a.book["engine logo"] = picture("engine_logo.png");
    a.book["gallery 1"] = picture("gallery_1.png");
    a.book["gallery 2"] = picture("gallery_2.png");
    for (int i = 1; i <= kSplashPictureCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "splash_%02d.png", i);
        a.splash.push_back(picture(name));
    }
    for (const char* name : {"community", "update", "design", "log"}) a.texts[name] = text(name);
    return a;
}

}  // namespace

const platform::UiPictureBook& menuPictures() { return loaded().book; }

const std::vector<std::shared_ptr<const platform::ImageData>>& splashPictures() { return loaded().splash; }

const std::string& extrasText(std::string_view name) {
    static const std::string none;
    const MenuArt& a = loaded();
    auto it = a.texts.find(name);
    return it != a.texts.end() ? it->second : none;
}

const std::string& menuArtFolder() { return folder(); }

void setMenuArtFolder(const std::string& assets) {
    folder() = assets;
    art() = MenuArt{};
}

}  // namespace content
