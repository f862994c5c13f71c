// bindings.h — the player's keys and pad buttons for each action (settings_model.h's Action):
// which action a key does, binding a key or a pad input with its conflicts, and the presets for
// one hand. Plain functions over a settings record; what a binding does when a key goes down is
// action_keys.h's and port.cpp's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/port/settings_model.h"

namespace port {

// The action a place is bound to, or Action::Count.
Action actionOfKey(const Settings& s, uint8_t usage);

// The scan code the game reads for a game action (Left Shift, Space, Right Shift, Alt).
uint8_t gameScanOf(Action action);
// Whether the key at a place sends one of those codes by itself (the Shifts, Space, the Alts): in
// a fight such a key does only what it is bound to.
bool sendsAGameActionCode(uint8_t usage);

// The key a pad input presses for an action (the fight keys, Alt, the port's actions).
PadKey padKeyOf(Action action);
// The pad inputs bound to an action (in the fight table), in their order: how many, up to two.
int padInputsOf(const Settings& s, Action action, PadInput (&out)[BindingsPerAction]);

struct BindResult {
    enum Kind : uint8_t {
        Bound,    // done
        Conflict, // the key is another action's: nothing changed; a swap may be asked for
        Refused,  // the key cannot do that action (Esc gives up; letters type names)
    } kind;
    Action other; // Conflict: the action that has the key
    int otherSlot;
};

// Binds a key (a place's usage) to an action's slot (0 or 1). With swap, a conflicting key's
// action takes this slot's old key (or is left without, when there was none).
BindResult bindKey(Settings& s, Action action, int slot, uint8_t usage, bool swap);
// Takes a key off an action's slot.
void clearKey(Settings& s, Action action, int slot);
// The same for a pad input: its fight table entry (and, for the port's actions, its menu table
// entry too) presses the action's key. slot names which of the action's inputs it replaces.
BindResult bindPad(Settings& s, Action action, int slot, PadInput input, bool swap);
void clearPad(Settings& s, Action action, int slot);

enum class Preset : uint8_t { Standard, LeftHand, RightHand, Count };
// The keys of a preset: the fight's keys (and a second pause and options key) under one hand.
void applyPreset(Settings& s, Preset preset);
const char* presetName(Preset preset);
// The preset the keys are now, or Preset::Count when they are the player's own.
Preset presetOf(const Settings& s);

// The actions' names for the port's pictures: "STRIKE LEFT".
const char* actionLabel(Action action);
// The keys of an action in the port's lettering: "LSHIFT", "J / K", "-".
void actionKeysLabel(const Settings& s, Action action, char* out, size_t size);
// The port's own help line: each action whose keys are not the defaults, with its keys
// ("GUARD J  OPTIONS F2"); empty when all are as the game came.
void bindingsHelp(const Settings& s, char* out, size_t size);
// A pad input's short name: "A", "LB", "LT", "DP UP".
const char* padInputLabel(PadInput input);

} // namespace port
