// The machine's one clock: host input enters only at a wait, at the time the wait reaches; each
// finished picture gets a refresh of its own and an unchanged one is not presented; and the
// pacer that keeps a window's virtual clock in step with the wall clock.
#include <cstring>
#include <vector>

#include "platform/pc/pacer.h"
#include "support/machine_reset.h"

namespace {

std::vector<uint64_t> keyTimes;
void recordKey() {
    platform::inPort(0x60);
    keyTimes.push_back(pc::machineMicros());
}

class MachineClock : public FreshMachine {
  protected:
    void SetUp() override {
        FreshMachine::SetUp();
        keyTimes.clear();
    }
};

TEST_F(MachineClock, HostInputWaitsForTheNextWaitAndEntersAtItsEnd) {
    platform::setVector(platform::KeyboardVector, recordKey);
    platform::waitUntilMicros(1000);
    pc::hostKeyByte(0x39);
    pc::hostKeyByte(0xB9);
    // Servicing without waiting does not let the bytes in.
    platform::service();
    platform::tickCount();
    EXPECT_TRUE(keyTimes.empty());
    EXPECT_TRUE(pc::hostInputPending());
    // The headless backend's wait reaches its goal: the bytes enter there, in order.
    platform::waitUntilMicros(5000);
    EXPECT_FALSE(pc::hostInputPending());
    EXPECT_EQ(keyTimes, (std::vector<uint64_t>{5000, 5000}));
    EXPECT_EQ(pc::lastMakeCode(), 0x39);
}

// The runner's clock runs between the events it knows of without asking its backend, and a sound
// effect waits 20 microseconds at a step: a key byte of the script, one added while the game
// runs (as the tests' players add theirs) and the window closing at --until still come at their
// very moment, not at the next refresh or tick.
TEST_F(MachineClock, KnownEventsComeAtTheirMomentBetweenShortWaits) {
    struct Case {
        const char* what;
        void (*before)();  // before the run
        void (*during)();  // after the first wait
        uint64_t keyAt;    // 0: no key
        uint64_t closedAt; // 0: not closed
    };
    const Case cases[] = {
        {"a byte of the script", [] { headless::addScriptByte(2000, 0x1E); }, [] {}, 2000, 0},
        {"a byte added during the run", [] {}, [] { headless::addScriptByte(2000, 0x1E); }, 2000,
         0},
        {"the window closed at --until", [] { headless::options().untilMicros = 3000; }, [] {}, 0,
         3000},
    };
    for (const Case& c : cases) {
        headless::resetBackend();
        pc::reset();
        keyTimes.clear();
        c.before();
        platform::init();
        platform::setVector(platform::KeyboardVector, recordKey);
        uint64_t closedAt = 0;
        try {
            platform::waitUntilMicros(1000);
            c.during();
            for (uint64_t t = 1020; t <= 5000; t += 20)
                platform::waitUntilMicros(t);
        } catch (const platform::ProgramExit&) {
            closedAt = pc::machineMicros();
        }
        EXPECT_EQ(keyTimes, c.keyAt ? std::vector<uint64_t>{c.keyAt} : std::vector<uint64_t>{})
            << c.what;
        EXPECT_EQ(closedAt, c.closedAt) << c.what;
        platform::shutdown();
    }
}

void drawingKeyHandler() {
    platform::inPort(0x60);
    ++platform::screen()[0];
}

// Two key bytes due at the very moment of a refresh: the refresh shows the screen as it was, and
// the picture the first byte's handler drew is finished when the second is let in, so it gets
// the next refresh of its own and the second's picture the one after.
TEST_F(MachineClock, APictureAHandlerDrewRightAfterARefreshIsFinishedAllTheSame) {
    platform::setVideoMode(0x13);
    platform::setVector(platform::KeyboardVector, drawingKeyHandler);
    uint64_t refresh7 = platform::refreshMicros(7);
    ASSERT_EQ(refresh7, 100000u);
    pc::pushKeyByte(refresh7, 0x1E);
    pc::pushKeyByte(refresh7, 0x9E);
    platform::waitUntilMicros(refresh7);
    EXPECT_EQ(pc::lastPresented().screen[0], 0);
    EXPECT_EQ(pc::video().screen[0], 2);
    platform::waitUntilMicros(platform::refreshMicros(8));
    EXPECT_EQ(pc::lastPresented().screen[0], 1);
    EXPECT_EQ(pc::pictureStats().held, 1u);
    platform::waitUntilMicros(platform::refreshMicros(9));
    EXPECT_EQ(pc::lastPresented().screen[0], 2);
}

std::vector<pc::QuitWay> quits;
std::vector<std::pair<uint64_t, uint8_t>> journalled;

// Hears the machine's input as the session journal does: each byte and its time, and a quit
// (noted as a zero byte) with how it came.
void listenAsAJournalWould() {
    quits.clear();
    journalled.clear();
    pc::listenToInput({[](uint64_t t, uint8_t b) {
                           journalled.push_back({t, b});
                       },
                       [](uint64_t t, pc::QuitWay w) {
                           journalled.push_back({t, 0});
                           quits.push_back(w);
                       }});
}

TEST_F(MachineClock, AQuitFromOutsideIsStampedAndUnwindsTheGame) {
    listenAsAJournalWould();
    pc::hostKeyByte(0x01);
    pc::hostQuit(pc::QuitWay::WindowClosed);
    pc::hostQuit(pc::QuitWay::Signal); // the first way stands
    bool unwound = false;
    try {
        platform::waitUntilMicros(3000);
    } catch (const platform::ProgramExit& e) {
        unwound = e.windowClosed && e.status == 0;
    }
    EXPECT_TRUE(unwound);
    EXPECT_EQ(quits, (std::vector<pc::QuitWay>{pc::QuitWay::WindowClosed}));
    EXPECT_EQ(pc::quitWay(), pc::QuitWay::WindowClosed);
    ASSERT_EQ(journalled.size(), 2u);
    EXPECT_EQ(journalled[0], (std::pair<uint64_t, uint8_t>{3000, 0x01}));
    EXPECT_EQ(journalled[1].first, 3000u);
}

// The runner's input goes the host's way too: its bytes enter at the moments the script gives
// (not at the next wait), and the input's listener hears them and how the session ended, so a
// runner's session could be journalled as the window's is.
TEST_F(MachineClock, InputKnownAheadEntersAtItsMomentAndIsHeard) {
    listenAsAJournalWould();
    platform::setVector(platform::KeyboardVector, recordKey);
    pc::hostKeyByteAt(1500, 0x39);
    pc::hostKeyByteAt(2500, 0xB9);
    platform::waitUntilMicros(3000);
    EXPECT_EQ(keyTimes, (std::vector<uint64_t>{1500, 2500}));
    pc::hostQuitNow(pc::QuitWay::Signal);
    pc::hostQuitNow(pc::QuitWay::WindowClosed); // the first way stands
    bool unwound = false;
    try {
        platform::service();
    } catch (const platform::ProgramExit& e) {
        unwound = e.windowClosed && e.status == 0;
    }
    EXPECT_TRUE(unwound);
    EXPECT_EQ(quits, (std::vector<pc::QuitWay>{pc::QuitWay::Signal}));
    EXPECT_EQ(journalled,
              (std::vector<std::pair<uint64_t, uint8_t>>{{1500, 0x39}, {2500, 0xB9}, {3000, 0}}));
}

// A paced backend lets the waits within a millisecond ahead of the wall clock pass without being
// asked (the effects' 20 µs steps): host input that arrived still enters only at a wait, at its
// end; and a halt that waits for a key is still handed over (the runner ends its run there).
TEST_F(MachineClock, WaitsTheBackendLetsPassStillTakeInputAndKeyWaitsAreHandedOver) {
    platform::setVector(platform::KeyboardVector, recordKey);
    pc::backendWaitsFreeUntil(100000);
    platform::waitUntilMicros(1000);
    pc::hostKeyByte(0x39);
    platform::service();
    EXPECT_TRUE(keyTimes.empty());
    platform::waitUntilMicros(1020);
    EXPECT_EQ(keyTimes, (std::vector<uint64_t>{1020}));
    EXPECT_EQ(pc::machineMicros(), 1020u);
    // The key buffer found empty, then a halt: the runner, its script used up, is asked and
    // closes the window, though the next tick falls inside the free span.
    while (platform::keyWaiting())
        platform::readKey();
    bool unwound = false;
    try {
        EXPECT_FALSE(platform::keyWaiting());
        platform::waitForInterrupt();
        platform::service();
    } catch (const platform::ProgramExit& e) {
        unwound = e.windowClosed;
    }
    EXPECT_TRUE(unwound);
}

TEST_F(MachineClock, EveryFinishedPictureGetsARefreshAndUnchangedOnesAreNotPresented) {
    platform::setVideoMode(0x13);
    // Nothing drawn for many refreshes: one present (the mode change), the rest skipped.
    platform::waitUntilMicros(platform::refreshMicros(20) + 1);
    pc::PictureQueueStats s = pc::pictureStats();
    EXPECT_EQ(s.presented, 1u);
    EXPECT_GE(s.unchanged, 18u);
    // Picture A is finished just before tick 6 and B drawn right after it, all before the
    // refresh that follows the tick: A is shown at that refresh and B at the next.
    uint64_t tick6 = platform::tickMicros(6); // 329,552 us; refreshes at 328,571 and 342,857
    ASSERT_GT(tick6, platform::refreshMicros(23));
    ASSERT_LT(tick6, platform::refreshMicros(24));
    platform::waitUntilMicros(tick6 - 100);
    platform::screen()[0] = 1; // A
    platform::waitUntilMicros(tick6);
    platform::screen()[1] = 2; // B, over A
    platform::waitUntilMicros(platform::refreshMicros(24));
    pc::PictureQueueStats a = pc::pictureStats();
    EXPECT_EQ(a.presented, 2u);
    EXPECT_EQ(a.held, 1u);
    EXPECT_EQ(pc::video().screen[1], 2);
    platform::waitUntilMicros(platform::refreshMicros(25));
    EXPECT_EQ(pc::pictureStats().presented, 3u); // B
    platform::waitUntilMicros(platform::refreshMicros(28));
    EXPECT_EQ(pc::pictureStats().presented, 3u);
    // C is drawn after tick 8, then the game sets a vector and clears the screen before it lets
    // an interrupt in, as the flow does when it moves on from a sequence's last step: C is
    // finished all the same and shown at the next refresh, the clear at the one after. Holding
    // C does not move the clock.
    uint64_t tick8 = platform::tickMicros(8); // 439,403 us; refreshes at 442,857 and 457,142
    ASSERT_GT(tick8, platform::refreshMicros(30));
    ASSERT_LT(tick8, platform::refreshMicros(31));
    platform::waitUntilMicros(tick8);
    platform::screen()[2] = 3; // C
    uint64_t before = pc::machineMicros();
    platform::setVector(platform::UserTickVector, platform::getVector(platform::UserTickVector));
    EXPECT_EQ(pc::machineMicros(), before);
    std::memset(platform::screen(), 0, platform::ScreenBytes); // over C
    platform::waitUntilMicros(platform::refreshMicros(31));
    pc::PictureQueueStats c = pc::pictureStats();
    EXPECT_EQ(c.presented, 4u);
    EXPECT_EQ(c.held, 2u);
    EXPECT_EQ(pc::lastPresented().screen[2], 3);
    platform::waitUntilMicros(platform::refreshMicros(32));
    EXPECT_EQ(pc::pictureStats().presented, 5u); // the cleared screen
    EXPECT_EQ(pc::lastPresented().screen[0], 0);
    // A vector set with nothing new drawn holds nothing.
    platform::setVector(platform::UserTickVector, platform::getVector(platform::UserTickVector));
    platform::waitUntilMicros(platform::refreshMicros(36));
    EXPECT_EQ(pc::pictureStats().presented, 5u);
    EXPECT_EQ(pc::pictureStats().held, 2u);
}

// A pretend wall clock for the pacer: waiting moves it by the timeout, and a key can be made to
// arrive at a chosen wall time.
struct FakeHost {
    uint64_t wall = 0;
    uint64_t keyAt = UINT64_MAX;
    int waits = 0;
    uint64_t waited = 0;
};
FakeHost host;

uint64_t fakeWall() {
    return host.wall;
}
void fakeWait(uint64_t timeout) {
    ++host.waits;
    uint64_t to = host.wall + timeout;
    if (host.keyAt > host.wall && host.keyAt <= to) {
        to = host.keyAt;
        pc::hostKeyByte(0x1C);
    }
    host.waited += to - host.wall;
    host.wall = to;
}

class Pacer : public MachineClock {
  protected:
    void SetUp() override {
        MachineClock::SetUp();
        host = FakeHost{};
        host.wall = 1000000;
        pc::pacerStart({fakeWall, fakeWait}, 0);
    }
};

TEST_F(Pacer, WaitsOnTheWallClockWithoutSpinningWhenAhead) {
    EXPECT_EQ(pc::pacedWait(0, 50000), 50000u);
    EXPECT_LE(host.waits, 2);
    EXPECT_GE(host.waited + pc::PacerAheadMicros, 50000u);
    EXPECT_LE(host.waited, 50000u);
}

TEST_F(Pacer, CatchesUpWithoutWaitingAndMovesItsAnchorAfterAStall) {
    host.wall += 30000; // the game fell 30 ms behind
    EXPECT_EQ(pc::pacedWait(0, 20), 20u);
    EXPECT_EQ(pc::pacedWait(20, 40), 40u);
    EXPECT_EQ(host.waits, 0);
    EXPECT_EQ(pc::pacerStalls(), 0u);
    host.wall += 400000; // a dragged window
    EXPECT_EQ(pc::pacedWait(40, 60), 60u);
    EXPECT_EQ(pc::pacerStalls(), 1u);
    // From now on 60 is due at this wall time: the next 10 ms are waited, not raced.
    EXPECT_EQ(pc::pacedWait(60, 10060), 10060u);
    EXPECT_GE(host.waited + pc::PacerAheadMicros, 10000u);
}

TEST_F(Pacer, AKeyEndsTheWaitAtTheMomentItArrived) {
    host.keyAt = host.wall + 4000;
    uint64_t reached = pc::pacedWait(0, 50000);
    EXPECT_EQ(reached, 4000u);
    EXPECT_TRUE(pc::hostInputPending());
    // Input already waiting when the wait begins enters one microsecond on.
    EXPECT_EQ(pc::pacedWait(4000, 9000), 4001u);
}

// Below the moment pacerFreeUntil names, a wait returns at once, as the window counts on when it
// lets the machine's clock run by itself; beyond it the pacer waits; held, nothing is free.
TEST_F(Pacer, WaitsBeforeItsFreeMomentReturnAtOnce) {
    uint64_t free = pc::pacerFreeUntil(0);
    EXPECT_EQ(free, pc::PacerAheadMicros);
    uint64_t now = 0;
    for (uint64_t t = 20; t < free; t += 20)
        now = pc::pacedWait(now, t);
    EXPECT_EQ(host.waits, 0);
    EXPECT_EQ(pc::pacedWait(now, free + 500), free + 500);
    EXPECT_GE(host.waits, 1);
    pc::pacerHold(true);
    EXPECT_EQ(pc::pacerFreeUntil(0), 0u);
    pc::pacerHold(false); // resumed where the machine's clock stands
    EXPECT_EQ(pc::pacerFreeUntil(pc::machineMicros()), pc::machineMicros() + pc::PacerAheadMicros);
}

TEST_F(Pacer, HeldItLetsNoTimePassUntilInputComes) {
    pc::pacerHold(true);
    host.keyAt = host.wall + 250000;
    EXPECT_EQ(pc::pacedWait(0, 50000), 1u);
    EXPECT_GE(host.waited, 250000u);
    pc::hostKeyByte(0x00); // let the machine take the byte
    platform::waitUntilMicros(1);
    pc::pacerHold(false);
    // Resumed where it stopped: the next 20 ms take 20 ms of wall time.
    uint64_t before = host.waited;
    EXPECT_EQ(pc::pacedWait(1, 20001), 20001u);
    EXPECT_GE(host.waited - before + pc::PacerAheadMicros, 20000u);
}

} // namespace
