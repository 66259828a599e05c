#pragma once
// The game's sounds, made in code rather than read from files: four player shots,
// four enemy shots (further away and darker), the reload, the empty-magazine click, the pick-up
// and four metallic clings.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

// Names: "shot1".."shot4", "enemyShot1".."enemyShot4", "reload", "emptyClick", "pickup",
// "cling1".."cling4".
std::vector<std::shared_ptr<const AudioClip>> synthesiseGameClips();
// The names above, in that order, and one clip by its name (null for another name).
const std::vector<std::string>& gameClipNames();
std::shared_ptr<const AudioClip> synthesiseGameClip(const std::string& name);

}  // namespace platform
