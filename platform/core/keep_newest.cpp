#include "platform/core/keep_newest.h"

#include <deque>
#include <map>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {

void KeepNewest::onCreate() {
    // Copies from every scene share the lists; a copy gone with its scene reads as absent.
    static std::map<std::string, std::deque<Ref<Object>>> groups;
    std::deque<Ref<Object>>& copies = groups[group];
    copies.emplace_back(object());
    while (!copies.empty() && (!copies.front() || copies.front()->isBeingDestroyed())) copies.pop_front();
    while (int(copies.size()) > limit) {
        if (Object* oldest = copies.front().get()) oldest->scene().destroy(*oldest);
        copies.pop_front();
    }
}

}  // namespace platform
