#pragma once
// Animation clips: keyframed local rotations and positions of named bones, with events at clip
// times. Clips are data: they come from JSON files under assets/animation/ (see clip_file.h).
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct RotationKey {
    float time = 0.0f;
    Quat value = kQuatIdentity;
};

struct PositionKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

// The keys of one bone. Either list may be empty: the bone then keeps what the layers below
// (or its rest pose) give it for that channel.
struct BoneTrack {
    std::string bone;
    std::vector<RotationKey> rotations;  // sorted by time
    std::vector<PositionKey> positions;  // sorted by time
};

// A named method called on the animated object's components when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, above zero
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

// Keys are blended linearly (rotations along the shorter arc); before the first key the first
// holds, after the last the last holds; a time that is not a number holds the first. Any float is
// a safe time.
Quat sampleRotation(const std::vector<RotationKey>& keys, float time);
Vec3 samplePosition(const std::vector<PositionKey>& keys, float time);

}  // namespace platform
