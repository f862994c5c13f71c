// port_keys.cpp — the port keys as the game comes: the defaults' bindings (settings_model.cpp),
// in both namings, with Alt+Enter and the Esc that leaves fullscreen, which are fixed.
#include "platform/port/port_keys.h"

#include <cstring>

#include "platform/port/bindings.h"
#include "platform/port/places.h"

namespace {

// Tells what a key means under the default bindings, whatever the player has bound since. Either
// naming of a key is reduced to one usage byte, looked up as an Action and translated to a
// PortKey; the fixed Enter and Esc cases are tried only when that finds nothing.
constexpr uint16_t EnterUsage = 0x28, EscUsage = 0x29;

// A nonzero usage decides alone and the code is not looked at; with neither, nothing matches.
bool is(uint16_t usage, const char* code, uint16_t wantUsage, const char* wantCode) {
    return usage ? usage == wantUsage : code && std::strcmp(code, wantCode) == 0;
}

} // namespace

namespace port {

PortKey portKeyOf(uint16_t usage, const char* code, bool alt, bool escLeaves) {
    static const Settings defaults = defaultSettings();
    // A usage above 255 becomes 0 rather than being cut to its low byte, where 0x13A would pass
    // for 0x3A.
    uint8_t place = usage ? (usage < 256 ? uint8_t(usage) : 0) : usageOfCode(code);
    switch (actionOfKey(defaults, place)) {
    case Action::Options:
        return PortKey::Options;
    case Action::Pause:
        return PortKey::Pause;
    case Action::Training:
        return PortKey::Training;
    case Action::PictureMode:
        return PortKey::PictureMode;
    case Action::VgaLook:
        return PortKey::VgaLook;
    case Action::Fullscreen:
        return PortKey::Fullscreen;
    case Action::Screenshot:
        return PortKey::Screenshot;
    default:
        break;
    }
    // isEnter in port.cpp relies on this: Enter gives Fullscreen with alt and None without, while
    // a key bound to Fullscreen gives it both times.
    if (alt && is(usage, code, EnterUsage, "Enter"))
        return PortKey::Fullscreen;
    if (escLeaves && is(usage, code, EscUsage, "Escape"))
        return PortKey::LeaveFullscreen;
    return PortKey::None;
}

const char* portKeyName(PortKey key) {
    switch (key) {
    case PortKey::None:
        return "none";
    case PortKey::Options:
        return "options";
    case PortKey::Pause:
        return "pause";
    case PortKey::Training:
        return "training";
    case PortKey::PictureMode:
        return "picture mode";
    case PortKey::Fullscreen:
        return "fullscreen";
    case PortKey::Screenshot:
        return "screenshot";
    case PortKey::LeaveFullscreen:
        return "leave fullscreen";
    case PortKey::VgaLook:
        return "vga look";
    }
    return "none";
}

} // namespace port
