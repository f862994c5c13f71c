// input_handlers_test.cpp — the fight's keyboard and tick handlers: the held-key flags that each
// run of controller bytes leaves, the overrun rule, hooking and chaining, and the tick count.
#include <gtest/gtest.h>

#include <vector>

#include "input/input_handlers.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "support/machine_reset.h"

namespace {

// Every test begins with no ticks counted and all flags clear. The handlers write into keys
// through the pointer given at install, so TearDown takes them out before the machine and the
// fixture go. Many tests have removed them already or never installed them, so removing twice must
// do no harm.
class InputHandlers : public FreshMachine {
  protected:
    KeyState keys{};
    void SetUp() override {
        FreshMachine::SetUp();
        frameTicks = 0;
    }
    void TearDown() override {
        removeInputHandlers();
        FreshMachine::TearDown();
    }
    // Time 0 is never in the future, so one service call delivers the whole run in order without
    // waiting.
    void send(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes)
            pc::pushKeyByte(0, b);
        platform::service();
    }
};

struct ByteCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<int> held; // flags expected at 1; all others 0
};

TEST_F(InputHandlers, FlagsFollowTheTable) {
    const ByteCase cases[] = {
        {"space pressed", {0x39}, {KeySpace}},
        {"space pressed and released", {0x39, 0xB9}, {}},
        {"left shift repeating, then released", {0x2A, 0x2A, 0x2A, 0xAA}, {}},
        {"left shift repeating", {0x2A, 0x2A, 0x2A}, {KeyLeftShift}},
        {"a break code of a key not held", {0xB6}, {}},
        {"esc is latched", {0x01, 0x81}, {KeyEsc}},
        {"overrun clears held keys but not esc", {0x39, 0x01, 0x36, 0x38, 0xFF}, {KeyEsc}},
        {"grey left arrow", {0xE0, 0x4B}, {KeyLeft}},
        {"grey left arrow released", {0xE0, 0x4B, 0xE0, 0xCB}, {}},
        {"right alt acts as alt", {0xE0, 0x38}, {KeyAlt}},
        {"a key outside the table", {0x1E, 0x9E}, {}},
        {"all nine",
         {0x4B, 0x4D, 0x48, 0x50, 0x39, 0x2A, 0x36, 0x38, 0x01},
         {KeyLeft, KeyRight, KeyUp, KeyDown, KeySpace, KeyLeftShift, KeyRightShift, KeyAlt,
          KeyEsc}},
        {"both shifts, one let go", {0x2A, 0x36, 0xAA}, {KeyRightShift}},
    };
    for (const ByteCase& c : cases) {
        // Esc stays at 1 once pressed, so without a fresh KeyState it would leak into the next
        // row.
        keys = KeyState{};
        installInputHandlers(&keys);
        send(c.bytes);
        // Every flag is compared, so a stray one fails as surely as a missing one: 2A 36 AA sets
        // both shifts, AA (2A with the top bit) clears the left, and only KeyRightShift may be
        // left at 1.
        for (int flag = 0; flag < KeyFlagCount; ++flag) {
            bool expected = false;
            for (int h : c.held)
                expected = expected || h == flag;
            EXPECT_EQ(keys.flags[flag], expected ? 1 : 0) << c.what << ", flag " << flag;
        }
        removeInputHandlers();
    }
}

// Entries 0 to 7 are make codes, 8 is Esc, and 9 to 16 are the break codes of the first eight in
// the same order, so 39 at i means B9 at 9 + i. With no 81 to match, releasing Esc clears nothing.
TEST_F(InputHandlers, TableHoldsNoBreakCodeForEsc) {
    for (int i = 0; i < 17; ++i)
        EXPECT_NE(keyScanCodes[i], 0x81);
    EXPECT_EQ(keyScanCodes[8], 0x01);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(keyScanCodes[9 + i], keyScanCodes[i] | 0x80);
}

TEST_F(InputHandlers, KeysTypedDuringTheFightNeverReachTheKeyBuffer) {
    installInputHandlers(&keys);
    send({0x1E, 0x9E, 0x1C, 0x9C}); // a, Enter
    removeInputHandlers();
    // The installed handler takes the bytes without passing them on; if it chained as the tick
    // handler does, the fight's keys would be waiting here.
    EXPECT_FALSE(platform::keyWaiting());
    send({0x1E, 0x9E}); // after the fight the system reads keys again
    ASSERT_TRUE(platform::keyWaiting());
    EXPECT_EQ(platform::readKey(), 'a');
}

TEST_F(InputHandlers, HooksAreRemovedToExactlyWhatWasThere) {
    platform::InterruptHandler keyboardBefore = platform::getVector(platform::KeyboardVector);
    platform::InterruptHandler tickBefore = platform::getVector(platform::UserTickVector);
    installInputHandlers(&keys);
    EXPECT_EQ(platform::getVector(platform::KeyboardVector), &keyboardHandler);
    EXPECT_EQ(platform::getVector(platform::UserTickVector), &inputTickHandler);
    // Saving again would record keyboardHandler and inputTickHandler as the previous ones: removal
    // would leave them hooked, and the tick would chain to itself.
    installInputHandlers(&keys); // a second install must not save our own handlers
    removeInputHandlers();
    EXPECT_EQ(platform::getVector(platform::KeyboardVector), keyboardBefore);
    EXPECT_EQ(platform::getVector(platform::UserTickVector), tickBefore);
    EXPECT_FALSE(inputHandlersInstalled());
}

int chainedTicks = 0;
void countingTick() {
    ++chainedTicks;
}

TEST_F(InputHandlers, TickCountsFramesAndChains) {
    chainedTicks = 0;
    // This must go in before the install, which saves whatever the vector holds as the handler to
    // chain to.
    platform::setVector(platform::UserTickVector, countingTick);
    installInputHandlers(&keys);
    platform::waitUntilMicros(platform::tickMicros(3));
    EXPECT_EQ(frameTicks, 3); // a frame that lasted three ticks goes on at once
    EXPECT_EQ(chainedTicks, 3);
    frameTicks = 0;
    platform::waitForInterrupt();
    EXPECT_EQ(frameTicks, 1); // and the next one waits for a fresh tick
    removeInputHandlers();
    // The time is absolute: ticks 1 to 4 have already passed, so only 5 and 6 fall here, and just
    // the chained count sees them.
    platform::waitUntilMicros(platform::tickMicros(6));
    EXPECT_EQ(frameTicks, 1); // not counted once removed, and not reset either
    EXPECT_EQ(chainedTicks, 6);
}

TEST_F(InputHandlers, FrameTicksWrapAtSixteenBits) {
    frameTicks = 0xFFFF;
    // Called directly with nothing installed: FFFF plus one is 10000, and the low sixteen bits are
    // 0.
    inputTickHandler();
    EXPECT_EQ(frameTicks, 0);
}

} // namespace
