#include "content/character_animation.h"

#include "content/asset_folder.h"
#include "content/read_once.h"
#include "platform/core/log.h"

namespace content {
namespace {

std::string& folder() {
    static std::string path = assetFolder() + "/animation";
    return path;
}

ReadOnce<platform::ControllerLoad>& cache() {
    // The folder is read when the read starts, on the thread that asked.
    static ReadOnce<platform::ControllerLoad> loaded(
        [](const std::string& path) { return platform::loadAnimatorController(path); });
    return loaded;
}

std::string controllerPath(const std::string& name) { return folder() + "/" + name + ".json"; }

}  // namespace

const std::string& animationFolder() { return folder(); }

void setAnimationFolder(const std::string& path) {
    folder() = path;
    cache().clear();
}

std::shared_ptr<const platform::AnimatorController> characterController(const std::string& name) {
    auto [load, first] = cache().get(controllerPath(name));
    // A failed load is remembered too, so a broken file is reported once, not per character.
    if (!load.controller && first) platform::log("animation: ", load.error);
    return load.controller;
}

void readCharacterControllerAhead(const std::string& name) { cache().ahead({controllerPath(name)}); }

}  // namespace content
