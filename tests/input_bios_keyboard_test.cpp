// input_bios_keyboard_test.cpp — the platform's own keyboard handler: controller bytes become
// the console input the menus and questions read (a character, or 0 and then the scan code).
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "support/machine_reset.h"

namespace {

using InputBiosKeyboard = FreshMachine;

struct TypedCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> reads;
};

TEST_F(InputBiosKeyboard, BytesBecomeConsoleKeys) {
    const TypedCase cases[] = {
        {"enter", {0x1C, 0x9C}, {13}},
        {"esc", {0x01, 0x81}, {27}},
        {"backspace", {0x0E, 0x8E}, {8}},
        {"space", {0x39, 0xB9}, {32}},
        {"a y", {0x1E, 0x9E, 0x15, 0x95}, {'a', 'y'}},
        {"shift a", {0x2A, 0x1E, 0x9E, 0xAA, 0x1E}, {'A', 'a'}},
        {"right shift y", {0x36, 0x15, 0xB6}, {'Y'}},
        {"grey up and down", {0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x50}, {0, 72, 0, 80}},
        {"keypad up", {0x48, 0xC8}, {0, 72}},
        {"alt s", {0x38, 0x1F, 0x9F, 0xB8}, {0, 31}},
        {"right alt s", {0xE0, 0x38, 0x1F, 0x9F, 0xE0, 0xB8, 0x1F}, {0, 31, 's'}},
        {"auto-repeat types again", {0x1E, 0x1E, 0x1E, 0x9E}, {'a', 'a', 'a'}},
        {"digits", {0x02, 0x0B}, {'1', '0'}},
        {"caps lock", {0x3A, 0xBA, 0x1E, 0x2A, 0x1E, 0xAA, 0x3A, 0x1E}, {'A', 'a', 'a'}},
        // The window lost the keyboard while Alt and Shift were down: their releases went to
        // another window, and the overrun byte makes the handler forget them.
        {"overrun forgets held modifiers", {0x38, 0x2A, 0xFF, 0x1F}, {'s'}},
        {"releases make no key", {0x9E, 0xB9, 0x81}, {}},
    };
    for (const TypedCase& c : cases) {
        pc::biosKeyboardReset();
        for (uint8_t b : c.bytes)
            pc::pushKeyByte(0, b);
        platform::service();
        std::vector<uint8_t> got;
        while (platform::keyWaiting())
            got.push_back(platform::readKey());
        EXPECT_EQ(got, c.reads) << c.what;
    }
}

} // namespace
