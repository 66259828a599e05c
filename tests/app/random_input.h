#pragma once
// A frame's worth of random input of every kind the game reads: touches that begin, wander and
// end anywhere (more often over the HUD's corners, where the buttons are), keys the bindings use
// and some they don't, the mouse, and a gamepad's buttons and axes. Seeded, so a failing frame
// can be found again.
#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "content/key_bindings.h"
#include "platform/input/controls.h"
#include "platform/input/scripted_input.h"

class RandomInput {
public:
    static constexpr int64_t kPad = 7;

    // `rate` scales how often something happens (1: a busy hand on every control).
    // The keys of the named inputs in `spared` are never pressed.
    explicit RandomInput(uint64_t seed, double rate = 1.0, const std::set<std::string>& spared = {})
        : random_(seed), rate_(rate) {
        for (const auto& [name, bindings] : content::defaultKeyBindings()) {
            if (spared.count(name) != 0) continue;
            for (const std::string& binding : bindings) {
                const size_t at = binding.find("key:");
                if (at != std::string::npos) {
                    if (auto key = platform::keyFromName(binding.substr(at + 4))) keys_.push_back(*key);
                }
            }
        }
        for (const char* name : {"f11", "tab", "1", "m", "delete", "home"}) {
            if (auto key = platform::keyFromName(name)) keys_.push_back(*key);
        }
    }

    platform::ScriptedInput next(platform::Vec2 screen) {
        platform::ScriptedInput input;
        if (!padAdded_) {
            input.padAdded(kPad);
            padAdded_ = true;
        }
        for (int finger = 0; finger < int(fingers_.size()); ++finger) moveFinger(input, finger, screen);
        if (happens(0.05)) toggleKey(input);
        if (happens(0.03)) mouse(input, screen);
        if (happens(0.04)) padButton(input);
        if (happens(0.04)) input.padAxis(kPad, platform::PadAxis(pick(int(platform::kPadAxisCount))), uniform(-1.0f, 1.0f));
        if (happens(0.001)) {
            // Unplugged and back: the game must cope with the pad going away mid-press.
            input.padRemoved(kPad);
            padAdded_ = false;
        }
        return input;
    }

private:
    struct Finger {
        bool down = false;
        platform::Vec2 at{0.0f};
    };

    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    bool happens(double p) { return chance(p * rate_); }
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

    platform::Vec2 somewhere(platform::Vec2 screen) {
        // Half the time a corner of the screen, where the HUD's buttons and the joystick sit.
        if (chance(0.5)) {
            const float x = chance(0.5) ? uniform(0.0f, 0.3f) : uniform(0.7f, 1.0f);
            return platform::Vec2(x * screen.x, uniform(0.0f, 0.35f) * screen.y);
        }
        return platform::Vec2(uniform(-0.02f, 1.02f) * screen.x, uniform(-0.02f, 1.02f) * screen.y);
    }

    void moveFinger(platform::ScriptedInput& input, int finger, platform::Vec2 screen) {
        Finger& f = fingers_[size_t(finger)];
        if (!f.down) {
            if (happens(0.04)) {
                f.down = true;
                f.at = somewhere(screen);
                input.touchDown(finger + 1, f.at);
            }
            return;
        }
        if (chance(0.08)) {
            f.down = false;
            if (chance(0.1)) {
                input.touchCancel(finger + 1);
            } else {
                input.touchUp(finger + 1, f.at);
            }
        } else if (chance(0.5)) {
            // Small drags and the odd long fling (a swipe).
            const float reach = chance(0.1) ? 0.3f : 0.02f;
            f.at += platform::Vec2(uniform(-reach, reach) * screen.x, uniform(-reach, reach) * screen.y);
            input.touchMove(finger + 1, f.at);
        }
    }

    void toggleKey(platform::ScriptedInput& input) {
        const platform::Key key = keys_[size_t(pick(int(keys_.size())))];
        bool& held = keysHeld_[key];
        held ? input.keyUp(key) : input.keyDown(key);
        held = !held;
    }

    void mouse(platform::ScriptedInput& input, platform::Vec2 screen) {
        const platform::Vec2 at = somewhere(screen);
        input.mouseMove(at);
        if (chance(0.3)) {
            const auto button = chance(0.7) ? platform::MouseButton::Left : platform::MouseButton::Right;
            mouseHeld_ ? input.mouseUp(button, at) : input.mouseDown(button, at);
            mouseHeld_ = !mouseHeld_;
        }
    }

    void padButton(platform::ScriptedInput& input) {
        const int button = pick(int(platform::kPadButtonCount));
        padHeld_[size_t(button)] = !padHeld_[size_t(button)];
        input.padButton(kPad, platform::PadButton(button), padHeld_[size_t(button)]);
    }

    std::mt19937_64 random_;
    double rate_;
    std::vector<platform::Key> keys_;
    std::map<platform::Key, bool> keysHeld_;
    std::array<Finger, 3> fingers_{};
    std::array<bool, platform::kPadButtonCount> padHeld_{};
    bool mouseHeld_ = false;
    bool padAdded_ = false;
};
