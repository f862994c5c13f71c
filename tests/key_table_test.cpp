// The board's one table of keys: every place named once for each kind of host, and the keys the
// game reads found at the places a PC keyboard has them, whichever name the host gives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/port/key_table.h"

namespace {

TEST(KeyTable, NamesEveryPlaceOnceForEachHost) {
    int count = 0;
    const port::BoardKey* keys = port::boardKeys(count);
    std::set<int> usages;
    std::set<std::string> codes;
    std::set<int> pcKeys;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(usages.insert(keys[i].usage).second) << keys[i].code;
        EXPECT_TRUE(codes.insert(keys[i].code).second) << keys[i].code;
        // Two places may not send the same PC key (the keypad's Enter is the grey one).
        EXPECT_TRUE(pcKeys.insert(keys[i].scan | (keys[i].grey ? 0x100 : 0)).second)
            << keys[i].code;
        EXPECT_EQ(port::keyByUsage(keys[i].usage), &keys[i]);
        EXPECT_EQ(port::keyByCode(keys[i].code), &keys[i]);
        EXPECT_LT(keys[i].scan, 0x80) << keys[i].code; // a make code, never a break
    }
}

TEST(KeyTable, FindsTheGamesKeysByPlace) {
    struct Case {
        uint16_t usage;
        const char* code;
        uint8_t scan;
        bool grey;
    } cases[] = {
        {225, "ShiftLeft", 0x2A, false},     {229, "ShiftRight", 0x36, false},
        {44, "Space", 0x39, false},          {226, "AltLeft", 0x38, false},
        {230, "AltRight", 0x38, true},       {41, "Escape", 0x01, false},
        {40, "Enter", 0x1C, false},          {88, "NumpadEnter", 0x1C, true},
        {82, "ArrowUp", 0x48, true},         {81, "ArrowDown", 0x50, true},
        {96, "Numpad8", 0x48, false},        {22, "KeyS", 0x1F, false},
        {28, "KeyY", 0x15, false},           {17, "KeyN", 0x31, false},
        {100, "IntlBackslash", 0x56, false},
    };
    for (const Case& c : cases) {
        const port::BoardKey* byUsage = port::keyByUsage(c.usage);
        ASSERT_NE(byUsage, nullptr) << c.code;
        EXPECT_EQ(byUsage, port::keyByCode(c.code)) << c.code;
        EXPECT_EQ(byUsage->scan, c.scan) << c.code;
        EXPECT_EQ(byUsage->grey, c.grey) << c.code;
    }
    // Places the PC keyboard has no key at, or that are not the game's.
    for (uint16_t usage : {0, 1, 3, 50, 70, 72, 101, 227, 231, 255, 256, 65535})
        EXPECT_EQ(port::keyByUsage(usage), nullptr) << usage;
    for (const char* code : {"", "Pause", "PrintScreen", "MetaLeft", "shiftleft", "Key"})
        EXPECT_EQ(port::keyByCode(code), nullptr) << code;
    EXPECT_EQ(port::keyByCode(nullptr), nullptr);
}

} // namespace
