// Vibration, links and quitting, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device_module.h"

using namespace platform;

namespace {

// Checks the device module without real hardware, judging it by its log lines and its own records.
// SetUp routes the log into lines and TearDown undoes that before the members are destroyed, since
// the observer captures the fixture. The engine is declared before the module that is installed
// into it, because members are initialised in that order.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        setLogObserver([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        setLogObserver({});
        setLogToStderr(true);
    }
    Engine engine{EngineOptions{}};
    DeviceModule& device = installDevice(engine, false);
    std::vector<std::string> lines;
};

TEST_F(DeviceTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.youtube.com/@ostrel", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b#c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--fake log line", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Emptied for each address, so the size check below proves exactly one line per attempt,
        // opened or refused.
        lines.clear();
        EXPECT_EQ(device.openUrl(c.address), c.opens) << c.address;
        ASSERT_EQ(lines.size(), 1u) << c.address;
        if (!c.opens) {
            EXPECT_EQ(lines[0].find("device: refused to open \""), 0u) << lines[0];
        }
    }
    // The refused addresses are not recorded: only the first three cases count.
    EXPECT_EQ(device.openedAddresses().size(), 3u);
    // A refused address cannot break the log into two lines.
    EXPECT_EQ(
        std::string(
            "device: refused to open \"https://example.org/\\x0a--fake log line\": only http and https addresses are opened"),
        [&] {
            lines.clear();
            device.openUrl("https://example.org/\n--fake log line");
            return lines.at(0);
        }());
}

TEST_F(DeviceTest, VibrationWithoutAGamepadIsALogLineAndQuitEndsTheRun) {
    device.vibrate(6);
    device.vibrate(0);
    // A vibration of 0 is neither recorded nor logged, so the one entry and the one line both come
    // from the 6.
    EXPECT_EQ(device.vibrations(), std::vector<int>{6});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "device: vibrate 6 ms (no gamepad to rumble)");
    EXPECT_FALSE(engine.quitRequested());
    // Quitting only raises a request on the engine, so the test carries on and can read it.
    device.quit();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
