// The virtual PC under the game: ticks in time order, hooks that chain, key bytes, the retrace,
// and the picture a player sees.
#include <cstring>
#include <vector>

#include "platform/pc/picture.h"
#include "support/machine_reset.h"

namespace {

std::vector<int> events;
platform::InterruptHandler savedTick = nullptr;
void hookedTick() {
    events.push_back(int(platform::tickCount()));
    if (savedTick)
        savedTick(); // chains to what it replaced
}
void hookedKey() {
    events.push_back(1000 + platform::inPort(0x60));
}

class Machine : public FreshMachine {
  protected:
    void SetUp() override {
        FreshMachine::SetUp();
        events.clear();
    }
};

TEST_F(Machine, TicksFallAtTheTimersRateAndRunTheHookInOrder) {
    savedTick = platform::getVector(platform::UserTickVector);
    platform::setVector(platform::UserTickVector, hookedTick);
    EXPECT_EQ(platform::tickCount(), 0u);
    platform::waitUntilMicros(platform::tickMicros(19) - 1);
    EXPECT_EQ(platform::tickCount(), 18u);
    platform::waitUntilMicros(platform::tickMicros(19));
    EXPECT_EQ(platform::tickCount(), 19u);
    ASSERT_EQ(events.size(), 19u);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(events[size_t(i)], i + 1);
    platform::setVector(platform::UserTickVector, savedTick);
}

TEST_F(Machine, KeyBytesAndTicksInterleaveByTime) {
    platform::setVector(platform::UserTickVector, hookedTick);
    platform::setVector(platform::KeyboardVector, hookedKey);
    savedTick = nullptr;
    pc::pushKeyByte(60000, 0x39); // after tick 1 (54,925 us)
    pc::pushKeyByte(60000, 0xB9);
    pc::pushKeyByte(100000, 0x2A); // before tick 2 (109,850 us)
    platform::waitUntilMicros(120000);
    EXPECT_EQ(events, (std::vector<int>{1, 1000 + 0x39, 1000 + 0xB9, 1000 + 0x2A, 2}));
}

TEST_F(Machine, WaitForInterruptWakesOnTheNextOne) {
    uint64_t before = pc::interruptsDelivered();
    platform::waitForInterrupt();
    EXPECT_EQ(pc::interruptsDelivered(), before + 1);
    EXPECT_EQ(platform::nowMicros(), platform::tickMicros(1));
}

// A halt right after the game found the key buffer empty is a wait for typed input, which ends a
// headless run whose script is used up; any other halt just waits for the next interrupt.
TEST_F(Machine, AHaltAfterAnEmptyKeyLookIsAWaitForAKey) {
    struct Case {
        const char* what;
        void (*before)();
        bool endsTheRun;
    };
    const Case cases[] = {
        {"a halt alone", [] {}, false},
        {"a halt after an empty look", [] { EXPECT_FALSE(platform::keyWaiting()); }, true},
        {"a look, then the clock read",
         [] {
             EXPECT_FALSE(platform::keyWaiting());
             platform::tickCount();
         },
         false},
        {"a look that found a key",
         [] {
             pc::pushKeyByte(0, 0x1E); // a
             pc::pushKeyByte(0, 0x9E);
             EXPECT_TRUE(platform::keyWaiting());
         },
         false},
        {"an empty look with script bytes still to come",
         [] {
             headless::addScriptByte(platform::tickMicros(5), 0x1E);
             EXPECT_FALSE(platform::keyWaiting());
         },
         false},
    };
    for (const Case& c : cases) {
        headless::resetBackend();
        pc::reset();
        platform::init();
        c.before();
        bool ended = false;
        try {
            platform::waitForInterrupt();
        } catch (const platform::ProgramExit& e) {
            ended = e.windowClosed && e.status == 0;
        }
        EXPECT_EQ(ended, c.endsTheRun) << c.what;
        EXPECT_EQ(pc::machineMicros(), c.endsTheRun ? 0 : platform::tickMicros(1)) << c.what;
        platform::shutdown();
    }
    // readKey's own wait is one too.
    headless::resetBackend();
    pc::reset();
    platform::init();
    EXPECT_THROW(platform::readKey(), platform::ProgramExit);
    EXPECT_EQ(pc::machineMicros(), 0u);
}

TEST_F(Machine, RetraceWaitsEndAtTheStartOfARefresh) {
    platform::waitVerticalRetrace();
    EXPECT_EQ(platform::nowMicros(), platform::refreshMicros(1));
    EXPECT_TRUE(platform::inVerticalRetrace());
    platform::waitVerticalRetrace(); // inside a retrace: the next one
    EXPECT_EQ(platform::nowMicros(), platform::refreshMicros(2));
    platform::waitMillis(3);
    EXPECT_FALSE(platform::inVerticalRetrace());
}

TEST_F(Machine, TheBiosBufferTurnsKeyBytesIntoCharacters) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> reads;
    } cases[] = {
        {{0x1C, 0x9C}, {13}},                         // Enter
        {{0x01, 0x81}, {27}},                         // Esc
        {{0x2A, 0x1E, 0x9E, 0xAA, 0x1E}, {'A', 'a'}}, // Shift+a, then a
        {{0xE0, 0x48, 0xE0, 0xC8}, {0, 72}},          // grey Up
        {{0x50}, {0, 80}},                            // keypad Down
        {{0x38, 0x1F, 0x9F, 0xB8}, {0, 31}},          // Alt+S
        {{0x0E}, {8}},                                // Backspace
    };
    for (const Case& c : cases) {
        pc::biosKeyboardReset();
        for (uint8_t b : c.bytes)
            pc::pushKeyByte(platform::nowMicros(), b);
        for (uint8_t want : c.reads)
            EXPECT_EQ(platform::readKey(), want);
        EXPECT_FALSE(platform::keyWaiting());
    }
}

TEST_F(Machine, ThePictureIsTheScreenThroughTheDacShiftedByPanning) {
    platform::setVideoMode(0x13);
    uint8_t rgb[768] = {};
    rgb[3 * 5] = 63;     // entry 5: red
    rgb[3 * 6 + 2] = 32; // entry 6: some blue
    platform::setDac(0, 256, rgb);
    platform::screen()[0] = 5;
    platform::screen()[3] = 6;
    platform::screen()[320] = 6; // the first pixel of row 1
    std::vector<uint8_t> out(320 * 200 * 3);
    pc::renderPicture(pc::video(), out.data());
    EXPECT_EQ(out[0], 255);         // 6-bit 63 is 8-bit 255
    EXPECT_EQ(out[3 * 3 + 2], 130); // 32 << 2 | 32 >> 4
    platform::setPanning(6);        // three pixels to the left
    pc::renderPicture(pc::video(), out.data());
    EXPECT_EQ(out[2], 130);
    EXPECT_EQ(out[(317) * 3 + 2], 130); // the next scan line shows at the right edge
    platform::setVideoMode(3);
    pc::renderPicture(pc::video(), out.data());
    EXPECT_EQ(out[0], 0);
}

TEST_F(Machine, AFullKeyQueueEndsInAnOverrun) {
    for (int i = 0; i < 300; ++i)
        pc::pushKeyByte(10, 0x1E);
    platform::setVector(platform::KeyboardVector, hookedKey);
    platform::waitMillis(1);
    ASSERT_EQ(events.size(), 256u);
    EXPECT_EQ(events.back(), 1000 + 0xFF);
}

} // namespace
