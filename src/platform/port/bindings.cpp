// bindings.cpp — actions' keys and pad inputs, their conflicts and the one-hand presets.
#include "platform/port/bindings.h"

#include <cstdio>
#include <cstring>

#include "platform/port/key_table.h"
#include "platform/port/places.h"

namespace {

using port::Action;

// A usage, not a scan code: 0x29 is 41, the Escape row of key_table.cpp. bindKey refuses it for
// game and port actions alike.
constexpr uint8_t EscUsage = 0x29;

// Relies on the game's actions being the first GameActionCount values of Action.
bool isGameAction(Action a) {
    return int(a) < port::GameActionCount;
}

// Keys the game reads outside a fight (letters, digits and signs in the name entry, Space,
// Enter, Backspace, Esc, Up and Down in the menu): a port key there would take them away.
bool typesOutsideAFight(uint8_t usage) {
    // A place with no row in the key table counts as free, like usage 0x48, which the presets give
    // to pause.
    const port::BoardKey* k = port::keyByUsage(usage);
    if (!k)
        return false;
    uint8_t c = k->scan;
    // The grey keys share scan codes with others, so they are judged apart: grey 0x48, 0x50 and
    // 0x1C are Up, Down and the keypad's Enter, while grey Left (0x4B) stays free.
    if (k->grey)
        return c == 0x48 || c == 0x50 || c == 0x1C;
    // The gaps are deliberate steps over Tab (0x0F), left Ctrl (0x1D) and Left Shift (0x2A). F1
    // has scan code 0x3B, outside every range, so a port action may have it.
    return (c >= 0x01 && c <= 0x0E) || (c >= 0x10 && c <= 0x1C) || (c >= 0x1E && c <= 0x29) ||
           (c >= 0x2B && c <= 0x35) || c == 0x39 || c == 0x56;
}

// An action's slots filled from the first: a binding's place never has a hole before it.
void compact(uint8_t (&keys)[port::BindingsPerAction]) {
    // {0, 0x2C} becomes {0x2C, 0}. bindKey counts on this: an empty first slot means that the
    // second is empty too.
    if (keys[0] == 0 && keys[1] != 0) {
        keys[0] = keys[1];
        keys[1] = 0;
    }
}

// Usages, not scan codes: 0xE1 is 225, ShiftLeft. Rows follow the order of Action, and 0 is an
// empty slot. applyPreset copies rows as they are, without compact, so a lone key must stand
// first.
constexpr uint8_t presetKeys[int(port::Preset::Count)][port::GameActionCount + 2][2] = {
    // strike left, guard, strike right, effects, options, pause
    {{0xE1, 0}, {0x2C, 0}, {0xE5, 0}, {0xE2, 0xE6}, {0x3A, 0}, {0x48, 0}},
    // the left hand: A S D under the fingers, Q for the effects (the Shifts, Space, Alt too)
    {{0x04, 0xE1}, {0x16, 0x2C}, {0x07, 0}, {0x14, 0xE2}, {0x3A, 0}, {0x48, 0}},
    // the right hand: the arrows (or the keypad's 4 5 6 8), Home for the options, End pauses
    {{0x50, 0x5C}, {0x51, 0x5D}, {0x4F, 0x5E}, {0x52, 0x60}, {0x3A, 0x4A}, {0x48, 0x4D}},
};
const char* const presetNames[] = {"STANDARD", "LEFT HAND", "RIGHT HAND"};
const char* const actionLabels[] = {"STRIKE LEFT", "GUARD",      "STRIKE RIGHT", "EFFECTS",
                                    "OPTIONS",     "PAUSE",      "TRAINING",     "PICTURE",
                                    "VGA LOOK",    "FULLSCREEN", "SCREENSHOT"};
const char* const padLabels[] = {"A",       "B",        "X",     "Y",       "BACK",    "START",
                                 "LB",      "RB",       "LT",    "RT",      "DP UP",   "DP DOWN",
                                 "DP LEFT", "DP RIGHT", "ST UP", "ST DOWN", "ST LEFT", "ST RIGHT"};
// These check the number of labels only; their order must be kept in step with Action and PadInput
// by hand.
static_assert(sizeof actionLabels / sizeof *actionLabels == size_t(port::ActionCount), "labels");
static_assert(sizeof padLabels / sizeof *padLabels == size_t(port::PadInputCount), "pad labels");

} // namespace

namespace port {

Action actionOfKey(const Settings& s, uint8_t usage) {
    // 0 marks an empty slot, so without this test it would match the first action with a slot
    // free.
    if (usage == 0)
        return Action::Count;
    for (int a = 0; a < ActionCount; ++a) {
        if (s.keys[a][0] == usage || s.keys[a][1] == usage)
            return Action(a);
    }
    return Action::Count;
}

// The port's actions give 0, which no row of the key table has as its scan code, so it never
// equals a key's.
uint8_t gameScanOf(Action action) {
    static const uint8_t codes[GameActionCount] = {0x2A, 0x39, 0x36, 0x38};
    return isGameAction(action) ? codes[int(action)] : 0;
}

// Compares the scan code alone and ignores grey, which is how the right Alt (grey 0x38) counts as
// Alt.
bool sendsAGameActionCode(uint8_t usage) {
    const BoardKey* k = keyByUsage(usage);
    if (!k)
        return false;
    for (int a = 0; a < GameActionCount; ++a) {
        if (k->scan == gameScanOf(Action(a)))
            return true;
    }
    return false;
}

// Each action has a key of its own, so bindPad can also go backwards, from a key in the pad table
// to its action.
PadKey padKeyOf(Action action) {
    static const PadKey keys[ActionCount] = {
        PadKey::LeftShift, PadKey::Space,      PadKey::RightShift, PadKey::Alt,
        PadKey::Options,   PadKey::Pause,      PadKey::Training,   PadKey::PictureMode,
        PadKey::VgaLook,   PadKey::Fullscreen, PadKey::Screenshot};
    return action < Action::Count ? keys[int(action)] : PadKey::None;
}

// Slots follow the order of PadInput, not the order of binding: an action given B and then A lists
// A first. Entries of out past the returned count are not written.
int padInputsOf(const Settings& s, Action action, PadInput (&out)[BindingsPerAction]) {
    int n = 0;
    PadKey key = padKeyOf(action);
    for (int i = 0; i < PadInputCount && n < BindingsPerAction; ++i) {
        if (s.fightPad[i] == key)
            out[n++] = PadInput(i);
    }
    return n;
}

// Looks for the key's present holder before writing, so that a key stays in one slot. With the
// standard keys, giving 0xE1 to guard's slot 0 reports a conflict with strike left; with swap,
// guard gets 0xE1 and strike left gets 0x2C.
BindResult bindKey(Settings& s, Action action, int slot, uint8_t usage, bool swap) {
    if (action >= Action::Count || slot < 0 || slot >= BindingsPerAction || usage == 0)
        return {BindResult::Refused, Action::Count, 0};
    // A game action may take a letter, since outside a fight actionKey lets a newly pressed key go
    // as itself.
    if (usage == EscUsage || (!isGameAction(action) && typesOutsideAFight(usage)))
        return {BindResult::Refused, Action::Count, 0};
    uint8_t(&mine)[BindingsPerAction] = s.keys[int(action)];
    if (mine[0] == 0)
        slot = 0; // the first free place, so no hole comes before a key
    for (int a = 0; a < ActionCount; ++a) {
        for (int k = 0; k < BindingsPerAction; ++k) {
            // A key already in the very slot asked for is no conflict; it is simply written again
            // below.
            if (s.keys[a][k] != usage || (a == int(action) && k == slot))
                continue;
            if (a == int(action)) {
                // The action's other key: the two change places.
                s.keys[a][k] = mine[slot];
                mine[slot] = usage;
                // Moving the only key to the empty second slot leaves a hole: {0xE1, 0} turns into
                // {0, 0xE1}, and this brings it back to {0xE1, 0}.
                compact(mine);
                return {BindResult::Bound, Action::Count, 0};
            }
            // Nothing has been changed yet, so the caller can ask the player and call again with
            // swap.
            if (!swap)
                return {BindResult::Conflict, Action(a), k};
            uint8_t old = mine[slot];
            // The old key must suit the action that receives it. If strike left is on A and takes
            // F1 from the options, the options would get a letter, so the swap is refused with
            // both left as they were.
            bool oldFits = old == 0 || isGameAction(Action(a)) || !typesOutsideAFight(old);
            if (!oldFits)
                return {BindResult::Refused, Action(a), k};
            s.keys[a][k] = old;
            // old may be 0, and then the other action's second key moves up to its first slot.
            compact(s.keys[a]);
            mine[slot] = usage;
            return {BindResult::Bound, Action::Count, 0};
        }
    }
    mine[slot] = usage;
    return {BindResult::Bound, Action::Count, 0};
}

// Clearing slot 0 of {0x50, 0x5C} leaves {0x5C, 0}, so the remaining key is then in slot 0.
void clearKey(Settings& s, Action action, int slot) {
    if (action >= Action::Count || slot < 0 || slot >= BindingsPerAction)
        return;
    s.keys[int(action)][slot] = 0;
    compact(s.keys[int(action)]);
}

// The pad table runs from input to key, the reverse of the keyboard's, so an input can't have two
// actions there and one look finds its holder.
BindResult bindPad(Settings& s, Action action, int slot, PadInput input, bool swap) {
    if (action >= Action::Count || slot < 0 || slot >= BindingsPerAction || input >= PadInputCount)
        return {BindResult::Refused, Action::Count, 0};
    PadKey key = padKeyOf(action);
    PadKey there = s.fightPad[input];
    if (there == key)
        return {BindResult::Bound, Action::Count, 0};
    // Stays Count when the input is free or presses a key that is no action's; it is then taken
    // without a conflict.
    Action other = Action::Count;
    for (int a = 0; a < ActionCount; ++a) {
        if (padKeyOf(Action(a)) == there)
            other = Action(a);
    }
    PadInput mine[BindingsPerAction];
    int count = padInputsOf(s, action, mine);
    // A slot past the inputs already bound adds one instead of replacing.
    bool replacing = slot < count;
    if (other != Action::Count && !swap) {
        PadInput theirs[BindingsPerAction];
        int n = padInputsOf(s, other, theirs);
        int otherSlot = n > 1 && theirs[1] == input ? 1 : 0;
        return {BindResult::Conflict, other, otherSlot};
    }
    bool portAction = !isGameAction(action);
    if (replacing) {
        // The replaced input takes what the new one did (a swap), or nothing.
        PadInput old = mine[slot];
        // With guard on A and strike left on B, swapping guard to B puts Left Shift on A here, and
        // Space on B below.
        s.fightPad[old] = other != Action::Count ? there : PadKey::None;
        if (portAction || padKeyOf(other) >= PadKey::Options)
            s.menuPad[old] = s.fightPad[old];
    } else if (count == BindingsPerAction) {
        return {BindResult::Refused, Action::Count, 0};
    }
    s.fightPad[input] = key;
    if (portAction)
        s.menuPad[input] = key;
    return {BindResult::Bound, Action::Count, 0};
}

// Slots are counted afresh from the table on each call, so after slot 0 is cleared the second
// input becomes slot 0.
void clearPad(Settings& s, Action action, int slot) {
    PadInput mine[BindingsPerAction];
    if (slot < 0 || slot >= padInputsOf(s, action, mine))
        return;
    s.fightPad[mine[slot]] = PadKey::None;
    if (!isGameAction(action))
        s.menuPad[mine[slot]] = PadKey::None;
}

// Only the rows a preset has are overwritten; the later actions' keys and both pad tables stay.
void applyPreset(Settings& s, Preset preset) {
    if (preset >= Preset::Count)
        return;
    for (int a = 0; a < GameActionCount + 2; ++a)
        std::memcpy(s.keys[a], presetKeys[int(preset)][a], sizeof s.keys[a]);
}

const char* presetName(Preset preset) {
    return preset < Preset::Count ? presetNames[int(preset)] : "YOUR OWN";
}

// Applies each preset to a copy and compares all keys. Rows that presets leave alone are equal by
// construction, so a changed training key doesn't matter, but the same two keys in the other order
// do.
Preset presetOf(const Settings& s) {
    for (int p = 0; p < int(Preset::Count); ++p) {
        Settings t = s;
        applyPreset(t, Preset(p));
        if (std::memcmp(t.keys, s.keys, sizeof s.keys) == 0)
            return Preset(p);
    }
    return Preset::Count;
}

const char* actionLabel(Action action) {
    return action < Action::Count ? actionLabels[int(action)] : "";
}

void actionKeysLabel(const Settings& s, Action action, char* out, size_t size) {
    char a[16], b[16];
    // The remainder keeps the index inside the table even for Action::Count.
    const uint8_t* keys = s.keys[int(action) % ActionCount];
    placeLabel(keys[0], a, sizeof a);
    placeLabel(keys[1], b, sizeof b);
    if (keys[1]) {
        std::snprintf(out, size, "%s / %s", a, b);
    } else {
        std::snprintf(out, size, "%s", a);
    }
}

void bindingsHelp(const Settings& s, char* out, size_t size) {
    Settings defaults = defaultSettings();
    size_t used = 0;
    // Leaves an empty string when no action differs; size must be at least 1.
    out[0] = 0;
    for (int a = 0; a < ActionCount && used < size; ++a) {
        if (std::memcmp(s.keys[a], defaults.keys[a], sizeof s.keys[a]) == 0)
            continue;
        char keys[40];
        actionKeysLabel(s, Action(a), keys, sizeof keys);
        int n = std::snprintf(out + used, size - used, "%s%s %s", used ? "  " : "", actionLabels[a],
                              keys);
        // snprintf returns the length it wanted, so a cut text takes used to size or past it. The
        // loop then ends before size - used could wrap round; an error is made to end it the same
        // way.
        used = n < 0 ? size : used + size_t(n);
    }
}

const char* padInputLabel(PadInput input) {
    return input < PadInputCount ? padLabels[input] : "-";
}

} // namespace port
