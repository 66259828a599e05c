#pragma once
// The device services the game asks for: vibration, opening a web address in the system
// browser, and quitting. Vibration uses a connected gamepad's rumble, otherwise it is a log line
// (a phone build would call the phone's vibrator). Only http and https addresses are opened;
// anything else is refused with a log line. Headless runs open nothing and vibrate nothing, but
// keep a record tests can read.
#include <string>
#include <vector>

#include "platform/core/engine_module.h"

namespace platform {

class Engine;

// Whether an address may be handed to the browser: http:// or https:// with a host, and no
// spaces or control characters.
bool isOpenableAddress(const std::string& address);

class DeviceModule : public EngineModule {
public:
    // useSdl: real rumble and browser; false in headless runs.
    DeviceModule(Engine& engine, bool useSdl);

    void vibrate(int milliseconds);
    // True when the address was handed to the browser (or, headless, would have been).
    bool openUrl(const std::string& address);
    void quit();

    const std::vector<int>& vibrations() const { return vibrations_; }
    const std::vector<std::string>& openedAddresses() const { return opened_; }

private:
    Engine& engine_;
    bool useSdl_;
    std::vector<int> vibrations_;
    std::vector<std::string> opened_;
};

DeviceModule& installDevice(Engine& engine, bool useSdl);

}  // namespace platform
