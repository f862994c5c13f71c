// input_handlers.cpp — the fight's keyboard and tick handlers and their hooking.
#include "input/input_handlers.h"

#include "platform/platform.h"

const uint8_t keyScanCodes[17] = {
    0x4B, 0x4D, 0x48, 0x50, 0x39, 0x2A, 0x36, 0x38, 0x01, // make: arrows, Space, Shifts, Alt, Esc
    0xCB, 0xCD, 0xC8, 0xD0, 0xB9, 0xAA, 0xB6, 0xB8,       // break: the same but Esc
};

uint16_t frameTicks = 0;

namespace {

KeyState* heldKeys = nullptr;
platform::InterruptHandler savedKeyboard = nullptr;
platform::InterruptHandler savedTick = nullptr;
bool installed = false;

} // namespace

void keyboardHandler() {
    uint8_t byte = platform::inPort(0x60);
    // Acknowledge the byte to the keyboard (pulse bit 7 of port B), then end the interrupt.
    uint8_t portB = platform::inPort(0x61);
    platform::outPort(0x61, uint8_t(portB | 0x80));
    platform::outPort(0x61, portB);
    platform::outPort(0x20, 0x20);
    if (!heldKeys)
        return;
    for (int i = 0; i < 17; ++i) {
        if (keyScanCodes[i] != byte)
            continue;
        if (i < 9) {
            heldKeys->flags[i] = 1; // every make code, auto-repeats included
        } else {
            heldKeys->flags[i - 9] = 0;
        }
        return;
    }
    // The overrun code: keys may have been lost, so no key counts as held any more. Esc stays
    // latched. Anything else (the E0h prefix included) changes nothing; the byte after a prefix
    // is matched as usual, so the grey arrows and right Alt act as their plain twins.
    if (byte == 0xFF) {
        for (int i = KeyLeft; i <= KeyAlt; ++i)
            heldKeys->flags[i] = 0;
    }
}

void inputTickHandler() {
    frameTicks = uint16_t(frameTicks + 1);
    if (savedTick)
        savedTick();
}

void installInputHandlers(KeyState* keys) {
    if (installed)
        return;
    heldKeys = keys;
    savedKeyboard = platform::getVector(platform::KeyboardVector);
    savedTick = platform::getVector(platform::UserTickVector);
    platform::setVector(platform::KeyboardVector, keyboardHandler);
    platform::setVector(platform::UserTickVector, inputTickHandler);
    installed = true;
}

void removeInputHandlers() {
    if (!installed)
        return;
    platform::setVector(platform::KeyboardVector, savedKeyboard);
    platform::setVector(platform::UserTickVector, savedTick);
    installed = false;
}

bool inputHandlersInstalled() {
    return installed;
}
