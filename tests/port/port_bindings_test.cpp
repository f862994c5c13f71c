// port_bindings_test.cpp — the player's bindings through neutral events: in a fight an action's
// keys send the code the game reads for it and a key unbound from its own code sends nothing;
// the port keys follow their bindings; a conflicting key is refused or swapped only when asked;
// the presets for one hand; the guard as a toggle still sends make and break; the port's help
// line names the keys that differ.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/port/bindings.h"
#include "platform/port/overlay.h"
#include "platform/port/pad.h"
#include "port/port_fixture.h"

namespace {

using namespace porttest;
using port::Action;
using port::BindResult;

// Works on a copy of the current settings and hands the whole back through changeSettings, so the
// callback names just the fields it changes and the rest stay as they were.
void useSettings(const std::function<void(port::Settings&)>& change) {
    port::Settings s = port::settings();
    change(s);
    port::changeSettings(s);
}

// The bytes belong to the action, not to the key: with strike left on J, pressing J gives 0x2A and
// letting go gives 0xAA, the same code with its top bit set. Rows with an empty list press a key
// that lost its action and must stay silent.
TEST_F(PortTest, InAFightAnActionsKeysSendItsCodeWhateverTheKey) {
    struct Case {
        const char* what;
        Action action;
        // Zero leaves a slot empty. Both slots are written in each row, so a zero also removes a
        // default second key.
        uint8_t first, second; // the action's keys
        // The key really pressed, which in some rows is deliberately not one of the action's keys.
        uint16_t pressed;
        std::vector<uint8_t> bytes; // down, then up
    };
    const Case cases[] = {
        {"Left Shift as the game came",
         Action::StrikeLeft,
         UsageLeftShift,
         0,
         UsageLeftShift,
         {0x2A, 0xAA}},
        {"the right Alt as the game came, after its prefix",
         Action::Effects,
         UsageLeftAlt,
         UsageRightAlt,
         UsageRightAlt,
         {0xE0, 0x38, 0xE0, 0xB8}},
        {"strike on J", Action::StrikeLeft, UsageJ, 0, UsageJ, {0x2A, 0xAA}},
        {"strike on J: Left Shift sends nothing",
         Action::StrikeLeft,
         UsageJ,
         0,
         UsageLeftShift,
         {}},
        {"guard on its second key", Action::Guard, UsageSpace, UsageK, UsageK, {0x39, 0xB9}},
        {"the effects on J, not Alt", Action::Effects, UsageJ, 0, UsageLeftAlt, {}},
        {"the effects on J", Action::Effects, UsageJ, 0, UsageJ, {0x38, 0xB8}},
        {"strike right on Left Shift",
         Action::StrikeRight,
         UsageLeftShift,
         0,
         UsageLeftShift,
         {0x36, 0xB6}},
    };
    // The fight is entered once and the bindings change under it, so each row also needs changed
    // settings to take effect without a new fight.
    fight();
    for (const Case& c : cases) {
        port::Settings s = port::defaultSettings();
        if (c.action == Action::StrikeRight)
            s.keys[int(Action::StrikeLeft)][0] = 0; // Left Shift is strike right's alone
        // For the effects on J this clears the right Alt from the second slot as well as the left
        // Alt from the first.
        s.keys[int(c.action)][0] = c.first;
        s.keys[int(c.action)][1] = c.second;
        port::changeSettings(s);
        key(c.pressed, true);
        key(c.pressed, false);
        // One take() after both events, so make and break are compared as a single run in order.
        EXPECT_EQ(take(), c.bytes) << c.what;
    }
}

// Kept outside the test so that the listener's lambda, which captures nothing, can reach it; the
// test empties it before listening.
std::vector<uint8_t> hostBytes;

// A break must match the make that was sent, even if the bindings no longer apply when the key
// comes up. J pressed Left Shift here (0x2A), so its release has to send 0xAA; J's own break would
// leave the machine with Shift held down.
TEST_F(PortTest, AKeyHeldAcrossTheEndOfAFightLetsGoOfWhatItPressed) {
    useSettings([](port::Settings& s) { s.keys[int(Action::StrikeLeft)][0] = UsageJ; });
    hostBytes.clear();
    pc::listenToInput({[](uint64_t, uint8_t b) { hostBytes.push_back(b); }, nullptr});
    fight();
    key(UsageJ, true);
    key(UsageJ, true, 0, true); // the host's repeat: a repeated make, as a held key sends
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x2A, 0x2A}));
    // Putting the BIOS handler back on the keyboard vector is what ends the fight here, and it
    // happens while J is still down.
    platform::setVector(platform::KeyboardVector, pc::biosKeyboardHandler);
    key(UsageJ, false);
    // The result is dropped because the listener's record, which spans the fight and its end, is
    // what gets compared.
    take();
    EXPECT_EQ(hostBytes, (std::vector<uint8_t>{0x2A, 0x2A, 0xAA})) << "Left Shift let go, not J";
    pc::listenToInput({nullptr, nullptr});
    // The key event and the text event both arrive for one keystroke, and exactly one j may come
    // of them.
    press(UsageJ);
    port::text("j");
    EXPECT_EQ(typed(), std::vector<uint8_t>{'j'}) << "outside a fight J types j";
}

TEST_F(PortTest, PortKeysFollowTheirBindings) {
    useSettings([](port::Settings& s) {
        // Beware of 0x3B, which has two meanings in this test: as a binding it is the usage number
        // of F2, while in the bytes expected at the end it is the scan code the game reads for F1.
        s.keys[int(Action::Training)][0] = 0x3B; // F2
        s.keys[int(Action::Options)][0] = 0;
    });
    fight();
    press(0x3B);
    EXPECT_TRUE(port::overlayShown()) << "F2 shows the training display";
    // A key bound to a port action is kept from the game, so neither its make nor its break shows
    // up.
    EXPECT_EQ(take(), std::vector<uint8_t>{});
    // F9 is the training key by default; once training moved away, nothing claims it and its own
    // code goes through.
    press(UsageF9);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x43, 0xC3})) << "F9 is the game's now";
    press(UsageF1);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x3B, 0xBB})) << "so is F1, with no options key";
}

// A swap gives the other action whatever the slot held before: strike left takes Space in slot 0,
// and guard gets Left Shift in return. A refusal holds even when a swap is allowed.
TEST(PortBindings, AConflictIsRefusedOrSwappedWithConsent) {
    struct Case {
        const char* what;
        Action action;
        int slot;
        uint8_t usage;
        bool swap;
        BindResult::Kind kind;
        // Compared with the result's own field in conflict rows alone; elsewhere it says whose
        // keys to check afterwards, and Count means nobody's.
        Action other;
        uint8_t mine[2], theirs[2]; // the action's keys after, and the other's
    };
    const Case cases[] = {
        {"a free key",
         Action::StrikeLeft,
         0,
         UsageJ,
         false,
         BindResult::Bound,
         Action::Count,
         {UsageJ, 0},
         {}},
        {"a second key",
         Action::StrikeLeft,
         1,
         UsageJ,
         false,
         BindResult::Bound,
         Action::Count,
         {UsageLeftShift, UsageJ},
         {}},
        {"guard's key",
         Action::StrikeLeft,
         0,
         UsageSpace,
         false,
         BindResult::Conflict,
         Action::Guard,
         {UsageLeftShift, 0},
         {UsageSpace, 0}},
        {"guard's key, swapped",
         Action::StrikeLeft,
         0,
         UsageSpace,
         true,
         BindResult::Bound,
         Action::Guard,
         {UsageSpace, 0},
         {UsageLeftShift, 0}},
        {"the pause's key, swapped",
         Action::Effects,
         1,
         UsagePause,
         true,
         BindResult::Bound,
         Action::Pause,
         {UsageLeftAlt, UsagePause},
         {UsageRightAlt, 0}},
        {"Esc gives the fight up",
         Action::Guard,
         0,
         UsageEsc,
         true,
         BindResult::Refused,
         Action::Count,
         {UsageSpace, 0},
         {}},
        {"a letter would type no names",
         Action::Pause,
         0,
         UsageJ,
         false,
         BindResult::Refused,
         Action::Count,
         {UsagePause, 0},
         {}},
        {"nor take guard's Space by a swap",
         Action::Training,
         0,
         UsageSpace,
         true,
         BindResult::Refused,
         Action::Guard,
         {UsageF9, 0},
         {UsageSpace, 0}},
        {"a slot past a hole fills the first",
         Action::Options,
         1,
         UsageF10,
         true,
         BindResult::Bound,
         Action::PictureMode,
         {UsageF10, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        port::Settings s = port::defaultSettings();
        // The options row starts with both slots empty, so asking for slot 1 leaves a hole at slot
        // 0. F10 must land in slot 0, and the picture mode ends with no key because there was none
        // to give back.
        s.keys[int(Action::Options)][0] = c.action == Action::Options ? 0 : UsageF1;
        // Copied after the options key is set, so that a difference can come from bindKey alone.
        port::Settings before = s;
        BindResult r = port::bindKey(s, c.action, c.slot, c.usage, c.swap);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        if (c.kind == BindResult::Conflict) {
            EXPECT_EQ(r.other, c.other) << c.what;
            EXPECT_TRUE(port::sameSettings(s, before)) << c.what << ": nothing changed";
        }
        EXPECT_EQ(s.keys[int(c.action)][0], c.mine[0]) << c.what;
        EXPECT_EQ(s.keys[int(c.action)][1], c.mine[1]) << c.what;
        if (c.other != Action::Count) {
            EXPECT_EQ(s.keys[int(c.other)][0], c.theirs[0]) << c.what;
            EXPECT_EQ(s.keys[int(c.other)][1], c.theirs[1]) << c.what;
        }
    }
}

// The pad tables run the other way from the keys: they are indexed by input and hold the key it
// sends, so an action's slots are the inputs that send its key. The steps build on each other and
// cannot be reordered.
TEST(PortBindings, PadInputsAreBoundAsKeysAre) {
    port::Settings s = port::defaultSettings();
    EXPECT_EQ(port::bindPad(s, Action::Guard, 1, port::PadX, false).kind, BindResult::Bound);
    EXPECT_EQ(s.fightPad[port::PadX], port::PadKey::Space);
    EXPECT_EQ(s.fightPad[port::PadA], port::PadKey::Space) << "A still guards";
    // The left shoulder strikes: refused, then swapped with A (guard's first).
    BindResult r = port::bindPad(s, Action::Guard, 0, port::PadLeftShoulder, false);
    EXPECT_EQ(r.kind, BindResult::Conflict);
    EXPECT_EQ(r.other, Action::StrikeLeft);
    // The conflict wrote nothing, so the shoulder still strikes until the same call is repeated
    // with the swap allowed.
    EXPECT_EQ(s.fightPad[port::PadLeftShoulder], port::PadKey::LeftShift);
    EXPECT_EQ(port::bindPad(s, Action::Guard, 0, port::PadLeftShoulder, true).kind,
              BindResult::Bound);
    EXPECT_EQ(s.fightPad[port::PadLeftShoulder], port::PadKey::Space);
    EXPECT_EQ(s.fightPad[port::PadA], port::PadKey::LeftShift) << "A took the shoulder's strike";
    // A port action on a pad works everywhere: both tables.
    EXPECT_EQ(port::bindPad(s, Action::Pause, 0, port::PadRightShoulder, true).kind,
              BindResult::Bound);
    EXPECT_EQ(s.fightPad[port::PadRightShoulder], port::PadKey::Pause);
    EXPECT_EQ(s.menuPad[port::PadRightShoulder], port::PadKey::Pause);
}

TEST(PortBindings, ThePresetsPutTheFightUnderOneHand) {
    for (int p = 0; p < int(port::Preset::Count); ++p) {
        port::Settings s = port::defaultSettings();
        // A changed guard key shows that the preset overwrites fight keys instead of filling empty
        // ones; otherwise presetOf would not recognise the result.
        s.keys[int(Action::Guard)][0] = UsageJ; // the player's own keys go
        port::applyPreset(s, port::Preset(p));
        EXPECT_EQ(port::presetOf(s), port::Preset(p)) << port::presetName(port::Preset(p));
        std::vector<int> seen(256, 0);
        for (const auto& keys : s.keys) {
            // Zero is an empty slot and may occur many times, so it is not counted; a real key
            // reaches 1 at first sight and fails at 2.
            for (uint8_t k : keys)
                EXPECT_LE(k ? ++seen[k] : 0, 1) << "key " << int(k) << " bound twice";
        }
    }
    // Ties the standard preset to the defaults: a change to one has to be made in the other.
    port::Settings standard = port::defaultSettings();
    port::applyPreset(standard, port::Preset::Standard);
    EXPECT_TRUE(port::sameSettings(standard, port::defaultSettings()));
    port::Settings left = port::defaultSettings();
    port::applyPreset(left, port::Preset::LeftHand);
    EXPECT_EQ(left.keys[int(Action::StrikeLeft)][0], UsageA);
    EXPECT_EQ(left.keys[int(Action::Screenshot)][0], UsageF12) << "port keys but two kept";
}

TEST_F(PortTest, ToggledGuardSendsMakeAndBreakAsIfHeld) {
    struct Step {
        bool pad, down, repeat;
        std::vector<uint8_t> bytes;
    };
    // The first press sends the make, its repeat and release send nothing, and the second press
    // sends the break. The steps share the guard's state, so order matters, and the list ends with
    // the guard down again for the next mode.
    const Step toggled[] = {
        {false, true, false, {0x39}}, {false, true, true, {}},     {false, false, false, {}},
        {false, true, false, {0xB9}}, {false, false, false, {}},   {true, true, false, {0x39}},
        {true, false, false, {}},     {true, true, false, {0xB9}}, {true, false, false, {}},
    };
    const Step held[] = {
        {false, true, false, {0x39}}, {false, true, true, {0x39}},  {false, false, false, {0xB9}},
        {true, true, false, {0x39}},  {true, false, false, {0xB9}},
    };
    port::padPlugged(1, "pad");
    fight();
    for (int mode = 0; mode < 2; ++mode) {
        useSettings([&](port::Settings& s) { s.guardToggle = mode == 0; });
        const Step* steps = mode == 0 ? toggled : held;
        // These are the lengths of the two lists and must change with them: too small skips steps
        // silently, too large reads past the end.
        int count = mode == 0 ? 9 : 5;
        for (int i = 0; i < count; ++i) {
            const Step& st = steps[i];
            if (st.pad) {
                port::padButton(1, port::PadA, st.down);
            } else {
                key(UsageSpace, st.down, 0, st.repeat);
            }
            EXPECT_EQ(take(), st.bytes) << (mode == 0 ? "toggled" : "held") << ", step " << i;
        }
    }
    // A guard toggled on when the fight ends is forgotten: the next fight's press holds it.
    useSettings([](port::Settings& s) { s.guardToggle = true; });
    key(UsageSpace, true);
    EXPECT_EQ(take(), std::vector<uint8_t>{0x39});
    platform::setVector(platform::KeyboardVector, pc::biosKeyboardHandler);
    // Gives the port a turn while the BIOS handler is in place, before the next fight begins.
    port::poll();
    fight();
    // This release belongs to the press made in the earlier fight and must send nothing. Had the
    // toggle been remembered, the press after it would send 0xB9 instead of 0x39.
    key(UsageSpace, false);
    key(UsageSpace, true);
    EXPECT_EQ(take(), std::vector<uint8_t>{0x39});
}

// An action at its defaults is left out, so default settings give an empty line. One that differs
// is listed with both its keys, the unchanged one included: guard shows SPACE / K though K alone
// is new.
TEST(PortBindings, TheHelpLineNamesTheKeysThatDiffer) {
    char line[200];
    port::Settings s = port::defaultSettings();
    port::bindingsHelp(s, line, sizeof line);
    EXPECT_STREQ(line, "");
    s.keys[int(Action::StrikeLeft)][0] = UsageJ;
    s.keys[int(Action::Guard)][1] = UsageK;
    s.keys[int(Action::Options)][0] = 0x3B;
    port::bindingsHelp(s, line, sizeof line);
    EXPECT_STREQ(line, "STRIKE LEFT J  GUARD SPACE / K  OPTIONS F2");
}

} // namespace
