#pragma once
// The game's interface layouts: assets/ui/<name>.json, read once with the pictures the game
// paints, and kept for every later build of the scene.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ui/layout_file.h"

namespace content {

// The layout, or nullptr when its file is broken (the fault is logged once, in one line).
const platform::UiLayout* gameLayout(std::string_view name);
// Starts reading the level's layouts on a thread of their own (not the menu's, whose pictures
// are read as the menu shows), so `gameLayout` finds them read.
void readGameLayoutsAhead(std::initializer_list<std::string_view> names);
// Reads the file afresh, for the check of every shipped layout.
platform::UiLayoutLoad loadGameLayout(std::string_view name);
// The pictures a layout may name: "disc", "empty magazine", "coin", "edge glow left",
// "edge glow right".
const platform::UiPictureBook& gamePictures();

const std::string& layoutFolder();
// Points the game at another folder of layouts (tests); forgets what was read.
void setLayoutFolder(const std::string& path);

}  // namespace content
