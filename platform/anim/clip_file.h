#pragma once
// Clip data files: a JSON object {"clips": [ ... ]}, each clip
//   {"name": "Walk", "length": 1.0, "loop": true,
//    "tracks": {"spine": {"rotation": [[time, x, y, z], ...], "position": [[time, x, y, z], ...]}},
//    "events": [{"time": 0.5, "method": "StopPlayerMovement"}]}
// Rotations are Euler angles in degrees (z, then x, then y), positions local to the parent.
// Every field is checked on load; an error names the file, the clip and the field.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animation_clip.h"

namespace platform {

struct ClipFileLoad {
    std::vector<AnimationClip> clips;
    std::string error;  // empty on success
};

ClipFileLoad loadClipFile(const std::string& path);
// Reads the clips of an already parsed array; returns false with error set on the first fault.
bool parseClips(const nlohmann::json& clips, const std::string& file, std::vector<AnimationClip>& out, std::string& error);

}  // namespace platform
