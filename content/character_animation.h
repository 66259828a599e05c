#pragma once
// The characters' animation controllers, read once from assets/animation/ and shared by every
// character that plays them.
#include <memory>
#include <string>

#include "platform/anim/animator_controller.h"

namespace content {

// "hitman", "gunman" or "pistol". A missing or broken file is logged (naming the file, the clip
// and the field) and gives null: the character then stands in its rest pose.
std::shared_ptr<const platform::AnimatorController> characterController(const std::string& name);
// Starts reading the controller on a thread of its own, so `characterController` finds it read.
void readCharacterControllerAhead(const std::string& name);

// The folder the controllers are read from (the shipped assets unless changed, e.g. by tests).
const std::string& animationFolder();
void setAnimationFolder(const std::string& folder);

}  // namespace content
