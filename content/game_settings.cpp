#include "content/game_settings.h"

#include "content/key_bindings.h"
#include "enemy/EnemyPhysicsScript.h"
#include "match/MasterScript.h"
#include "platform/runtime/settings_catalogue.h"
#include "player/Player1Controls.h"

namespace content {

platform::SettingsSchema gameSettingsSchema() {
    platform::SettingsSchema schema = platform::engineSettingsSchema();
    platform::addDefaultBindings(schema, defaultKeyBindings());

    // Test switches: all off when shipped.
    schema.addBool("development", "GodMode", false);
    schema.addBool("development", "UnlimitedFocus", false);
    schema.addBool("development", "UnlimitedAmmo", false);
    schema.addBool("development", "FocusOff", false);

    // The level's scene settings.
    schema.addFloat("level", "frequency", match::MasterScript::kStartFrequency, 0.0f, 5.0f);
    schema.addBool("level", "spawnEnabled", true);
    schema.addFloat("level", "playerHealth", player::Player1Controls::kStartHealth, 0.1f, 10.0f);
    schema.addInt("level", "playerClips", player::Player1Controls::kStartClips, 0, 2);
    schema.addInt("level", "playerActionPoints", player::Player1Controls::kStartActionPoints, 0, 3);
    schema.addBool("level", "lockon", false);
    schema.addBool("level", "showraycasts", false);
    schema.addBool("level", "debugWithArrowKeys", true);

    // The gunman template.
    schema.addFloat("gunman", "randomShotTime", 0.0f, 0.0f, 1.0f);
    schema.addFloat("gunman", "movespeed", enemy::EnemyPhysicsScript::kMoveSpeed, 1.0f, 100.0f);
    schema.addBool("gunman", "lockon", false);
    schema.addBool("gunman", "showraycasts", false);
    return schema;
}

}  // namespace content
