#pragma once
// The hitman's controller. It owns the whole player state as public fields that the match
// director, the gunmen, the HUD and the animation-state behaviours read and write directly,
// and it runs the player's per-frame update in a fixed order.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"
#include "platform/ui/ui_event.h"

namespace platform {
class Text;
class Image;
class Button;
class Slider;
class OnScreenJoystick;
class AudioSource;
class ParticleSystem;
class Rigidbody;
class Collider;
struct UiMaterial;
class Mesh;
}  // namespace platform
namespace match {
class MasterScript;
}
namespace screens {
class ShopMenuScript;
}
namespace hud {
class LaserLineScript;
}

namespace player {

class TimeManager;
class P1PhysicsScript;

class Player1Controls : public platform::ComponentOf<Player1Controls> {
public:
    static constexpr float MAX_SWIPE_TIME = 1.25f;
    static constexpr float MIN_SWIPE_DISTANCE = 0.04f;

    // Options and test switches.
    bool VibrationOn = false;
    int64_t vibrateForce = 6;
    bool GodMode = false;
    bool UnlimitedFocus = false;
    bool UnlimitedAmmo = false;
    bool FocusOff = false;
    bool debugWithArrowKeys = true;
    bool lockon = false;
    bool showraycasts = false;
    // The debug lines drawn while `showraycasts` is on: aim (green), reticule (white), shot ray
    // (red), barrel (black), close-range probe (yellow).
    struct DebugRay {
        platform::Vec3 origin{0.0f};
        platform::Vec3 direction{0.0f};
        platform::Vec4 colour{1.0f};
    };
    std::array<DebugRay, 5> debugRays() const;
    int controller = 0;

    // Vital counters. The starting values are the defaults of the "level.playerHealth",
    // "level.playerClips" and "level.playerActionPoints" settings.
    static constexpr float kStartHealth = 10.0f;
    static constexpr int kStartClips = 2;
    static constexpr int kStartActionPoints = 3;
    float Health = kStartHealth;
    float healthHitValue = 0.0f;
    int ammo = 7;
    int clips = kStartClips;
    int actionPoints = kStartActionPoints;
    bool isDead = false;
    float focusMeter = 1.0f;
    bool focusOn = false;
    bool focusRefilling = false;
    bool focusMeterEmptyTick = false;
    bool doActionMode = false;

    // Requests and one-frame pulses.
    bool swipedRight = false;
    bool swipedLeft = false;
    bool longSwipedRight = false;
    bool longSwipedLeft = false;
    bool swipedUp = false;
    bool swipedDown = false;
    platform::Vec2 startPos{0.0f};
    float startTime = 0.0f;
    bool doMelee = false;
    bool doExecute = false;
    bool doReload = false;
    bool UIPressed = false;
    float Movement = 0.0f;
    bool fireMoveStop = false;
    float timer = 1.0f;
    float shot = 0.0f;
    bool shotbool = false;  // the pending trigger pull (shot 1) has been turned into its one shot; cleared once none is pending
    bool fire = false;
    bool SingleFrameShot = false;
    bool meleeshot = false;

    // Locks.
    bool lockmovement = false;
    bool actualLockMovement = false;
    bool lockaim = false;
    bool actualLockAim = false;
    bool lockshot = false;
    bool lockdoll = false;
    bool lockMoveRight = false;
    bool lockMoveLeft = false;

    // Melee state.
    bool inMelee = false;
    bool meleekill = false;
    bool specialGrabRight = false;
    bool specialGrabLeft = false;
    int KumiKataStage = 0;
    platform::Ref<platform::Object> enemyWeMeleed;
    int sGSelection = 1;
    bool sGJudo = false;
    int doScorePopMelee = 0;
    int interactDir = 0;
    platform::Vec3 Interact{0.0f};
    platform::RaycastHit interhit;
    float bodytimer = 0.0f;
    float correctiontimer = 0.0f;
    float positionofroot = 0.0f;
    float offsetpositionofroot = 0.0f;
    float bodytime = 1.0f;

    // Movement and animation state.
    float y = 0.0f;  // the "LASVP1" axis of this frame, -1..1; raises the close-range probe
    float z = 0.0f;  // effective horizontal input of this frame, -1 (left) .. 1 (right)
    float control = 0.0f;
    float gravity = -9.81f;
    float weight = 1.0f;
    float speed = 1.2f;
    bool standing = false;
    bool wearewalking = false;
    bool wearerunning = false;
    bool sprint = false;
    bool wearesprinting = false;
    bool freesprint = true;
    bool stoppedsprintingleft = false;
    bool stoppedsprintingright = false;
    float sprintTimer = 0.0f;
    bool faceright = false;
    bool faceleft = false;
    bool xpos = false;
    bool xneg = false;
    bool onehandleft = false;
    bool onehandright = false;
    float l = 0.0f;  // seconds the one-handed turn to the left has run, 0..0.5
    float r = 0.0f;  // seconds the one-handed turn to the right has run, 0..0.5
    int laleft = 0;
    int laright = 0;
    bool enablerunshottimer = false;
    float runshottimer = 0.0f;
    int Verticality = 0;
    bool ReverseTransitionRotationLefthand = false;
    float v = 0.0f;  // progress of the hip spin of a reversing aiming walk, 0..1 (2.5 per second)
    float c = 0.0f;  // the hip spin's angle in degrees, 0..360 (lerp of 0..360 by v)
    bool punch1 = false;
    bool kick1 = false;
    bool returnright = false;
    bool returnleft = false;
    bool aimright = false;
    bool aimbottomright = false;
    bool aimdown = false;
    bool aimleft = false;
    bool aimbottomleft = false;

    // Aim state.
    float aimH = 0.0f;
    float aimV = 0.0f;
    float animH = 0.0f;
    float animV = 0.0f;
    platform::Vec3 Aim{0.0f};
    platform::Vec3 Aimmagnitude{0.0f};
    platform::Vec3 AimFollow{0.0f};
    platform::Vec3 GunAimFollow{0.0f};
    platform::Vec3 AimOrigin{0.0f};
    platform::Vec3 AimOffset{0.0f};
    platform::Vec3 positionReticule{0.0f};
    float lengthReticule = 0.0f;
    int rweaim = 0;
    float deadzone = 0.15f;
    float t = 0.0f;  // lock-on blend, 0 (stick aim) .. 1 (on the target); moves 5 per second
    platform::Ref<platform::Collider> targetcollider;
    platform::Vec3 offsetcol{0.0f};
    float startGameTimer = 0.1f;
    platform::Ref<platform::Object> EnemyWeAimAt;

    // Shot state.
    platform::RaycastHit shothit;
    platform::RaycastHit pistolhit;
    platform::RaycastHit targethit;
    platform::RaycastHit AIMhit;
    platform::RaycastHit handgunHit;
    platform::Vec3 shotaim{0.0f};
    platform::Ref<platform::Object> enemyWeHit;
    platform::Ref<platform::Rigidbody> savedlimb;
    float shotForce = 0.0f;
    bool clinghelper = false;
    bool bodyHit = false;

    // Display state.
    float focusPingPong = 0.0f;
    bool focusPPSwitch = false;
    platform::Vec4 oldFocusColor{1.0f};
    platform::Vec4 oldBloodColor{0.0f};
    bool verdictOneFrame = false;

    // Gear, bought in the shop.
    bool suitUnlocked = false;
    bool laserUnlocked = false;
    bool ammoUnlocked = false;
    bool focusUnlocked = false;
    bool focusRecoverySpeedUnlocked = false;
    bool beardUnlocked = false;

    // Scene references.
    platform::Ref<platform::Object> MScript;
    platform::Ref<TimeManager> timeManager;
    platform::Ref<platform::Object> cameraLookAtTarget;
    platform::Ref<platform::Object> GunAim;
    platform::Ref<platform::Object> AimReticule;
    platform::Ref<platform::Object> redDot;
    platform::Ref<hud::LaserLineScript> laser;  // the laser sight, switched on once bought
    platform::Ref<platform::Object> player1chest;
    platform::Ref<platform::Object> RootHips;
    platform::Ref<platform::OnScreenJoystick> joystickL;
    platform::Ref<platform::Text> ammoText;
    platform::Ref<platform::Text> clipText;
    platform::Ref<platform::Text> actionText;
    platform::Ref<platform::Image> noAmmoSign;
    platform::Ref<platform::Button> fireButton;
    platform::Ref<platform::Button> actionButton;
    platform::Ref<platform::Slider> focusSlider;
    platform::Ref<platform::Slider> healthSlider;
    platform::Ref<platform::Slider> redHealthSlider;
    platform::Ref<platform::Image> focusButtonImage;
    platform::Ref<platform::Image> focusSliderImage;
    std::shared_ptr<platform::UiMaterial> bloodOverlay;
    // Run after every hit has lowered the health: the HUD's health bar starts a run on it.
    platform::UiEvent onHealthHit;
    platform::Ref<platform::Object> Suitjacket;
    platform::Ref<platform::Object> torso;
    platform::Ref<platform::Object> beard;
    std::shared_ptr<platform::Mesh> suitShirt;  // the torso wears it once the suit is bought
    platform::Ref<screens::ShopMenuScript> shopScript;
    // Sounds by clip name: 0 pick-up, 1 reload, 2 empty click.
    std::array<std::string, 3> audioclips{"pickup", "reload", "emptyClick"};
    // Copied at hit points.
    platform::Ref<platform::Object> bullethole;
    platform::Ref<platform::Object> PinkMist;
    platform::Ref<platform::Object> TargetSpark;
    // Played in place at the pistol.
    platform::Ref<platform::ParticleSystem> muzzle;
    platform::Ref<platform::ParticleSystem> Cartridge;
    platform::Ref<platform::ParticleSystem> SmokeEffectBarrel;
    platform::Ref<platform::ParticleSystem> SmokeEffectCartridge;

    // Found at set-up.
    platform::Ref<platform::Object> Player1;
    platform::Ref<match::MasterScript> Masterscript;
    platform::Ref<platform::AudioSource> audioS;
    platform::Ref<P1PhysicsScript> P1Physics;

    void onStart() override;
    void onUpdate() override;
    // The hips' corrections on top of the animated pose (Player1Controls_movement.cpp).
    void onLateUpdate() override;
    bool invokeMethod(std::string_view name) override;

    // Melee buttons (Player1Controls_melee.cpp): a grab (or, while holding, a throw) and an
    // execution, each a one-frame pulse.
    void domelee();
    void doexecute();

    // Animation events of the player's clips.
    void EndMeleeKill() { meleekill = false; }
    void StopPlayerMovement();

    // A gunman's shot hit: the damage comes off the health, then onHealthHit runs.
    void HealthSystem(float healthHitValue_);
    // Started by the gunman that hit, on itself: they stop if it is removed first.
    platform::Sequence DoBloodFlash();
    platform::Sequence GotHitInBody();

    // One-frame pulses: a request flag true for exactly one frame.
    platform::Sequence meleeoneframe();
    platform::Sequence executeoneframe();

    // Touch and keyboard input (Player1Controls_input.cpp).
    void PhoneControlsMoving();
    void PhoneControlsShooting();
    void FireButton();
    void FireMoveStop();
    void mouseToVector();

    // Focus, action mode and health (Player1Controls_focus.cpp).
    void TurnOnFocus();
    void doactionmode();
    void FocusSystem();

    // Shooting (Player1Controls_shooting.cpp): the two trigger requests, the empty-pistol sign
    // (NoAmmoIndicator.cpp) and the muzzle phase and kill push, called by name after a delay.
    platform::Sequence FireShotCoRo();
    platform::Sequence ShotOverrider();
    // One trigger pull: a shot, a reload with it, or the empty click; on the move, a slow-down.
    void pullTrigger(bool vibrate);
    platform::Sequence NoAmmoIndicator();
    void fireshot();
    void fireend();
    void addforceonlimb();

    // Purchases from the shop (Player1Controls_upgrades.cpp): refills, and gear for the rest of
    // the run, which every update then applies to the hitman's looks.
    void BuySyringe();
    void BuyAmmo();
    void BuyFocus();
    void UnlockSuit();
    void UnlockLaser();
    void UnlockAmmo();
    void UnlockFocus();
    void UnlockFocusMoreSpeed();
    void UnlockBeard();
    void UpgradeSystemValues();

private:
    // Update steps, each in the file of its concern.
    void walkButton();               // input
    void actionPointText();          // focus
    void deathCheck();               // focus
    void movementSprintAndGait();    // movement (Player1Controls_movement.cpp)
    void pinToPlane();               // movement
    void runAndShootClock();         // movement
    void aimAndReticule();           // movement, with the joystick aim of input
    void reticuleFacingAndTurns();   // movement
    void ammoCounterTexts();         // shooting (Player1Controls_shooting.cpp)
    void reloadAndShotRay();         // shooting
    void spendShot();                // shooting
    void aimProbes();                // shooting
    void gripStagesAndExecution();   // melee (Player1Controls_melee.cpp)
    void holdPullAndProbe();         // melee
    void barrelAndExecutionRay();    // melee
    void executionBodyCorrection();  // melee
    // What a shot or the execution ray does to what it struck (shooting).
    void strike(const platform::RaycastHit& hit, platform::Object& struck, const platform::Vec3& sparkAt, bool execution);
    void applyTestSwitches();
    void releaseLocks();
    // Helpers of the input, movement and focus steps.
    void vibrate();                            // input: a short buzz when vibration is on
    void applySwipesToMovement();              // input: the gestures raised so far move or execute
    void joystickAim();                        // input: the stick's value becomes the aim
    void lockOnAim();                          // movement: the aim assist toward a lock-on target
    void drawDebugRays();                      // movement
    void faceAndLookBack();                    // movement
    void oneHandedTurns();                     // movement
    void setFocusButtonInteractable(bool on);  // focus
    void disableActionButton();                // focus
};

}  // namespace player
