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
//
// An input mapped to one of the port's actions (the options, pause...) does that action when it
// goes down. Start and Back together open the options: either of them going down waits a moment
// (ChordMillis) for the other before it presses its own key, so the chord presses neither. While
// the options are open every input is theirs.
#include "platform/port/pad.h"

#include "platform/port/action_keys.h"
#include "platform/port/bindings.h"
#include "platform/port/key_bytes.h"
#include "platform/port/options_screen.h"
#include "platform/port/pause.h"
#include "platform/port/port_actions.h"
#include "platform/port/port_state.h"

namespace {

constexpr int MaxPads = 4;
constexpr int PressAt = 16000; // an axis past this presses; back under ReleaseAt lets go
constexpr int ReleaseAt = 8000;
constexpr uint64_t RepeatDelayMillis = 500; // a PC keyboard's default typematic delay
constexpr uint64_t RepeatMillis = 92;       // and rate, about 10.9 a second
constexpr uint64_t ChordMillis = 150;       // Start and Back count as together within this

struct ScanCode {
    uint8_t code;
    bool grey;
};

// The keys' codes, up to Alt; the port's actions after it have none.
constexpr int KeyCodeCount = int(port::PadKey::Alt) + 1;
const ScanCode keyCodes[KeyCodeCount] = {{0, false},    {0x39, false}, {0x2A, false}, {0x36, false},
                                         {0x01, false}, {0x1C, false}, {0x48, true},  {0x50, true},
                                         {0x4B, true},  {0x4D, true},  {0x15, false}, {0x31, false},
                                         {0x38, false}};

struct Pad {
    bool used;
    int id;
    port::PadKey pressed[port::PadInputCount]; // the key each input holds down, or None
    bool chordDown[2];                         // Start, Back: down and not yet pressing their key
    uint64_t chordSince[2];                    // when each went down
    bool chorded; // the two opened the options: their releases press nothing
};

struct Pads {
    Pad pads[MaxPads];
    uint8_t holders[int(port::PadKey::Count)]; // inputs holding each key
    uint64_t nextRepeat[int(port::PadKey::Count)];
};

Pads state;
bool replayingPads = false;

// The guard as a toggle: a press holds it for the game, the next lets go (action_keys.h).
bool toggledGuard(port::PadKey key) {
    return key == port::PadKey::Space && port::settings().guardToggle && port::gameReadsKeys();
}

void keyDown(port::PadKey key) {
    int k = int(key);
    if (k >= KeyCodeCount)
        return; // a port action: done when it went down
    if (toggledGuard(key)) {
        port::padGuard(true);
        return;
    }
    if (key == port::PadKey::None || state.holders[k]++ > 0)
        return;
    port::sendScanCode(keyCodes[k].code, keyCodes[k].grey, false);
    state.nextRepeat[k] = port::wallMillis() + RepeatDelayMillis;
}

void keyUp(port::PadKey key) {
    int k = int(key);
    if (k >= KeyCodeCount)
        return;
    if (toggledGuard(key) && state.holders[k] == 0)
        return; // the toggle ignores letting go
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

void press(Pad& pad, port::PadInput input) {
    port::PadKey& held = pad.pressed[input];
    if (held != port::PadKey::None)
        return;
    const port::Settings& s = port::settings();
    port::PadKey key = (port::gameReadsKeys() ? s.fightPad : s.menuPad)[input];
    if (key >= port::PadKey::Options) {
        // A port action: done now; the options, pause and the rest work in a pause too.
        for (int a = port::GameActionCount; a < port::ActionCount; ++a) {
            if (port::padKeyOf(port::Action(a)) == key)
                port::doPortAction(port::Action(a));
        }
        return;
    }
    if (port::paused()) {
        port::resumeGame(); // any button goes on; it presses nothing
        return;
    }
    held = key;
    keyDown(held);
}

int chordIndex(port::PadInput input) {
    return input == port::PadStart ? 0 : input == port::PadBack ? 1 : -1;
}

void setInput(Pad& pad, port::PadInput input, bool down) {
    port::PadKey& held = pad.pressed[input];
    if (port::optionsOpen()) {
        if (held != port::PadKey::None) {
            keyUp(held); // held from before the options opened (its break waits for them)
            held = port::PadKey::None;
        }
        int c = chordIndex(input);
        if (c >= 0 && !down)
            pad.chordDown[c] = false;
        if (c >= 0 && pad.chorded) {
            pad.chorded = pad.chordDown[0] || pad.chordDown[1];
            return; // the chord that opened them is let go
        }
        port::optionsPad(input, down);
        return;
    }
    int c = chordIndex(input);
    if (c >= 0) {
        if (down && pad.chordDown[1 - c]) {
            pad.chordDown[c] = true;
            pad.chorded = true;
            port::openOptions();
            return;
        }
        if (down) {
            pad.chordDown[c] = true;
            pad.chordSince[c] = port::wallMillis();
            return; // it presses its key if the other does not come soon (padsRepeat)
        }
        if (pad.chordDown[c]) {
            pad.chordDown[c] = false;
            if (pad.chorded) {
                pad.chorded = pad.chordDown[1 - c];
                return;
            }
            press(pad, input); // a short press: make and break now
        }
    }
    if (down) {
        press(pad, input);
    } else if (held != port::PadKey::None) {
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
    pad->chordDown[0] = pad->chordDown[1] = false; // a waiting Start or Back presses nothing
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
    for (Pad& pad : state.pads) {
        for (int c = 0; pad.used && c < 2; ++c) {
            if (!pad.chordDown[c] || pad.chorded || now < pad.chordSince[c] + ChordMillis)
                continue;
            pad.chordDown[c] = false; // no chord: the button presses its own key now
            press(pad, c == 0 ? PadStart : PadBack);
        }
    }
    for (int k = 1; k < KeyCodeCount; ++k) {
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
