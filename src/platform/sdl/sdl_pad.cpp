// sdl_pad.cpp — game controllers, through SDL's game controller API, plugged in and out at any
// time. Each button, trigger and stick direction presses a key of the keyboard (the mapping of
// sdl_settings.h), and the pad sends exactly that key's scan code bytes through the keyboard's
// path: a make code when the key goes down, repeated make codes while it is held (as a PC
// keyboard's typematic repeat does), a break code when it comes up. The game cannot tell a pad
// from the keyboard.
//
// Which table applies is decided at the moment an input goes down: the fight table while the
// game's own keyboard handler is installed (a fight), the menu table otherwise. An input that
// goes up always lets go of the key it pressed, so a button held across the end of a fight is
// released cleanly. Two inputs on one key (a shoulder and its trigger) hold it until both are up.
#include "platform/sdl/sdl_pad.h"

#include <cstdio>
#include <cstring>

#include "platform/pc/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_pause.h"
#include "platform/sdl/sdl_settings.h"
#include "platform/sdl/window.h"

namespace {

constexpr int MaxPads = 4;
constexpr int16_t PressAt = 16000; // an axis past this presses; back under ReleaseAt lets go
constexpr int16_t ReleaseAt = 8000;
constexpr uint64_t RepeatDelayMicros = 500000; // a PC keyboard's default typematic delay
constexpr uint64_t RepeatMicros = 92000;       // and rate, about 10.9 a second

struct ScanCode {
    uint8_t code;
    bool grey;
};

const ScanCode keyCodes[int(sdl::PadKey::Count)] = {
    {0, false},    {0x39, false}, {0x2A, false}, {0x36, false}, {0x01, false},
    {0x1C, false}, {0x48, true},  {0x50, true},  {0x4B, true},  {0x4D, true},
    {0x15, false}, {0x31, false}, {0x38, false}};

struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    sdl::PadKey pressed[sdl::PadInputCount]; // the key each input holds down, or None
};

struct Pads {
    Pad pads[MaxPads];
    uint8_t holders[int(sdl::PadKey::Count)]; // inputs holding each key
    uint64_t nextRepeat[int(sdl::PadKey::Count)];
    bool opened;
    char lastName[64];
};

Pads state;

uint64_t wallMicros() {
    return SDL_GetTicks64() * 1000;
}

bool inFight() {
    return platform::getVector(platform::KeyboardVector) != pc::biosKeyboardHandler;
}

void keyDown(sdl::PadKey key) {
    int k = int(key);
    if (key == sdl::PadKey::None || state.holders[k]++ > 0)
        return;
    sdl::sendScanCode(keyCodes[k].code, keyCodes[k].grey, false);
    state.nextRepeat[k] = wallMicros() + RepeatDelayMicros;
}

void keyUp(sdl::PadKey key) {
    int k = int(key);
    if (key == sdl::PadKey::None || state.holders[k] == 0 || --state.holders[k] > 0)
        return;
    sdl::sendScanCode(keyCodes[k].code, keyCodes[k].grey, true);
}

void setInput(Pad& pad, sdl::PadInput input, bool down) {
    sdl::PadKey& held = pad.pressed[input];
    if (window::options().replaying)
        return; // a replay's keys are the journal's
    if (down && held == sdl::PadKey::None && sdl::paused()) {
        sdl::resumeGame(); // any button goes on; it presses nothing
        return;
    }
    if (down && held == sdl::PadKey::None) {
        const sdl::Settings& s = sdl::settings();
        held = (inFight() ? s.fightPad : s.menuPad)[input];
        keyDown(held);
    } else if (!down && held != sdl::PadKey::None) {
        keyUp(held);
        held = sdl::PadKey::None;
    }
}

// An axis past its press point is down; it stays down until it comes back under the release
// point, so a stick resting near the line does not chatter.
void setAxis(Pad& pad, sdl::PadInput input, int value) {
    bool held = pad.pressed[input] != sdl::PadKey::None;
    if (!held && value > PressAt) {
        setInput(pad, input, true);
    } else if (held && value < ReleaseAt) {
        setInput(pad, input, false);
    }
}

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : state.pads) {
        if (pad.controller && pad.id == id)
            return &pad;
    }
    return nullptr;
}

void addPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (findPad(id))
        return; // pads plugged in at the start are announced twice
    for (Pad& pad : state.pads) {
        if (pad.controller)
            continue;
        pad = Pad{};
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (!pad.controller)
            return;
        pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
        const char* name = SDL_GameControllerName(pad.controller);
        std::snprintf(state.lastName, sizeof state.lastName, "%s", name ? name : "a pad");
        return;
    }
}

void removePad(Pad& pad) {
    for (int i = 0; i < sdl::PadInputCount; ++i)
        setInput(pad, sdl::PadInput(i), false);
    SDL_GameControllerClose(pad.controller);
    pad.controller = nullptr;
}

int buttonInput(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return sdl::PadA;
    case SDL_CONTROLLER_BUTTON_B:
        return sdl::PadB;
    case SDL_CONTROLLER_BUTTON_X:
        return sdl::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return sdl::PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
        return sdl::PadBack;
    case SDL_CONTROLLER_BUTTON_START:
        return sdl::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return sdl::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return sdl::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return sdl::PadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return sdl::PadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return sdl::PadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return sdl::PadDpadRight;
    default:
        return -1; // guide, sticks pressed, paddles: not mapped
    }
}

} // namespace

namespace sdl {

void padOpen() {
    if (state.opened)
        return;
    state = Pads{};
    state.opened = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
}

void padClose() {
    if (!state.opened)
        return;
    for (Pad& pad : state.pads) {
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    state = Pads{};
}

bool padEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        addPad(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (Pad* pad = findPad(e.cdevice.which))
            removePad(*pad);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = findPad(e.cbutton.which);
        int input = buttonInput(e.cbutton.button);
        if (pad && input >= 0)
            setInput(*pad, PadInput(input), e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = findPad(e.caxis.which);
        if (!pad)
            return true;
        int v = e.caxis.value;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            setAxis(*pad, PadLeftTrigger, v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            setAxis(*pad, PadRightTrigger, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTX:
            setAxis(*pad, PadStickLeft, -v);
            setAxis(*pad, PadStickRight, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            setAxis(*pad, PadStickUp, -v);
            setAxis(*pad, PadStickDown, v);
            break;
        default:
            break;
        }
        return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true; // the game controller events above carry the same
    default:
        return false;
    }
}

void padRepeat() {
    uint64_t micros = wallMicros();
    for (int k = 1; k < int(PadKey::Count); ++k) {
        if (state.holders[k] == 0 || micros < state.nextRepeat[k])
            continue;
        sendScanCode(keyCodes[k].code, keyCodes[k].grey, false);
        state.nextRepeat[k] += RepeatMicros;
        if (state.nextRepeat[k] <= micros)
            state.nextRepeat[k] = micros + RepeatMicros; // after a stall: no burst of repeats
    }
}

bool padAnyHeld() {
    for (int k = 1; k < int(PadKey::Count); ++k) {
        if (state.holders[k])
            return true;
    }
    return false;
}

const char* padConnectedName() {
    return state.lastName;
}

void padForgetConnected() {
    state.lastName[0] = 0;
}

} // namespace sdl
