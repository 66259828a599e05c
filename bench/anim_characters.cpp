// 62 animated characters, each with a 17-bone humanoid skeleton and a controller of two layers:
// a walk/run blend on the base layer with transitions in and out of a stand, and a five-way
// aiming blend on a masked upper-body layer. Parameters change every frame and a transition
// runs most of the time. Target: at most 1 ms per frame on one core (evaluation and posing).
// A second case runs the shipped gunman controller on copies of the gunman template.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/gunman.h"
#include "platform/anim/animation_module.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

using namespace platform;

namespace {

// Runs parallel to kParents: the same index gives a bone and its parent. A parent must stand
// before its children, because the skeleton is built in this order and looks for parents only
// among the bones already made.
const char* kBones[] = {"hips",         "spine",    "chest",         "neck",          "head",      "leftupperarm",
                        "leftlowerarm", "lefthand", "rightupperarm", "rightlowerarm", "righthand", "leftupperleg",
                        "leftlowerleg", "leftfoot", "rightupperleg", "rightlowerleg", "rightfoot"};
// The empty name matches no bone, so the hips hang from the character's root object.
const char* kParents[] = {"",
                          "hips",
                          "spine",
                          "chest",
                          "neck",
                          "chest",
                          "leftupperarm",
                          "leftlowerarm",
                          "chest",
                          "rightupperarm",
                          "rightlowerarm",
                          "hips",
                          "leftupperleg",
                          "leftlowerleg",
                          "hips",
                          "rightupperleg",
                          "rightlowerleg"};

// A clip keying every bone with nine rotation keys, as the content's clips do.
std::string clipJson(const std::string& name, float length, float amplitude, float phase) {
    // The bone names written here are those given to the scene objects, so the tracks and the
    // skeleton share one list.
    std::ostringstream out;
    out << "{\"name\": \"" << name << "\", \"length\": " << length << ", \"loop\": true, \"tracks\": {";
    for (size_t b = 0; b < std::size(kBones); ++b) {
        out << (b ? ", " : "") << "\"" << kBones[b] << "\": {\"rotation\": [";
        for (int k = 0; k <= 8; ++k) {
            // Nine keys make eight equal steps: in a clip of length 2, key 4 falls at 1.0 and key
            // 8 at the end.
            const float t = length * float(k) / 8.0f;
            // One full sine turn over the clip, so the last key repeats the first, give or take
            // rounding, and the loop closes without a jump. Adding the bone's index shifts each
            // bone's wave, so they do not swing in step.
            const float a = amplitude * std::sin(6.2831853f * float(k) / 8.0f + phase + float(b));
            out << (k ? ", " : "") << "[" << t << ", " << a << ", " << a * 0.3f << ", " << a * 0.5f << "]";
        }
        out << "]";
        // Only the hips, bone 0, get a position track: they rise from 1 to 1.05 at half the length
        // and come back, which closes the loop as well.
        if (b == 0) out << ", \"position\": [[0, 0, 1, 0], [" << length * 0.5f << ", 0, 1.05, 0], [" << length << ", 0, 1, 0]]";
        out << "}";
    }
    out << "}}";
    return out.str();
}

std::string controllerJson() {
    std::ostringstream out;
    // The states below refer to these clips by name, so a rename must be made in both places.
    // Stand and Locomotion switch on either side of Move 0.02, and both conditions are strict, so
    // a value of exactly 0.02 meets neither. The mask leaves out the hips and legs.
    out << "{\"name\": \"bench\", \"clips\": [" << clipJson("Idle", 2.0f, 3.0f, 0.0f) << ", "
        << clipJson("Walk", 1.0f, 20.0f, 0.5f) << ", " << clipJson("Run", 0.7f, 35.0f, 1.0f) << ", "
        << clipJson("AimRight", 1.0f, 10.0f, 0.0f) << ", " << clipJson("AimLeft", 1.0f, 10.0f, 2.0f) << ", "
        << clipJson("AimUp", 1.0f, 10.0f, 1.0f) << ", " << clipJson("AimDown", 1.0f, 10.0f, 3.0f) << ", "
        << clipJson("AimCentre", 1.0f, 5.0f, 0.0f) << "], "
        << R"("parameters": [{"name": "Move", "type": "float"}, {"name": "Aimh", "type": "float"},
                             {"name": "Aimv", "type": "float"}],
        "layers": [
          {"name": "Base", "states": [
            {"name": "Stand", "clip": "Idle", "transitions": [{"to": "Locomotion", "duration": 0.25, "conditions": [["Move", ">", 0.02]]}]},
            {"name": "Locomotion", "blend": {"parameter": "Move", "children": [
               {"clip": "Walk", "threshold": 0.05}, {"clip": "Run", "threshold": 0.11}]},
             "transitions": [{"to": "Stand", "duration": 0.25, "conditions": [["Move", "<", 0.02]]}]}]},
          {"name": "Aim", "weight": 1, "mask": ["spine", "chest", "neck", "head", "leftupperarm", "leftlowerarm",
              "lefthand", "rightupperarm", "rightlowerarm", "righthand"],
           "states": [{"name": "Aiming", "blend": {"parameters": ["Aimh", "Aimv"], "children": [
              {"clip": "AimRight", "position": [1, 0]}, {"clip": "AimLeft", "position": [-1, 0]},
              {"clip": "AimUp", "position": [0, 1]}, {"clip": "AimDown", "position": [0, -1]},
              {"clip": "AimCentre", "position": [0, 0]}]}}]}]})";
    return out.str();
}

void BM_AnimCharacters(benchmark::State& state) {
    ControllerLoad load = parseAnimatorController(controllerJson(), "bench");
    // A controller that does not parse ends the case with the parser's message, before a scene is
    // built.
    if (!load.controller) {
        state.SkipWithError(load.error.c_str());
        return;
    }
    Engine engine;
    installAnimation(engine);
    std::vector<Animator*> animators;
    // The callback fills the animator list while the scene is being built. The list holds plain
    // pointers to components made in that scene, so the scene must stay in place while the loop
    // below uses them.
    engine.replaceSceneNow(1, "Bench", {[&](Scene& scene) {
                               for (int i = 0; i < 62; ++i) {
                                   Object& root = scene.createObject("character");
                                   root.setPosition(Vec3(float(i), 0.0f, 0.0f));
                                   std::vector<Object*> made;
                                   for (size_t b = 0; b < std::size(kBones); ++b) {
                                       // The root is the fallback when no made bone has the wanted
                                       // name. For chest, index 2, the search finds spine among
                                       // the two bones made so far.
                                       Object* parent = &root;
                                       for (size_t p = 0; p < made.size(); ++p) {
                                           if (made[p]->name() == kParents[b]) parent = made[p];
                                       }
                                       made.push_back(&scene.createObject(kBones[b], parent));
                                       made.back()->setLocalPosition(Vec3(0.0f, 0.3f, 0.0f));
                                   }
                                   // Added after the bones, when the whole skeleton already hangs
                                   // below the root. The characters are all given the same loaded
                                   // controller.
                                   animators.push_back(&root.addComponent<Animator>(load.controller));
                               }
                           }});
    uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            // Every character walks, runs and stops on its own rhythm while its aim circles.
            const float phase = float(frame + i * 7) / 60.0f;
            // The phase grows by 1 in 60 frames, so a character stands, walks and runs for 60
            // frames each. Neighbours are 7 frames apart: at frame 50, character 10 has phase 120
            // / 60 = 2 and runs. The Move values 0.05 and 0.11 are the two blend thresholds, and
            // going to or from 0 crosses 0.02 and starts a transition.
            const int cycle = int(phase) % 3;
            animators[i]->setFloat("Move", cycle == 0 ? 0.0f : (cycle == 1 ? 0.05f : 0.11f));
            // The aim point travels round the unit circle, passing the four outer aim clips in
            // turn and blending between neighbours on the way.
            animators[i]->setFloat("Aimh", std::cos(phase));
            animators[i]->setFloat("Aimv", std::sin(phase));
        }
        engine.runFrame();
        // World matrices are what the renderer reads; refreshing them is part of posing.
        for (Animator* a : animators) benchmark::DoNotOptimize(a->object().findDeep("righthand")->localToWorld());
    }
    // An iteration is one engine frame, so the reported time covers the 62 characters together,
    // including the setting of their parameters.
    state.SetLabel("62 characters per frame");
}

// The game's own case: 62 copies of the gunman template with the shipped controller (three
// layers), every parameter the enemy's animation driver sends set by name each frame.
void BM_GunmanCharacters(benchmark::State& state) {
    Engine engine;
    installAnimation(engine);
    std::vector<Animator*> animators;
    engine.replaceSceneNow(1, "Bench", {[&](Scene& scene) {
                               // The template is only the source of the copies: its own animator
                               // is not in the list and gets no parameters from the loop.
                               content::Gunman g = content::buildGunmanTemplate(scene);
                               for (int i = 0; i < 62; ++i) {
                                   Object& copy = scene.instantiate(*g.enemy, Vec3(float(i) * 2.0f, 0.0f, 0.0f), kQuatIdentity);
                                   animators.push_back(copy.getComponent<Animator>());
                               }
                           }});
    // The copies come from one template, so the first one answers for the rest.
    if (animators.empty() || animators.front()->controller() == nullptr) {
        state.SkipWithError("the gunman controller did not load");
        return;
    }
    const char* bools[] = {"LimbHit",    "BodyHit",        "Grounded",  "Hitground",       "HitAbove",      "StandingStill",
                           "AimRight",   "AimBottomRight", "AimDown",   "AimLeft",         "AimBottomLeft", "MeleedRight",
                           "MeleedLeft", "Judo",           "MeleeKill", "SpawnedTopRight", "SpawnedTopLeft"};
    uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator& a = *animators[i];
            const float phase = float(frame + i * 11) / 60.0f;
            // Walking flips every 60 frames and the facing every 180, so the pair repeats after
            // 360. For gunman 0, frame 60 has phase 1: standing, facing right. Frame 180 has phase
            // 3: standing, facing left.
            const bool walking = int(phase) % 2 == 0;
            const bool right = int(phase / 3.0f) % 2 == 0;
            // The sign carries the direction: positive to the right, negative to the left, zero
            // while standing.
            a.setFloat("Move", walking ? (right ? 0.05f : -0.05f) : 0.0f);
            a.setFloat("Aimh", right ? 6.0f : -6.0f);
            a.setFloat("Aimv", 1.5f * std::sin(phase));
            a.setInteger("Are We Aiming?", walking ? 0 : 1);
            // Nothing here sets this trigger; the call is made because its cost belongs to the
            // frame being measured.
            a.resetTrigger("Jump");
            // Lookups by name are part of the measured work, so these are sent every frame
            // although their value never changes.
            for (const char* name : bools) a.setBool(name, false);
            a.setBool("FaceRight", right);
            a.setBool("FaceLeft", !right);
            a.setFloat("AimMagnitude", 6.2f);
            // On for 6 frames in 40, with each gunman one frame ahead of the one before: gunman 0
            // fires in frames 40 to 45, gunman 1 in 39 to 44.
            a.setBool("Fire", (frame + i) % 40 < 6);
            a.setInteger("ShieldMelee", 0);
            a.setFloat("Distance", 6.0f);
        }
        // This case reads no world matrices afterwards, so its time is not directly comparable
        // with the first one's.
        engine.runFrame();
    }
    state.SetLabel("62 gunmen per frame");
}

}  // namespace

// Milliseconds let the result be read straight against the target.
BENCHMARK(BM_AnimCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GunmanCharacters)->Unit(benchmark::kMillisecond);
