#pragma once
// The game's sounds, made when the game starts rather than read from files: four player shots,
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

}  // namespace platform
