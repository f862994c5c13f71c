// The background tune: its timing in ticks, its divisors, the tick hook, and how it sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/pc/speaker.h"
#include "platform/pc/speaker_synth.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "support/speaker_measure.h"

#include "support/speaker_writes.h"

namespace {

// Plays the tune on the headless machine, whose clock moves on when a test waits, and records the
// speaker port writes with their times. The tests turn those writes into events by tick number and
// compare them with the expected schedule, or render them to samples and measure the sound. The
// recording is shared by the tests, so the fixture clears it and installs the listener before each
// one, then puts the earlier listener back.
std::vector<Write>& writes = recordedSpeakerWrites();

// What the tune did on one tick: switched the speaker off (divisor 0) or started a note.
struct Event {
    uint32_t tick;
    uint16_t divisor;
    bool operator==(const Event& o) const { return tick == o.tick && divisor == o.divisor; }
};

// Rounds a time up to a tick number. The estimate at 18.2065 ticks a second is cut down to a whole
// number, and the loop then steps to the first tick not earlier than the time: 100,000
// microseconds gives 1, then 2.
uint32_t tickAt(uint64_t micros) {
    uint32_t n = uint32_t(micros * 182065ull / 10000000000ull);
    while (platform::tickMicros(n) < micros)
        ++n;
    return n;
}

// Reduces the raw writes to events. A write to port 61h with both low bits clear is a rest; a B6h
// command starts a group of four: command, low byte, high byte, speaker on. Bytes 43h and 0Dh give
// 0D43h, or 3,395. A group cut short at the end of the recording is left out.
std::vector<Event> events() {
    std::vector<Event> e;
    for (size_t i = 0; i < writes.size(); ++i) {
        const Write& w = writes[i];
        if (w.port == 0x61 && (w.value & 3) == 0) {
            e.push_back({tickAt(w.micros), 0});
        } else if (w.port == 0x43 && w.value == 0xB6 && i + 3 < writes.size()) {
            EXPECT_EQ(writes[i + 3].port, 0x61);
            EXPECT_EQ(writes[i + 3].value & 3, 3);
            e.push_back(
                {tickAt(w.micros), uint16_t(writes[i + 1].value | writes[i + 2].value << 8)});
            // Steps over the rest of the group; the loop's own increment then reaches the write
            // after it.
            i += 3;
        }
    }
    return e;
}

int chainedTicks = 0;
void countingHandler() {
    ++chainedTicks;
}

class Music : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::resetBackend();
        pc::reset();
        writes.clear();
        previous = pc::speakerListener();
        pc::speakerListen(recordSpeakerWrite);
        chainedTicks = 0;
    }
    void TearDown() override {
        // A test may end with the tune still running, so the tick hook is taken out before the
        // machine is reset.
        if (musicHooked())
            stopMusic();
        pc::speakerListen(previous);
        headless::resetBackend();
        pc::reset();
    }
    // The number is an absolute tick count since the reset, not a distance from now.
    void runToTick(uint32_t n) { platform::waitUntilMicros(platform::tickMicros(n)); }
    pc::SpeakerListener previous = nullptr;
};

TEST_F(Music, FirstNoteOnTheThirdTick) {
    startMusic(tuneFrequencies, tuneDurations);
    runToTick(8);
    // Divisors are 1,331,000 over the table's frequency, cut to a whole number: 392 gives 3,395
    // and 349 gives 3,813.
    std::vector<Event> want = {{1, 0}, {3, 3395}, {5, 0}, {7, 1331000 / 349}};
    EXPECT_EQ(events(), want);
}

TEST_F(Music, EntryElevenHoldsSixTicksThenRestsEight) {
    startMusic(tuneFrequencies, tuneDurations);
    runToTick(40);
    std::vector<Event> e = events();
    std::vector<Event> around;
    for (const Event& x : e) {
        if (x.tick >= 21 && x.tick <= 37)
            around.push_back(x);
    }
    std::vector<Event> want = {{21, 0}, {23, 3395}, {29, 0}, {37, 3395}};
    EXPECT_EQ(around, want);
}

TEST_F(Music, OnePassIs260TicksAndTheNextFollowsWithoutAGap) {
    startMusic(tuneFrequencies, tuneDurations);
    // The second pass covers ticks 261 to 520, so stopping at 520 keeps the third pass's first
    // event out of the count.
    runToTick(2 * 260); // up to the end of the second pass
    std::vector<Event> e = events();
    ASSERT_EQ(e.size(), 2 * 91u);
    int notes = 0;
    for (size_t i = 0; i < 91; ++i) {
        EXPECT_EQ(e[i + 91].tick, e[i].tick + 260) << i;
        EXPECT_EQ(e[i + 91].divisor, e[i].divisor) << i;
        notes += e[i].divisor != 0;
    }
    EXPECT_EQ(notes, 45);
    EXPECT_EQ(e[91].tick, 261u); // entry 0 again right after entry 90's 8 ticks
    EXPECT_EQ(e[92], (Event{263, 3395}));
}

TEST_F(Music, StopSilencesAtOnceAndStartBeginsAtEntryZero) {
    startMusic(tuneFrequencies, tuneDurations);
    runToTick(24); // entry 11 (tick 23 to 29) sounding
    // A moment between two ticks, which shows that the silence does not wait for the next tick.
    uint64_t stopAt = platform::nowMicros() + 1234;
    platform::waitUntilMicros(stopAt);
    writes.clear();
    stopMusic();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].micros, stopAt);
    EXPECT_EQ(writes[0].value & 3, 0);
    runToTick(40);
    EXPECT_EQ(writes.size(), 1u); // nothing more while stopped
    writes.clear();
    startMusic(tuneFrequencies, tuneDurations);
    runToTick(46);
    std::vector<Event> want = {{41, 0}, {43, 3395}, {45, 0}};
    EXPECT_EQ(events(), want);
}

TEST_F(Music, HooksOnceChainsAndPutsBackTheHandlerItReplaced) {
    // Installed before the tune starts, so this is the handler the tune must chain to and later
    // put back.
    platform::setVector(platform::UserTickVector, countingHandler);
    EXPECT_FALSE(musicHooked());
    startMusic(tuneFrequencies, tuneDurations);
    runToTick(10);
    startMusic(tuneFrequencies, tuneDurations); // restarts, hooks nothing twice
    EXPECT_TRUE(musicHooked());
    EXPECT_EQ(platform::getVector(platform::UserTickVector), &musicTickHandler);
    runToTick(20);
    EXPECT_EQ(chainedTicks, 20); // every tick passed on, once
    std::vector<Event> e = events();
    std::vector<Event> restart;
    for (const Event& x : e) {
        if (x.tick >= 11 && x.tick <= 14)
            restart.push_back(x);
    }
    std::vector<Event> want = {{11, 0}, {13, 3395}}; // entry 0 on the tick after the restart
    EXPECT_EQ(restart, want);
    stopMusic();
    EXPECT_FALSE(musicHooked());
    // Had the second start saved the vector again, the tune's own handler would come back here
    // instead.
    EXPECT_EQ(platform::getVector(platform::UserTickVector), &countingHandler);
    runToTick(30);
    EXPECT_EQ(chainedTicks, 30);
}

// The tune as it sounds, rendered from its writes.
std::vector<float> renderWrites(uint64_t micros) {
    // The synthesizer outlives the call, so it is reset before each rendering.
    static pc::SpeakerSynth synth;
    pc::synthReset(synth);
    std::vector<float> out(size_t(micros * pc::SampleRate / 1000000));
    size_t done = 0;
    for (const Write& w : writes) {
        uint64_t clock = pc::clockOfMicros(w.micros);
        // Samples before a write are rendered first, with the old speaker state; only then is the
        // write applied.
        uint64_t n = pc::synthSamplesBefore(synth, clock);
        // Writes later than the requested length add no samples, so the buffer is never overrun.
        if (n > out.size() - done)
            n = out.size() - done;
        pc::synthRenderFloat(synth, out.data() + done, int(n));
        done += n;
        pc::synthWrite(synth, clock, w.port, w.value);
    }
    pc::synthRenderFloat(synth, out.data() + done, int(out.size() - done));
    return out;
}

TEST_F(Music, TuneSoundsItsNotesLowAndKeepsNoDC) {
    startMusic(tuneFrequencies, tuneDurations);
    runToTick(200);
    stopMusic();
    // Ten seconds end before tick 200, at about 10.98 seconds, so the stop falls outside the
    // rendering.
    std::vector<float> s = renderWrites(10000000);
    // Entry 11, a 392 in the table, sounds from tick 23 to 29: at 1,193,182 / 3,395 Hz.
    size_t from = size_t(platform::tickMicros(23) * pc::SampleRate / 1000000) + 480;
    // Measuring starts 480 samples into the note, past its onset.
    double hz = pc::measurePitch(s.data() + from, 8192, pc::SampleRate, 100.0, 2000.0);
    EXPECT_NEAR(hz, 351.45, 0.5);
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : s) {
        sum += v;
        peak = std::max(peak, std::fabs(v));
    }
    // The mean of all samples must stay near zero, though the speaker is driven by on and off
    // levels.
    EXPECT_LT(std::fabs(sum / double(s.size())), 0.001);
    EXPECT_GT(peak, 0.25f);
    EXPECT_LT(peak, 0.40f);
}

} // namespace
