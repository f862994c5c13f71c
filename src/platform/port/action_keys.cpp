// action_keys.cpp — the fight's actions by the player's keys.
//
// What each place pressed is remembered until it comes up, so a key held across the end of a
// fight (or a binding changed under a held key) still lets go of the code it pressed.
#include "platform/port/action_keys.h"

#include "platform/port/bindings.h"
#include "platform/port/key_bytes.h"
#include "platform/port/key_table.h"
#include "platform/port/port_state.h"

namespace {

using port::Action;

struct ActionKeys {
    Action pressed[256]; // by usage: the game action a held key pressed, or Action::Count
    bool guardOn;        // the toggled guard is held for the game
    int guardHolders;    // held guard inputs (keys and pad), when it is held, not toggled
};

ActionKeys* keys() {
    static ActionKeys k = [] {
        ActionKeys a{};
        for (Action& p : a.pressed)
            p = Action::Count;
        return a;
    }();
    return &k;
}

void send(Action action, bool release) {
    port::sendScanCode(port::gameScanOf(action), false, release);
}

// Guard's press or release, for a key or a pad alike.
void guard(bool down, bool repeat) {
    ActionKeys& k = *keys();
    if (port::settings().guardToggle) {
        if (!down || repeat)
            return; // the toggle holds it: no repeats, and letting go changes nothing
        k.guardOn = !k.guardOn;
        send(Action::Guard, !k.guardOn);
        return;
    }
    if (down) {
        if (repeat || k.guardHolders++ == 0)
            send(Action::Guard, false); // a held key repeats as the keyboard does
    } else if (k.guardHolders > 0 && --k.guardHolders == 0) {
        send(Action::Guard, true);
    }
}

} // namespace

namespace port {

bool actionKey(uint8_t usage, bool down, bool repeat) {
    ActionKeys& k = *keys();
    Action& held = k.pressed[usage];
    if (!down && held != Action::Count) {
        Action a = held;
        held = Action::Count;
        if (a == Action::Guard) {
            guard(false, false);
        } else {
            send(a, true);
        }
        return true;
    }
    if (!gameReadsKeys())
        return false;
    Action a = actionOfKey(settings(), usage);
    if (int(a) >= GameActionCount)
        return sendsAGameActionCode(usage); // unbound from its own code: it sends nothing
    const BoardKey* own = keyByUsage(usage);
    bool toggled = a == Action::Guard && settings().guardToggle;
    if (own && own->scan == gameScanOf(a) && !toggled)
        return false; // the action's own key: sent as the board sends it, repeats and all
    if (!down)
        return true; // its press was not seen (held since before the fight)
    if (held == Action::Count && !repeat)
        held = a;
    if (a == Action::Guard) {
        guard(true, repeat);
    } else {
        send(a, false);
    }
    return true;
}

void padGuard(bool down) {
    guard(down, false);
}

void actionKeysPoll() {
    ActionKeys& k = *keys();
    if (k.guardOn && !gameReadsKeys())
        k.guardOn = false;
}

void actionKeysReset() {
    ActionKeys& k = *keys();
    for (Action& p : k.pressed)
        p = Action::Count;
    k.guardOn = false;
    k.guardHolders = 0;
}

} // namespace port
