// port_input_test.cpp — the port's input mapping driven by neutral events: the port keys by
// place in both namings, the pad table in SDL's numbering and the standard mapping's, keys by
// place in a fight and typed by the layout's text elsewhere, port keys that never reach the game,
// and pad buttons pressing the mapped keys with a keyboard's repeat.
#include <gtest/gtest.h>

#include <vector>

#include "platform/port/pad.h"
#include "platform/port/pad_table.h"
#include "platform/port/port_keys.h"
#include "port/port_fixture.h"

namespace {

using namespace porttest;
using port::PortKey;

TEST(PortKeys, EachByItsPlaceInBothNamings) {
    struct Case {
        uint16_t usage;
        const char* code;
        bool alt, escLeaves;
        PortKey want;
    };
    const Case cases[] = {
        {UsagePause, "Pause", false, false, PortKey::Pause},
        {UsageF1, "F1", false, false, PortKey::Options},
        {UsageF8, "F8", false, false, PortKey::VgaLook},
        {UsageF9, "F9", false, false, PortKey::Training},
        {UsageF10, "F10", false, false, PortKey::PictureMode},
        {UsageF11, "F11", false, false, PortKey::Fullscreen},
        {UsageF12, "F12", false, false, PortKey::Screenshot},
        {UsagePrintScreen, "PrintScreen", false, false, PortKey::Screenshot},
        {UsageEnter, "Enter", true, false, PortKey::Fullscreen},
        {UsageEnter, "Enter", false, false, PortKey::None},
        {UsageEsc, "Escape", false, true, PortKey::LeaveFullscreen},
        {UsageEsc, "Escape", false, false, PortKey::None},
        {UsageSpace, "Space", true, true, PortKey::None},
        {UsageA, "KeyA", false, false, PortKey::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port::portKeyOf(c.usage, nullptr, c.alt, c.escLeaves), c.want) << c.code;
        EXPECT_EQ(port::portKeyOf(0, c.code, c.alt, c.escLeaves), c.want) << c.code;
    }
}

TEST(PadTable, SdlAndTheStandardMappingNameTheSameButtons) {
    int count = 0;
    const port::PadButtonPlace* rows = port::padButtons(count);
    ASSERT_GT(count, 0);
    bool seen[port::PadInputCount] = {};
    for (int i = 0; i < count; ++i) {
        const port::PadButtonPlace& r = rows[i];
        EXPECT_FALSE(seen[r.input]) << "input " << int(r.input) << " twice";
        seen[r.input] = true;
        if (r.sdlButton >= 0) {
            EXPECT_EQ(port::padInputOfSdlButton(r.sdlButton), r.input);
        }
        if (r.standardButton >= 0) {
            EXPECT_EQ(port::padInputOfStandardButton(r.standardButton), r.input);
        }
    }
    // The south button, the triggers (buttons in the standard mapping, axes in SDL), the guide.
    EXPECT_EQ(port::padInputOfSdlButton(0), port::PadA);
    EXPECT_EQ(port::padInputOfStandardButton(0), port::PadA);
    EXPECT_EQ(port::padInputOfStandardButton(port::StandardLeftTrigger), port::PadLeftTrigger);
    EXPECT_EQ(port::padInputOfStandardButton(port::StandardRightTrigger), port::PadRightTrigger);
    EXPECT_EQ(port::padInputOfSdlButton(5), -1) << "guide";
    EXPECT_EQ(port::padInputOfStandardButton(16), -1) << "guide";
}

TEST_F(PortTest, InAFightKeysGoByPlaceInEitherNaming) {
    fight();
    key(UsageSpace, true);
    key(UsageSpace, true, 0, true); // the host's repeat: a repeated make code
    key(UsageSpace, false);
    key(UsageUp, true);
    key(UsageUp, false);
    keyCode("ShiftRight", true);
    keyCode("ShiftRight", false);
    port::text("x"); // a fight's keys go by place: their text sends nothing
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x39, 0x39, 0xB9, 0xE0, 0x48, 0xE0, 0xC8, 0x36, 0xB6}));
}

TEST_F(PortTest, OutsideAFightLettersAreTypedAsTheLayoutHasThem) {
    struct Case {
        const char* what;
        uint16_t place;
        uint8_t modifiers;
        const char* text;
        std::vector<uint8_t> typed;
    };
    const Case cases[] = {
        {"the key at Q's place types a on AZERTY", 0x14, 0, "a", {'a'}},
        {"the key at Y's place types z on QWERTZ", UsageY, 0, "z", {'z'}},
        {"a capital: Shift around it", UsageN, port::ModShift, "N", {'N'}},
        {"no text (a dead key): nothing", 0x2F, 0, nullptr, {}},
        {"Alt+S goes by place", 0x16, port::ModAlt, "s", {0}},
    };
    for (const Case& c : cases) {
        bool alt = c.modifiers & port::ModAlt;
        if (alt)
            key(UsageLeftAlt, true);
        key(c.place, true, c.modifiers);
        if (c.text)
            port::text(c.text);
        key(c.place, false, c.modifiers);
        if (alt)
            key(UsageLeftAlt, false);
        std::vector<uint8_t> got = typed();
        if (!c.typed.empty() && c.typed[0] == 0) {
            ASSERT_FALSE(got.empty()) << c.what;
            EXPECT_EQ(got[0], 0) << c.what << ": an extended key";
        } else {
            EXPECT_EQ(got, c.typed) << c.what;
        }
    }
}

TEST_F(PortTest, PortKeysActAndNeverReachTheGame) {
    fight();
    using M = port::PictureMode;
    for (M want : {M::Integer43, M::Square, M::Sharp43}) {
        press(UsageF10);
        EXPECT_EQ(asked().mode, want);
        EXPECT_EQ(asked().kept.picture, want) << "kept in the settings";
    }
    EXPECT_EQ(asked().vgaLook, 0) << "the look is off when the port opens";
    for (int want : {1, 0}) {
        press(UsageF8);
        EXPECT_EQ(asked().vgaLook, want);
        EXPECT_EQ(asked().kept.vgaLook, want != 0) << "kept in the settings";
    }
    press(UsageF11);
    EXPECT_TRUE(asked().fullscreen);
    EXPECT_TRUE(asked().kept.fullscreen);
    // Alt+Enter: Alt goes to the game (its sound-effects key), Enter never does.
    key(UsageLeftAlt, true);
    key(UsageEnter, true, port::ModAlt);
    key(UsageEnter, true, port::ModAlt, true);
    key(UsageLeftAlt, false);
    key(UsageEnter, false);
    EXPECT_FALSE(asked().fullscreen);
    press(UsageF9);
    press(UsageF9);
    press(UsageF12);
    EXPECT_EQ(asked().shots.size(), 2u) << "the picture and its 4:3 copy";
    EXPECT_EQ(asked().notices, std::vector<std::string>{"kept"});
    press(UsageEsc); // Esc is the game's where the host has it leave nothing
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x38, 0xB8, 0x01, 0x81}));
}

class BrowserPortTest : public PortTest {
    port::Backend backend() override {
        port::Backend b = testBackend();
        b.escLeavesFullscreen = true;
        return b;
    }
};

TEST_F(BrowserPortTest, EscLeavesFullscreenWithoutReachingTheGame) {
    fight();
    press(UsageF11);
    ASSERT_TRUE(asked().fullscreen);
    press(UsageEsc);
    EXPECT_FALSE(asked().fullscreen);
    EXPECT_EQ(take(), std::vector<uint8_t>{}) << "neither its make nor its break";
    press(UsageEsc); // not fullscreen: the game's key again
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x01, 0x81}));
    // A browser that left fullscreen itself hands on only the release: it reaches nobody, and
    // the next Esc is the game's.
    press(UsageF11);
    asked().fullscreen = false;
    port::fullscreenLeft();
    EXPECT_FALSE(asked().kept.fullscreen);
    key(UsageEsc, false);
    EXPECT_EQ(take(), std::vector<uint8_t>{});
    press(UsageEsc);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x01, 0x81}));
}

TEST_F(PortTest, PadButtonsPressTheMappedKeysAndRepeatAsAKeyboard) {
    port::padPlugged(7, "Test Pad");
    EXPECT_EQ(asked().notices, std::vector<std::string>{"pad: Test Pad"});
    fight();
    port::padButton(7, port::PadA, true); // guard
    port::padButton(9, port::PadA, true); // a pad nobody plugged in: nothing
    EXPECT_EQ(take(), std::vector<uint8_t>{0x39});
    asked().wallMillis += 499;
    port::poll();
    EXPECT_EQ(take(), std::vector<uint8_t>{}) << "no repeat before the typematic delay";
    asked().wallMillis += 1;
    port::poll();
    asked().wallMillis += 92;
    port::poll();
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x39, 0x39}));
    port::padButton(7, port::PadA, false);
    // A shoulder and its trigger hold one key until both are up.
    port::padButton(7, port::PadLeftShoulder, true);
    port::padAxis(7, port::PadAxis::LeftTrigger, 30000);
    port::padButton(7, port::PadLeftShoulder, false);
    port::padAxis(7, port::PadAxis::LeftTrigger, 12000); // between the lines: still held
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xB9, 0x2A}));
    port::padAxis(7, port::PadAxis::LeftTrigger, 0);
    EXPECT_EQ(take(), std::vector<uint8_t>{0xAA});
    // The stick in the menus (the BIOS handler): Down, as a grey key; unplugging lets it go.
    platform::setVector(platform::KeyboardVector, pc::biosKeyboardHandler);
    port::padAxis(7, port::PadAxis::LeftY, 32767);
    port::padUnplugged(7);
    std::vector<uint8_t> keys = typed();
    EXPECT_EQ(keys, (std::vector<uint8_t>{0, 0x50})) << "Down, read as an extended key";
}

} // namespace
