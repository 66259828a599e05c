// The game's key bindings: the shipped settings file carries them as they are in code, and the
// game's settings give them to the input service as its defaults.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/game_settings.h"
#include "content/key_bindings.h"
#include "platform/core/log.h"
#include "platform/input/input_settings.h"
#include "platform/settings/settings.h"

using namespace platform;

namespace {

class BindingFileTest : public ::testing::Test {
protected:
    void SetUp() override { setLogToStderr(false); }
    std::string write(const std::string& text) {
        path = (std::filesystem::temp_directory_path() / ("ostrel-bindings-" + std::to_string(::getpid()) + ".json")).string();
        std::ofstream(path) << text;
        return path;
    }
    void TearDown() override {
        std::filesystem::remove(path);
        setLogToStderr(true);
    }
    std::string path;
};

TEST_F(BindingFileTest, TheShippedSettingsFileCarriesTheDefaultBindings) {
    // Only the input section: the other sections belong to other services.
    std::ifstream shipped(std::string(OSTREL_SOURCE_DIR) + "/assets/settings.json");
    nlohmann::json all = nlohmann::json::parse(shipped);
    ASSERT_TRUE(all.contains("input"));
    nlohmann::json inputOnly = {{"input", all["input"]}};
    Settings settings(content::gameSettingsSchema());
    auto error = settings.loadFile(write(inputOnly.dump()));
    ASSERT_FALSE(error) << *error;
    for (const auto& [name, bindings] : content::defaultKeyBindings()) {
        EXPECT_EQ(settings.getStringList(kBindingsSection, name), bindings) << name;
    }
    EXPECT_EQ(settings.keys(kBindingsSection).size(), content::defaultKeyBindings().size());
}

}  // namespace
