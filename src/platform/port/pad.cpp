// pad.cpp — game controllers, plugged in and out at any time. Each button, trigger and stick
// direction presses a key of the keyboard (the mapping of the settings), and the pad sends
// exactly that key's scan code bytes through the keyboard's path: a make code when the key goes
// down, repeated make codes while it is held (as a PC keyboard's typematic repeat does), a break
// code when it comes up. The game cannot tell a pad from the keyboard.
//
// Which table applies is decided at the moment an input goes down: the fight table while the
// game's own keyboard handler is installed (a fight), the menu table otherwise. An input that
// goes up always lets go of the key it pressed, so a button held across the end of a fight is
// released cleanly. Two inputs on one key (a shoulder and its trigger) hold it until both are up.
#include "platform/port/pad.h"

#include "platform/port/key_bytes.h"
#include "platform/port/pause.h"
#include "platform/port/port_state.h"

namespace {

constexpr int MaxPads = 4;
constexpr int PressAt = 16000; // an axis past this presses; back under ReleaseAt lets go
constexpr int ReleaseAt = 8000;
constexpr uint64_t RepeatDelayMillis = 500; // a PC keyboard's default typematic delay
constexpr uint64_t RepeatMillis = 92;       // and rate, about 10.9 a second

struct ScanCode {
    uint8_t code;
    bool grey;
};

const ScanCode keyCodes[int(port::PadKey::Count)] = {
    {0, false},    {0x39, false}, {0x2A, false}, {0x36, false}, {0x01, false},
    {0x1C, false}, {0x48, true},  {0x50, true},  {0x4B, true},  {0x4D, true},
    {0x15, false}, {0x31, false}, {0x38, false}};

struct Pad {
    bool used;
    int id;
    port::PadKey pressed[port::PadInputCount]; // the key each input holds down, or None
};

struct Pads {
    Pad pads[MaxPads];
    uint8_t holders[int(port::PadKey::Count)]; // inputs holding each key
    uint64_t nextRepeat[int(port::PadKey::Count)];
};

Pads state;
bool replayingPads = false;

void keyDown(port::PadKey key) {
    int k = int(key);
    if (key == port::PadKey::None || state.holders[k]++ > 0)
        return;
    port::sendScanCode(keyCodes[k].code, keyCodes[k].grey, false);
    state.nextRepeat[k] = port::wallMillis() + RepeatDelayMillis;
}

void keyUp(port::PadKey key) {
    int k = int(key);
    if (key == port::PadKey::None || state.holders[k] == 0 || --state.holders[k] > 0)
        return;
    port::sendScanCode(keyCodes[k].code, keyCodes[k].grey, true);
}

Pad* findPad(int id) {
    for (Pad& pad : state.pads) {
        if (pad.used && pad.id == id)
            return &pad;
    }
    return nullptr;
}

void setInput(Pad& pad, port::PadInput input, bool down) {
    port::PadKey& held = pad.pressed[input];
    if (down && held == port::PadKey::None && port::paused()) {
        port::resumeGame(); // any button goes on; it presses nothing
        return;
    }
    if (down && held == port::PadKey::None) {
        const port::Settings& s = port::settings();
        held = (port::gameReadsKeys() ? s.fightPad : s.menuPad)[input];
        keyDown(held);
    } else if (!down && held != port::PadKey::None) {
        keyUp(held);
        held = port::PadKey::None;
    }
}

// An axis past its press point is down; it stays down until it comes back under the release
// point, so a stick resting near the line does not chatter.
void setAxis(Pad& pad, port::PadInput input, int value) {
    bool held = pad.pressed[input] != port::PadKey::None;
    if (!held && value > PressAt) {
        setInput(pad, input, true);
    } else if (held && value < ReleaseAt) {
        setInput(pad, input, false);
    }
}

} // namespace

namespace port {

void padsReplaying(bool replaying) {
    replayingPads = replaying;
}

void padsPlugged(int id) {
    if (findPad(id))
        return; // pads plugged in at the start may be announced twice
    for (Pad& pad : state.pads) {
        if (pad.used)
            continue;
        pad = Pad{};
        pad.used = true;
        pad.id = id;
        return;
    }
}

void padsUnplugged(int id) {
    Pad* pad = findPad(id);
    if (!pad)
        return;
    for (int i = 0; i < PadInputCount; ++i)
        setInput(*pad, PadInput(i), false);
    pad->used = false;
}

void padButton(int id, PadInput input, bool down) {
    Pad* pad = findPad(id);
    if (!pad || input >= PadInputCount || replayingPads)
        return; // a replay's keys are the journal's
    setInput(*pad, input, down);
}

void padAxis(int id, PadAxis axis, int value) {
    Pad* pad = findPad(id);
    if (!pad || replayingPads)
        return;
    switch (axis) {
    case PadAxis::LeftTrigger:
        setAxis(*pad, PadLeftTrigger, value);
        break;
    case PadAxis::RightTrigger:
        setAxis(*pad, PadRightTrigger, value);
        break;
    case PadAxis::LeftX:
        setAxis(*pad, PadStickLeft, -value);
        setAxis(*pad, PadStickRight, value);
        break;
    case PadAxis::LeftY:
        setAxis(*pad, PadStickUp, -value);
        setAxis(*pad, PadStickDown, value);
        break;
    }
}

void padsRepeat() {
    uint64_t now = wallMillis();
    for (int k = 1; k < int(PadKey::Count); ++k) {
        if (state.holders[k] == 0 || now < state.nextRepeat[k])
            continue;
        sendScanCode(keyCodes[k].code, keyCodes[k].grey, false);
        state.nextRepeat[k] += RepeatMillis;
        if (state.nextRepeat[k] <= now)
            state.nextRepeat[k] = now + RepeatMillis; // after a stall: no burst of repeats
    }
}

void padsReset() {
    state = Pads{};
}

} // namespace port
