#pragma once
// The built-in player in the fight. Each frame it surveys the living gunmen of the wave, then,
// with its one finger, does the most pressing of: stopping a walk that has arrived, switching
// focus or action mode on when pressed by a crowd, aiming at a head through the joystick and
// firing through the fire button (an empty magazine is reloaded by firing, as the game wants),
// walking over a dropped pistol when the spare magazines have run out, grabbing a gunman within
// reach (or walking up to one when out of rounds), throwing him
// in action mode and executing him, stepping back from a crowd on one side, and keeping to the
// middle of the floor, away from where gunmen come in.
#include <cstdint>
#include <random>
#include <vector>

#include "match/MasterScript.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Object;
}
namespace enemy {
class EnemyControls;
}

namespace app {

class AutoplayHand;
class AutoplayView;

class AutoplayFight {
public:
    explicit AutoplayFight(uint64_t seed) : rng_(seed) {}

    void play(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);

private:
    struct Gunman {
        const enemy::EnemyControls* controls = nullptr;
        platform::Object* root = nullptr;
        platform::Vec3 head{0.0f};
        float dx = 0.0f;  // from the hitman, + to his right
        bool standing = false;
        bool ready = false;  // standing and about to fire
    };
    enum class Walk { None, ToGun, Away, Home, ToGrab };

    // A new level (a new run) starts with nothing planned.
    void forgetPlans();
    void survey(const AutoplayView& view);
    bool keepWalking(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    bool pressedByCrowd(const AutoplayView& view, AutoplayHand& hand);
    // The grab, the throw and the execution; true while a hold or an execution is under way.
    bool melee(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    const Gunman* grabbable() const;
    bool shoot(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    bool startWalk(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    void walkTo(const AutoplayView& view, AutoplayHand& hand, Walk why, float x, uint64_t until);
    void stopWalking(const AutoplayView& view, AutoplayHand& hand);
    const Gunman* chooseTarget(uint64_t frame);
    platform::Object* nearestLooseGun(const AutoplayView& view, uint64_t frame);
    bool skipped(const platform::Object* root, uint64_t frame) const;
    // A horizontal swipe on the right half: +-1 walks, +-2 sprints, 0 stops.
    void swipe(const AutoplayView& view, AutoplayHand& hand, int kind);

    std::mt19937_64 rng_;
    platform::Ref<match::MasterScript> level_;
    std::vector<Gunman> gunmen_;
    platform::Vec3 hitman_{0.0f};
    int nearLeft_ = 0;  // standing gunmen close by on each side
    int nearRight_ = 0;
    int readyNear_ = 0;     // gunmen about to fire within the screen
    int readyClose_ = 0;    // ... and close by
    int crowd_ = 0;         // gunmen standing within the screen
    float closest_ = 0.0f;  // the nearest gunman on his floor, and his side
    int closestSide_ = 0;

    // Shooting.
    platform::Ref<platform::Object> target_;
    int pullsAtTarget_ = 0;
    float aimJitter_ = 0.0f;
    uint64_t nextPull_ = 0;
    struct Skip {
        platform::Ref<platform::Object> root;
        uint64_t until = 0;
    };
    std::vector<Skip> skips_;

    // Melee.
    platform::Ref<platform::Object> grabTarget_;
    uint64_t nextMelee_ = 0;
    bool throwing_ = false;  // this hold ends in a throw before the execution

    // Walking.
    Walk walk_ = Walk::None;
    int walkSide_ = 0;
    float walkToX_ = 0.0f;
    uint64_t walkUntil_ = 0;
    uint64_t nextWalk_ = 0;
    platform::Ref<platform::Object> gun_;
    std::vector<platform::Ref<platform::Object>> looseGuns_;
    int killsSeen_ = -1;
    uint64_t nextGunSearch_ = 0;
};

}  // namespace app
