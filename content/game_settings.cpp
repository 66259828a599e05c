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
    // The development keys: "Reset" (F9) and the key "1" leave the run at once, and in the menu
    // the minus key wipes the whole profile; a player's stray key must do neither.
    schema.addBool("development", "DevelopmentKeys", false);

    // The controls card a first run opens with; putting it away turns this off, and turning it
    // on again brings the card back at the next level start.
    schema.addBool("help", "controlsCard", true);

    // The menu's outward links, opened in the system browser (only http and https addresses
    // are ever handed over).
    schema.addString("links", "paypal", "https://www.paypal.com/donate/?hosted_button_id=OSTRELGAME");
    schema.addString("links", "youtube", "https://www.youtube.com/@ostrelgame");
    schema.addString("links", "discord", "https://discord.gg/ostrelgame");
    schema.addString("links", "twitter", "https://twitter.com/ostrelgame");
    schema.addString("links", "deviantart", "https://www.deviantart.com/ostrelgame");

    // The level's scene settings.
    schema.addFloat("level", "frequency", match::MasterScript::kStartFrequency, 0.0f, 5.0f);
    schema.addBool("level", "spawnEnabled", true);
    schema.addFloat("level", "playerHealth", player::Player1Controls::kStartHealth, 0.1f, 10.0f);
    schema.addInt("level", "playerClips", player::Player1Controls::kStartClips, 0, 2);
    schema.addInt("level", "playerActionPoints", player::Player1Controls::kStartActionPoints, 0, 3);
    schema.addBool("level", "lockon", false);
    schema.addBool("level", "showraycasts", false);
    schema.addBool("level", "debugWithArrowKeys", true);
    // The side indicators' flash, in frames: it peaks at indicatorFadePeak and is gone at
    // indicatorFadeLength.
    schema.addFloat("level", "indicatorFadeLength", 40.0f, 2.0f, 600.0f);
    schema.addFloat("level", "indicatorFadePeak", 8.0f, 1.0f, 599.0f);

    // The gunman template.
    schema.addFloat("gunman", "randomShotTime", 0.0f, 0.0f, 1.0f);
    schema.addFloat("gunman", "movespeed", enemy::EnemyPhysicsScript::kMoveSpeed, 1.0f, 100.0f);
    schema.addBool("gunman", "lockon", false);
    schema.addBool("gunman", "showraycasts", false);
    return schema;
}

}  // namespace content
