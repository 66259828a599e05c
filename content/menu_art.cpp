#include "content/menu_art.h"

#include <cstdio>
#include <fstream>
#include <future>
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
    // The same splash pictures, writable, and whether each holds its file's pixels now.
    std::vector<std::shared_ptr<platform::ImageData>> splashFilled;
    std::vector<bool> splashHeld;
    std::map<std::string, std::string, std::less<>> texts;
    // Pictures handed out before they were read, in the order they are read.
    struct Pending {
        std::shared_ptr<platform::ImageData> picture;
        std::string file;
        int splashIndex = -1;  // which splash picture, or -1 (the gallery's)
    };
    std::vector<Pending> pending;
    size_t nextPending = 0;
    bool loaded = false;
    // The first frame's pictures, when `readFirstMenuPicturesAhead` started reading them.
    struct Ahead {
        platform::TexturePtr picture;
        std::string error;
    };
    std::map<std::string, std::future<Ahead>, std::less<>> ahead;
};

std::string& folder() {
    static std::string path = assetFolder();
    return path;
}

MenuArt& art() {
    static MenuArt loaded;
    return loaded;
}

// The pictures the first frame shows.
constexpr const char* kFirstPictures[] = {"engine_logo.png", "splash_01.png"};

MenuArt::Ahead read(const std::string& path) {
    MenuArt::Ahead read;
    read.picture = platform::loadTexture(path, &read.error);
    return read;
}

std::string picturePath(const std::string& file) { return folder() + "/pictures/" + file; }

// A picture that cannot be read shows as dark grey, so the menu opens without it.
std::shared_ptr<platform::ImageData> orDark(MenuArt::Ahead read) {
    if (read.picture) return read.picture;
    platform::log("menu: ", read.error);
    return platform::makeSolidTexture(platform::Vec4(0.1f, 0.1f, 0.12f, 1.0f));
}

std::shared_ptr<platform::ImageData> picture(const std::string& file) { return orDark(read(picturePath(file))); }

// Taken from the reading started ahead, else read now.
std::shared_ptr<platform::ImageData> firstPicture(MenuArt& a, const std::string& file) {
    auto it = a.ahead.find(file);
    if (it == a.ahead.end()) return picture(file);
    std::shared_ptr<platform::ImageData> taken = orDark(it->second.get());
    a.ahead.erase(it);
    return taken;
}

// A clear pixel that the file fills later.
std::shared_ptr<platform::ImageData> later(MenuArt& a, const std::string& file, int splashIndex = -1) {
    auto empty = platform::makeSolidTexture(platform::Vec4(0.0f), 1);
    a.pending.push_back({empty, file, splashIndex});
    return empty;
}

std::string splashFile(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "splash_%02d.png", index + 1);
    return name;
}

// Gives a splash picture's pixels back: a clear pixel again, sent to the renderer anew, whose
// GL copy of the old picture then goes at its next clear-out.
void emptySplashPicture(MenuArt& a, int index) {
    if (!a.splashHeld[size_t(index)]) return;
    platform::ImageData& picture = *a.splashFilled[size_t(index)];
    const uint64_t version = picture.version;
    picture = std::move(*platform::makeSolidTexture(platform::Vec4(0.0f), 1));
    picture.version = version + 1;
    a.splashHeld[size_t(index)] = false;
}

// How far past the picture on screen the splash pictures are read.
constexpr int kSplashReadAhead = 4;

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
    // What the first frame shows is read now; the rest in the order it is shown.
    a.book["engine logo"] = firstPicture(a, kFirstPictures[0]);
    for (int i = 0; i < kSplashPictureCount; ++i) {
        std::shared_ptr<platform::ImageData> shown = i == 0 ? firstPicture(a, kFirstPictures[1]) : later(a, splashFile(i), i);
        a.splash.push_back(shown);
        a.splashFilled.push_back(shown);
        a.splashHeld.push_back(i == 0);
    }
    a.book["gallery 1"] = later(a, "gallery_1.png");
    a.book["gallery 2"] = later(a, "gallery_2.png");
    for (const char* name : {"community", "update", "design", "log"}) a.texts[name] = text(name);
    return a;
}

// Fills a pending picture from its file.
void fill(MenuArt& a, const MenuArt::Pending& next) {
    const uint64_t version = next.picture->version;
    *next.picture = std::move(*picture(next.file));
    next.picture->version = version + 1;  // the renderer sends it again
    if (next.splashIndex >= 0) a.splashHeld[size_t(next.splashIndex)] = true;
}

}  // namespace

void readFirstMenuPicturesAhead() {
    MenuArt& a = art();
    if (a.loaded || !a.ahead.empty()) return;
    for (const char* file : kFirstPictures) a.ahead[file] = std::async(std::launch::async, read, picturePath(file));
}

const platform::UiPictureBook& menuPictures() { return loaded().book; }

bool readNextMenuPicture() {
    MenuArt& a = loaded();
    if (a.nextPending >= a.pending.size()) return false;
    fill(a, a.pending[a.nextPending++]);
    return a.nextPending < a.pending.size();
}

void prepareSplashPictures() {
    MenuArt& a = loaded();
    std::vector<MenuArt::Pending> queue;
    for (int i = 0; i < kSplashPictureCount; ++i) {
        if (!a.splashHeld[size_t(i)]) queue.push_back({a.splashFilled[size_t(i)], splashFile(i), i});
    }
    for (size_t i = a.nextPending; i < a.pending.size(); ++i) {
        if (a.pending[i].splashIndex < 0) queue.push_back(a.pending[i]);
    }
    a.pending = std::move(queue);
    a.nextPending = 0;
}

bool stepMenuPictures(int shownSplashPicture, bool splashOver) {
    MenuArt& a = loaded();
    const int passed = splashOver ? kSplashPictureCount : shownSplashPicture;
    for (int i = 0; i < passed; ++i) emptySplashPicture(a, i);
    // Pictures the splash went past unread (skipped) are not read at all.
    while (a.nextPending < a.pending.size() && a.pending[a.nextPending].splashIndex >= 0 &&
           a.pending[a.nextPending].splashIndex < passed)
        ++a.nextPending;
    if (a.nextPending < a.pending.size()) {
        const MenuArt::Pending& next = a.pending[a.nextPending];
        if (next.splashIndex <= shownSplashPicture + kSplashReadAhead) {
            fill(a, next);
            ++a.nextPending;
        }
    }
    return !splashOver || a.nextPending < a.pending.size();
}

void readAllMenuPictures() {
    while (readNextMenuPicture()) {}
}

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
