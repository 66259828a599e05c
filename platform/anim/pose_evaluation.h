#pragma once
// The arithmetic of an Animator's frame, apart from the component: blend weights, state
// lengths, transition tests and the layered pose. Kept free of scene calls so the benchmark
// and the tests see exactly what the game runs.
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/state_behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace platform {

// Where one layer of one Animator is.
struct LayerPlayback {
    int current = -1;    // state index; -1 before the first frame
    float time = 0.0f;   // normalised time of the current state
    bool fresh = false;  // entered since the last advance: events at time 0 still fire
    int next = -1;       // destination of a running transition, or -1
    float nextTime = 0.0f;
    bool nextFresh = false;
    float elapsed = 0.0f;   // seconds into the transition
    float duration = 0.0f;  // seconds the transition blends
    int pendingPlay = -1;   // a jump asked for by play()
    float pendingPlayTime = 0.0f;
};

// The bones of one Animator and the scratch space of its pose.
struct PoseBuffers {
    std::vector<Ref<Object>> bones;  // per controller bone; absent when not found
    std::vector<Quat> restRotation;
    std::vector<Vec3> restPosition;
    std::vector<char> animatesRotation;  // whether any clip keys the channel
    std::vector<char> animatesPosition;
    std::vector<Quat> rotation;  // the result
    std::vector<Vec3> position;
    std::vector<Quat> sumRotation;  // one layer's accumulation
    std::vector<Vec3> sumPosition;
    std::vector<float> weightRotation;
    std::vector<float> weightPosition;
    std::vector<float> childWeights;
    // What each layer plays this frame (a clip at a time with its weight), from layerStart[l].
    struct Contribution {
        const BoundClip* clip;
        float normalized;
        float weight;
    };
    std::vector<Contribution> contributions;
    std::vector<size_t> layerStart;
    std::vector<float> layerWeight;
    // Per layer, bit b: a layer above sets the rotation of bone b outright, so this one need
    // not sample it.
    std::vector<uint64_t> rotationOverwritten;

    void bind(const AnimatorController& controller);
};

struct PoseInputs {
    const AnimatorController& controller;
    const std::vector<float>& values;
    const std::vector<LayerPlayback>& layers;
    const std::vector<float>& layerWeights;
};

// The weights of a state's clips for the current parameter values (sum 1).
void blendWeights(const Motion& motion, const std::vector<float>& values, std::vector<float>& weights);
// Seconds of one pass of a state: a blend lasts as long as its weighted clips.
float stateLength(const AnimatorController& controller, const AnimatorState& state, const std::vector<float>& values);
// The clip whose events a state fires: its clip, or the heaviest clip of its blend.
int dominantClip(const AnimatorController& controller, const AnimatorState& state, const std::vector<float>& values);
// Both of the above from one weighing of the blend, for the same parameter values.
struct StatePass {
    float length = 0.0f;
    int eventClip = 0;
};
StatePass statePass(const AnimatorController& controller, const AnimatorState& state, const std::vector<float>& values);
// Whether a transition may start, given the source's normalised time before and after the frame.
bool transitionAllowed(const StateTransition& transition, const AnimatorController& controller, const std::vector<float>& values,
                       float before, float after, bool loop);
AnimatorStateInfo stateInfo(const AnimatorController& controller, const std::vector<float>& values, int layer, int state,
                            float time, float animatorSpeed);
// Samples every layer into buffers.rotation / buffers.position, starting from the rest pose.
void evaluatePose(const PoseInputs& in, PoseBuffers& buffers);

}  // namespace platform
