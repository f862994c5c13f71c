// port_keys.cpp — the port keys' table: each by its place on the board, in both namings.
#include "platform/port/port_keys.h"

#include <cstring>

namespace {

struct PortKeyPlace {
    uint16_t usage;
    const char* code;
    port::PortKey key;
};

const PortKeyPlace portKeys[] = {
    {0x48, "Pause", port::PortKey::Pause},     {0x42, "F9", port::PortKey::Training},
    {0x43, "F10", port::PortKey::PictureMode}, {0x44, "F11", port::PortKey::Fullscreen},
    {0x45, "F12", port::PortKey::Screenshot},  {0x46, "PrintScreen", port::PortKey::Screenshot},
    {0x41, "F8", port::PortKey::VgaLook},
};

constexpr uint16_t EnterUsage = 0x28, EscUsage = 0x29;

bool is(uint16_t usage, const char* code, uint16_t wantUsage, const char* wantCode) {
    return usage ? usage == wantUsage : code && std::strcmp(code, wantCode) == 0;
}

} // namespace

namespace port {

PortKey portKeyOf(uint16_t usage, const char* code, bool alt, bool escLeaves) {
    for (const PortKeyPlace& p : portKeys) {
        if (is(usage, code, p.usage, p.code))
            return p.key;
    }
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
