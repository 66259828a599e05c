/*
 * Passes rumble, web address and quit requests to SDL or the engine. Rumble and address requests
 * are noted in the module's lists before SDL is tried, so the lists also hold requests that SDL
 * then fails to carry out. Without SDL, those two are only noted and logged. An address must first
 * pass a check of its scheme, characters and host.
 */
#include "platform/device/device_module.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Only the text is lowercased, so the prefix must be given in lower case. A text shorter than the
// prefix does not match.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in the log: control characters shown as \xNN, so an address
// cannot forge log lines, and long ones shortened.
std::string printable(const std::string& text) {
    std::string out;
    // The limit counts input bytes; escapes can make the result up to four times longer.
    for (size_t i = 0; i < text.size() && i < 200; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += char(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

// An open game controller to rumble, if SDL has one.
SDL_GameController* rumbler() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Looks up by instance id, which finds only controllers already opened; the loop index is
        // a device index, so it is converted first.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) return pad;
    }
    return nullptr;
}

}  // namespace

bool isOpenableAddress(const std::string& address) {
    size_t schemeEnd = 0;
    if (startsWithNoCase(address, "https://")) {
        schemeEnd = 8;
    } else if (startsWithNoCase(address, "http://")) {
        schemeEnd = 7;
    } else {
        return false;
    }
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    size_t hostEnd = address.find_first_of("/?#", schemeEnd);
    std::string host = address.substr(schemeEnd, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeEnd);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

DeviceModule::DeviceModule(Engine& engine, bool useSdl) : engine_(engine), useSdl_(useSdl) {}

void DeviceModule::vibrate(int milliseconds) {
    // A negative length would become a huge unsigned duration in the rumble call.
    if (milliseconds <= 0) return;
    vibrations_.push_back(milliseconds);
    if (useSdl_) {
        if (SDL_GameController* pad = rumbler()) {
            if (SDL_GameControllerRumble(pad, 0xC000, 0xC000, Uint32(milliseconds)) == 0) return;
        }
    }
    log("device: vibrate ", milliseconds, " ms (no gamepad to rumble)");
}

bool DeviceModule::openUrl(const std::string& address) {
    if (!isOpenableAddress(address)) {
        log("device: refused to open \"", printable(address), "\": only http and https addresses are opened");
        return false;
    }
    opened_.push_back(address);
    if (!useSdl_) {
        log("device: would open ", address, " (no browser in headless runs)");
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        log("device: cannot open ", address, ": ", SDL_GetError());
        return false;
    }
    return true;
}

void DeviceModule::quit() { engine_.requestQuit(); }

DeviceModule& installDevice(Engine& engine, bool useSdl) {
    return engine.addModule(std::make_unique<DeviceModule>(engine, useSdl));
}

}  // namespace platform
