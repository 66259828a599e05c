/*
 * Works out a character's pose from what its animator layers are playing. evaluatePose lists the
 * weighted clips of each layer through gatherState and blendWeights, marks the rotations that
 * higher layers will replace, then sums the samples and lays the layers over each other from the
 * base up. Its working data sits in PoseBuffers, whose bind must have run for the same controller,
 * since it sizes the per-bone arrays. The other public functions answer questions about a state's
 * length, its heaviest clip and its transitions from the current parameter values.
 */
#include "platform/anim/pose_evaluation.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Weights up to this are dropped before any sampling. They are not handed to the other clips, so a
// layer's total can end slightly under 1.
constexpr float kNegligible = 1e-4f;

// A quaternion and its negative are the same rotation; flipping the target when the dot product is
// negative makes the blend take the shorter way round. The weighted sum is not of unit length,
// hence the normalising.
Quat blendToward(const Quat& from, const Quat& to, float t) {
    const Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + target * t);
}

// Where a clip is at a state's normalised time: looping clips wrap, others hold their end.
// A time that is not finite stands at the clip's start.
float clipTime(const AnimationClip& clip, float normalized) {
    if (!std::isfinite(normalized)) return 0.0f;
    // The clip's own loop flag decides here, not the state's. With a length of 2 seconds, a
    // normalised time of 2.25 gives 0.5 seconds when looping and 2 seconds when not. Subtracting
    // the floor also wraps negative times: -0.25 becomes 0.75.
    if (clip.loop) return std::clamp(normalized - std::floor(normalized), 0.0f, 1.0f) * clip.length;
    return clamp01(normalized) * clip.length;
}

// Adds one clip's weighted samples to the per-bone sums of the current layer. The caller must zero
// the weights before the layer's first clip; evaluatePose divides out or normalises the sums
// afterwards.
void accumulateClip(const BoundClip& bound, float normalized, float weight, const std::vector<bool>& mask,
                    uint64_t rotationOverwritten, PoseBuffers& b) {
    const AnimationClip& clip = bound.clip;
    const float t = clipTime(clip, normalized);
    for (size_t k = 0; k < clip.tracks.size(); ++k) {
        const size_t bone = size_t(bound.trackBones[k]);
        if (!mask.empty() && !mask[bone]) continue;
        const BoneTrack& track = clip.tracks[k];
        // Bit b of rotationOverwritten covers bone b, and there are only 64 bits, so bones from 64
        // up are always sampled. The bound is tested first because shifting a 64-bit value by 64
        // or more is undefined. Positions have no such shortcut.
        if (!track.rotations.empty() && (bone >= 64 || !((rotationOverwritten >> bone) & 1u))) {
            Quat q = sampleRotation(track.rotations, t);
            // Brought to the same sign as the running sum; otherwise two nearly equal rotations
            // stored with opposite signs would cancel out.
            if (b.weightRotation[bone] > 0.0f && glm::dot(b.sumRotation[bone], q) < 0.0f) q = -q;
            // A zero weight means the sum still holds values from an earlier layer or frame, so
            // the first sample replaces it instead of adding to it.
            b.sumRotation[bone] = b.weightRotation[bone] > 0.0f ? b.sumRotation[bone] + q * weight : q * weight;
            b.weightRotation[bone] += weight;
        }
        if (!track.positions.empty()) {
            const Vec3 p = samplePosition(track.positions, t);
            b.sumPosition[bone] = b.weightPosition[bone] > 0.0f ? b.sumPosition[bone] + p * weight : p * weight;
            b.weightPosition[bone] += weight;
        }
    }
}

// The clips a state plays at its weight, in the order they are summed.
void gatherState(const AnimatorController& c, const AnimatorState& s, const std::vector<float>& values, float normalized,
                 float weight, PoseBuffers& b) {
    if (weight <= kNegligible) return;
    if (s.motion.kind == Motion::Kind::Clip) {
        b.contributions.push_back({&c.clips[size_t(s.motion.clip)], normalized, weight});
        return;
    }
    blendWeights(s.motion, values, b.childWeights);
    // Children keep step with each other: one normalised time for all of them.
    for (size_t i = 0; i < s.motion.children.size(); ++i) {
        // The child's share of the blend times the state's share of the transition: a child at
        // 0.75 in a state at 0.4 contributes 0.3.
        const float w = b.childWeights[i] * weight;
        if (w > kNegligible) b.contributions.push_back({&c.clips[size_t(s.motion.children[i].clip)], normalized, w});
    }
}

// By direction alone: the two clips whose directions enclose the parameter direction share the
// weight by angle. Clips at the origin take over when the parameters are (near) zero.
void directionalWeights(const Motion& motion, const Vec2& p, std::vector<float>& weights) {
    // Relies on blendWeights having set all weights to zero: only the chosen entries are written
    // here.
    const auto& children = motion.children;
    const bool still = glm::dot(p, p) < 1e-8f;
    int below = -1;
    int above = -1;
    // Any start value above 2 pi works, as the gaps compared with it are smaller.
    float belowGap = 10.0f;
    float aboveGap = 10.0f;
    const float angle = std::atan2(p.y, p.x);
    int centre = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 c = children[i].position;
        if (glm::dot(c, c) < 1e-8f) {
            centre = int(i);
            continue;
        }
        // Angular distance going down to the child and going up to it, both in 0..2 pi.
        float down = angle - children[i].angle;
        while (down < 0.0f) down += 2.0f * kPi;
        while (down >= 2.0f * kPi) down -= 2.0f * kPi;
        const float up = down > 0.0f ? 2.0f * kPi - down : 0.0f;
        if (down < belowGap) {
            belowGap = down;
            below = int(i);
        }
        // A child exactly on the parameter direction has down == 0 and is kept out of "above"; it
        // then takes the full weight below through belowGap.
        if (up < aboveGap && down > 0.0f) {
            aboveGap = up;
            above = int(i);
        }
    }
    // No usable direction: the parameters are near zero, or no child lies away from the origin.
    // Without a centre clip, all children share equally.
    if (still || below < 0) {
        if (centre >= 0) {
            weights[size_t(centre)] = 1.0f;
        } else {
            for (float& w : weights) w = 1.0f / float(weights.size());
        }
        return;
    }
    // Full weight to one clip when the direction matches it exactly, or when it is the only
    // directional child and so is its own neighbour on both sides.
    if (above < 0 || above == below || belowGap <= 0.0f) {
        weights[size_t(below)] = 1.0f;
        return;
    }
    // Children at angles 0 and pi/2 with the parameters at pi/8 give gaps of pi/8 and 3 pi/8, so t
    // is 0.25 and the weights are 0.75 and 0.25.
    const float t = belowGap / (belowGap + aboveGap);
    weights[size_t(below)] += 1.0f - t;
    weights[size_t(above)] += t;
}

}  // namespace

// Sizes the per-bone arrays and resets the rest pose to identity and zero, so real rest values
// must be filled in after this call. The animates flags record whether at least one clip of the
// controller keys that bone's rotation or position.
void PoseBuffers::bind(const AnimatorController& controller) {
    const size_t n = controller.bones.size();
    bones.clear();
    restRotation.assign(n, kQuatIdentity);
    restPosition.assign(n, Vec3(0.0f));
    animatesRotation.assign(n, 0);
    animatesPosition.assign(n, 0);
    rotation.assign(n, kQuatIdentity);
    position.assign(n, Vec3(0.0f));
    sumRotation.assign(n, kQuatIdentity);
    sumPosition.assign(n, Vec3(0.0f));
    weightRotation.assign(n, 0.0f);
    weightPosition.assign(n, 0.0f);
    for (const BoundClip& bound : controller.clips) {
        for (size_t k = 0; k < bound.clip.tracks.size(); ++k) {
            const size_t bone = size_t(bound.trackBones[k]);
            if (!bound.clip.tracks[k].rotations.empty()) animatesRotation[bone] = 1;
            if (!bound.clip.tracks[k].positions.empty()) animatesPosition[bone] = 1;
        }
    }
}

// Fills weights with one entry per child, in child order. A motion without children gives an empty
// list. The parameter indices are used unchecked, so a blend must have valid ones for its kind.
void blendWeights(const Motion& motion, const std::vector<float>& values, std::vector<float>& weights) {
    const auto& children = motion.children;
    const size_t n = children.size();
    weights.assign(n, 0.0f);
    if (n == 0) return;
    if (motion.kind == Motion::Kind::Blend1D) {
        const float x = values[size_t(motion.parameterX)];
        // Beyond either end the outermost child plays alone; nothing is extrapolated.
        if (x <= children.front().threshold) {
            weights.front() = 1.0f;
            return;
        }
        if (x >= children.back().threshold) {
            weights.back() = 1.0f;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const float lo = children[i].threshold;
            const float hi = children[i + 1].threshold;
            if (x >= lo && x < hi) {
                // With thresholds 0, 1 and 3 and x = 1.5, the pair 1 and 3 is found, t is 0.25,
                // and the weights are 0, 0.75 and 0.25.
                const float t = hi > lo ? (x - lo) / (hi - lo) : 1.0f;
                weights[i] = 1.0f - t;
                weights[i + 1] = t;
                return;
            }
        }
        // With sorted thresholds only a NaN parameter gets here, since it fails every comparison
        // above.
        weights.back() = 1.0f;
        return;
    }
    if (motion.kind == Motion::Kind::Blend2DDirectional) {
        directionalWeights(motion, Vec2(values[size_t(motion.parameterX)], values[size_t(motion.parameterY)]), weights);
        return;
    }
    // Two parameters: gradient-band interpolation over freely placed points. Each point's
    // influence falls to zero at every other point, so the result is exact on the points.
    const Vec2 p(values[size_t(motion.parameterX)], values[size_t(motion.parameterY)]);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 pi = children[i].position;
        float h = 1.0f;
        for (size_t j = 0; j < n && h > 0.0f; ++j) {
            if (j == i) continue;
            const Vec2 pij = children[j].position - pi;
            const float d = glm::dot(pij, pij);
            // Children on the same spot are skipped to avoid dividing by zero; they end with equal
            // influence and share the weight.
            if (d <= 0.0f) continue;
            // The quotient says how far p has moved from this point toward the other, 0 to 1, and
            // the strictest neighbour counts. For points (0,0) and (1,0) with p at (0.25,0), the
            // influences are 0.75 and 0.25.
            h = std::min(h, 1.0f - glm::dot(p - pi, pij) / d);
        }
        weights[i] = std::max(h, 0.0f);
        total += weights[i];
    }
    // With three or more points the influences need not add up to 1, so they are scaled to do so.
    if (total > 0.0f) {
        for (float& w : weights) w /= total;
        return;
    }
    // Every influence was zero; the closest child plays alone so that the weights still sum to 1.
    size_t nearest = 0;
    float best = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d = children[i].position - p;
        if (glm::dot(d, d) < best) {
            best = glm::dot(d, d);
            nearest = i;
        }
    }
    weights[nearest] = 1.0f;
}

namespace {

// The weighted mean of the children's lengths: 1 and 2 seconds at 0.75 and 0.25 give 1.25. The
// lower limit keeps the result above zero, also for a blend without children.
float blendLength(const AnimatorController& c, const Motion& motion, const std::vector<float>& weights) {
    float length = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) length += weights[i] * c.clips[size_t(motion.children[i].clip)].clip.length;
    return length > 1e-4f ? length : 1e-4f;
}

// Ties go to the earlier child. The motion must have at least one child, as the first is read even
// when weights is empty.
int heaviestClip(const Motion& motion, const std::vector<float>& weights) {
    size_t best = 0;
    for (size_t i = 1; i < weights.size(); ++i) {
        if (weights[i] > weights[best]) best = i;
    }
    return motion.children[best].clip;
}

}  // namespace

float stateLength(const AnimatorController& c, const AnimatorState& s, const std::vector<float>& values) {
    if (s.motion.kind == Motion::Kind::Clip) return c.clips[size_t(s.motion.clip)].clip.length;
    // Kept per thread so that repeated calls reuse the memory and threads do not share it.
    // blendWeights overwrites it completely on each call.
    thread_local std::vector<float> weights;
    blendWeights(s.motion, values, weights);
    return blendLength(c, s.motion, weights);
}

int dominantClip(const AnimatorController& c, const AnimatorState& s, const std::vector<float>& values) {
    (void)c;
    if (s.motion.kind == Motion::Kind::Clip) return s.motion.clip;
    thread_local std::vector<float> weights;
    blendWeights(s.motion, values, weights);
    return heaviestClip(s.motion, weights);
}

// Gives the same answers as stateLength and dominantClip together, but works out the blend weights
// only once.
StatePass statePass(const AnimatorController& c, const AnimatorState& s, const std::vector<float>& values) {
    if (s.motion.kind == Motion::Kind::Clip) return {c.clips[size_t(s.motion.clip)].clip.length, s.motion.clip};
    thread_local std::vector<float> weights;
    blendWeights(s.motion, values, weights);
    return {blendLength(c, s.motion, weights), heaviestClip(s.motion, weights)};
}

// True when the exit time, if there is one, is reached and all conditions hold; a transition with
// neither is allowed at once. The times before and after are normalised times around the step.
// Values are only read, so a trigger is not used up here.
bool transitionAllowed(const StateTransition& t, const AnimatorController& c, const std::vector<float>& values, float before,
                       float after, bool loop) {
    if (t.hasExitTime) {
        const float e = t.exitTime;
        bool reached = false;
        // With exit time 0.75, a step from 1.7 to 1.8 passes, as the floors go from 0 to 1, while
        // 1.8 to 1.9 does not. If the conditions fail at the crossing, the next chance is one pass
        // later. The after >= e test keeps crossings at negative times from counting.
        if (loop && e < 1.0f) {
            // Once in every pass, when the fraction crosses the exit time.
            reached = after >= e && std::floor(after - e) > std::floor(before - e);
        } else {
            // Once reached, this stays true, so conditions that come to hold later can still start
            // the transition. Looping states with an exit time of 1 or more also go this way,
            // which lets them wait for several passes.
            reached = after >= e;
        }
        if (!reached) return false;
    }
    for (const TransitionCondition& cond : t.conditions) {
        const float v = values[size_t(cond.parameter)];
        bool holds = false;
        switch (cond.mode) {
            case ConditionMode::If: holds = v != 0.0f; break;
            case ConditionMode::IfNot: holds = v == 0.0f; break;
            case ConditionMode::Greater: holds = v > cond.threshold; break;
            case ConditionMode::Less: holds = v < cond.threshold; break;
            // Ints are held as floats, so both sides are rounded before comparing: 1.6 equals 2.
            case ConditionMode::Equals: holds = std::lround(v) == std::lround(cond.threshold); break;
            case ConditionMode::NotEqual: holds = std::lround(v) != std::lround(cond.threshold); break;
        }
        if (!holds) return false;
    }
    (void)c;
    return true;
}

// An invalid layer or state gives a default info. Otherwise info.state points into the controller
// and is valid only while that lives.
AnimatorStateInfo stateInfo(const AnimatorController& c, const std::vector<float>& values, int layer, int state, float time,
                            float animatorSpeed) {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= int(c.layers.size())) return info;
    const auto& states = c.layers[size_t(layer)].states;
    if (state < 0 || state >= int(states.size())) return info;
    const AnimatorState& s = states[size_t(state)];
    info.state = &s;
    info.layer = layer;
    info.normalizedTime = time;
    info.length = stateLength(c, s, values);
    info.speed = s.speed * animatorSpeed;
    info.loop = s.loop;
    return info;
}

void evaluatePose(const PoseInputs& in, PoseBuffers& b) {
    const size_t n = in.controller.bones.size();
    const size_t layers = in.controller.layers.size();
    // Starting from the rest pose means a bone that no playing clip keys returns to rest instead
    // of keeping last frame's value.
    for (size_t bone = 0; bone < n; ++bone) {
        b.rotation[bone] = b.restRotation[bone];
        b.position[bone] = b.restPosition[bone];
    }
    // 1. What every layer plays.
    b.contributions.clear();
    // Layer l owns the contributions from layerStart[l] up to layerStart[l + 1]; the extra entry
    // closes the last range. A skipped layer gets an empty range, which the later steps test for.
    b.layerStart.assign(layers + 1, 0);
    b.layerWeight.assign(layers, 0.0f);
    for (size_t l = 0; l < layers; ++l) {
        b.layerStart[l] = b.contributions.size();
        const LayerPlayback& p = in.layers[l];
        // The base layer always plays in full; the others by their weight.
        const float layerWeight = l == 0 ? 1.0f : (l < in.layerWeights.size() ? in.layerWeights[l] : 0.0f);
        if (layerWeight <= kNegligible || p.current < 0) continue;
        b.layerWeight[l] = layerWeight;
        const AnimatorLayer& layer = in.controller.layers[l];
        float nextWeight = 0.0f;
        // The incoming state's share grows linearly: 0.1 of 0.25 seconds gives 0.4, leaving 0.6
        // for the current state. A zero duration switches at once and avoids the division.
        if (p.next >= 0) nextWeight = p.duration > 0.0f ? clamp01(p.elapsed / p.duration) : 1.0f;
        gatherState(in.controller, layer.states[size_t(p.current)], in.values, p.time, 1.0f - nextWeight, b);
        if (p.next >= 0) gatherState(in.controller, layer.states[size_t(p.next)], in.values, p.nextTime, nextWeight, b);
    }
    b.layerStart[layers] = b.contributions.size();

    // 2. A layer that keys a bone's rotation with all its weight sets it outright (step 3), so
    // the layers under it need not sample that rotation: what they made of it is overwritten.
    // Only rotations every clip of the layer keys count: step 3 then sums the same weights in
    // the same order as the total here, so both agree on which rotations those are.
    b.rotationOverwritten.assign(layers, 0);
    // Runs from the top layer down, so each layer inherits the bits of all layers above it. The
    // top layer keeps 0, and the base layer covers nothing.
    for (size_t l = layers; l-- > 1;) {
        uint64_t overwritten = b.rotationOverwritten[l];
        if (b.layerStart[l] != b.layerStart[l + 1]) {
            uint64_t keyedByAll = in.controller.layers[l].maskBits;
            float total = 0.0f;
            for (size_t i = b.layerStart[l]; i < b.layerStart[l + 1]; ++i) {
                keyedByAll &= b.contributions[i].clip->rotationBones;
                total += b.contributions[i].weight;
            }
            // The same 0.9999 limit as in step 3 must be used: if this one were looser, a skipped
            // rotation would still be blended with, and the unsampled value would show.
            if (total > 0.0f && std::min(total, 1.0f) * b.layerWeight[l] >= 0.9999f) overwritten |= keyedByAll;
        }
        b.rotationOverwritten[l - 1] = overwritten;
    }

    // 3. Each layer in turn, over what lies below.
    for (size_t l = 0; l < layers; ++l) {
        if (b.layerStart[l] == b.layerStart[l + 1]) continue;
        const float layerWeight = b.layerWeight[l];
        const std::vector<bool>& mask = in.controller.layers[l].boneMask;
        const uint64_t overwritten = b.rotationOverwritten[l];
        for (size_t bone = 0; bone < n; ++bone) {
            // Clearing the weights is enough: accumulateClip replaces a sum whose weight is zero.
            b.weightRotation[bone] = 0.0f;
            b.weightPosition[bone] = 0.0f;
        }
        for (size_t i = b.layerStart[l]; i < b.layerStart[l + 1]; ++i) {
            const PoseBuffers::Contribution& c = b.contributions[i];
            accumulateClip(*c.clip, c.normalized, c.weight, mask, overwritten, b);
        }
        // A bone keyed by only part of the blend leans toward what lies below by the rest.
        for (size_t bone = 0; bone < n; ++bone) {
            if (b.weightRotation[bone] > 0.0f) {
                const Quat sampled = glm::normalize(b.sumRotation[bone]);
                // If clips holding 0.4 of the blend key this bone and the layer weight is 0.5, the
                // result moves 0.2 of the way from the pose below. The cap keeps rounding in the
                // total from overshooting.
                const float f = std::min(b.weightRotation[bone], 1.0f) * layerWeight;
                b.rotation[bone] = f >= 0.9999f ? sampled : blendToward(b.rotation[bone], sampled, f);
            }
            if (b.weightPosition[bone] > 0.0f) {
                // Divided by the weight that keyed it, not by 1: a position of 2 keyed at weight
                // 0.4 sums to 0.8 and comes back as 2, and the missing 0.6 is left to f.
                const Vec3 sampled = b.sumPosition[bone] / b.weightPosition[bone];
                const float f = std::min(b.weightPosition[bone], 1.0f) * layerWeight;
                b.position[bone] = b.position[bone] + (sampled - b.position[bone]) * f;
            }
        }
    }
}

}  // namespace platform
