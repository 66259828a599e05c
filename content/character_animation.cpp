#include "content/character_animation.h"

#include <map>

#include "content/asset_folder.h"
#include "platform/core/log.h"

namespace content {
namespace {

std::string& folder() {
    static std::string path = assetFolder() + "/animation";
    return path;
}

std::map<std::string, std::shared_ptr<const platform::AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const platform::AnimatorController>> loaded;
    return loaded;
}

}  // namespace

const std::string& animationFolder() { return folder(); }

void setAnimationFolder(const std::string& path) {
    folder() = path;
    cache().clear();
}

std::shared_ptr<const platform::AnimatorController> characterController(const std::string& name) {
    auto it = cache().find(name);
    if (it != cache().end()) return it->second;
    platform::ControllerLoad load = platform::loadAnimatorController(folder() + "/" + name + ".json");
    if (!load.controller) platform::log("animation: ", load.error);
    // A failed load is remembered too, so a broken file is reported once, not per character.
    cache()[name] = load.controller;
    return load.controller;
}

}  // namespace content
