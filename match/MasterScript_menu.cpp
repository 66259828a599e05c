// The pause menu's operations, the development keys and the ways out of the level: back to the
// main menu or a fresh run, each after the same clean-up and a short wait in real time.
#include "match/MasterScript.h"
#include "match/scene_change.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "player/Player1Controls.h"

namespace match {

using platform::Object;

// Opening only raises the flag, and menuKeysAndFreeze does the locking when it sees it. Closing
// has to call unlockPlayer here, because dropping the flag alone brings back the buttons but
// leaves aim and movement locked.
void MasterScript::EnableGameMenuThroughtouchButton() {
    DoVibrate();
    if (!gameMenuEnabled) {
        gameMenuEnabled = true;
    } else {
        unlockPlayer();
        gameMenuEnabled = false;
    }
}

void MasterScript::DisableMenu() {
    gameMenuEnabled = false;
    unlockPlayer();
}

// Holds the flag down for four frames, so anything that raises it again in between is overruled at
// the next step. It does not call unlockPlayer.
platform::Sequence MasterScript::CloseGameMenu() {
    for (int i = 0; i < 4; ++i) {
        gameMenuEnabled = false;
        co_await platform::nextFrame();
    }
}

void MasterScript::selectResume() { invokeLater("resumeSelect", 0.1f); }

void MasterScript::resumeSelect() {
    auto* ui = engine().service<platform::UiModule>();
    if (ui != nullptr && resume) ui->setSelected(&resume->object());
}

// Maps a method's name to its call. The string must match the one given to invokeLater, so a new
// delayed method needs its own branch here; an unknown name returns false.
bool MasterScript::invokeMethod(std::string_view name) {
    if (name == "resumeSelect") {
        resumeSelect();
        return true;
    }
    return false;
}

// Bodies go first and the load comes last, so the fight is gone while loadscene waits. With
// `gameMenuEnabled` down, the next menuKeysAndFreeze hides the menu page.
void MasterScript::loadMainMenu() {
    destroyRigidBodyRoots(scene());
    if (Object* panel = currencyPanel.get()) panel->setActive(false);
    if (Object* panel = shopPanel.get()) panel->setActive(false);
    gameMenuEnabled = false;
    startSequence(loadscene());
}

void MasterScript::loadLevel() {
    destroyRigidBodyRoots(scene());
    if (Object* panel = currencyPanel.get()) panel->setActive(false);
    if (Object* panel = shopPanel.get()) panel->setActive(false);
    gameMenuEnabled = false;
    startSequence(restart());
}

// Both rely on the default wait of 0.1 s, counted in real time because an open panel may have all
// but stopped scaled time.
platform::Sequence MasterScript::loadscene() { return loadSceneAfterRealWait(engine(), kMainMenuScene); }
platform::Sequence MasterScript::restart() { return loadSceneAfterRealWait(engine(), kLevelScene); }

void MasterScript::DoVibrate() {
    player::Player1Controls* hitman = P1Script.get();
    if (hitman == nullptr || !hitman->VibrationOn) return;
    // The cast drops the fraction: a force of 40.9 vibrates as 40.
    if (auto* device = engine().service<platform::DeviceModule>()) device->vibrate(int(hitman->vibrateForce));
}

void MasterScript::AllRBSToKinematic(bool kinematicOn) {
    for (platform::Rigidbody* body : scene().findObjectsOfType<platform::Rigidbody>(true)) {
        if (body->object().isTemplate()) continue;
        body->setKinematic(!kinematicOn);
    }
}

void MasterScript::developmentKeysStep() {
    if (!developmentKeys) return;
    const auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    // Both load at once, without the clean-up of the menu's ways out.
    if (input->getButtonDown("Reset")) engine().loadScene(kDevelopmentScene);
    if (input->getKeyDown("1")) engine().loadScene(kLevelScene);
}

}  // namespace match
