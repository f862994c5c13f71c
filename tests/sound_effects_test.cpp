// The sound effects against the numbers the game's sound relies on: divisors, lengths, the
// shared random sequence and the speaker left off.
#include <gtest/gtest.h>

#include <vector>

#include "common/random.h"
#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/pc/speaker.h"
#include "platform/platform.h"
#include "sound/sound_effects.h"

#include "support/speaker_writes.h"

namespace {

std::vector<Write>& writes = recordedSpeakerWrites();

// The generator's state whose next draw is value: the step state * 22,695,477 + 1 run backwards.
uint32_t stateBeforeDraw(uint16_t value) {
    uint32_t a = 22695477u, inverse = a;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    uint32_t next = uint32_t(value) << 16;
    return (next - 1u) * inverse;
}

// The divisors written to port 42h, low byte then high byte.
std::vector<uint16_t> divisors() {
    std::vector<uint16_t> d;
    for (size_t i = 0; i + 1 < writes.size(); ++i) {
        if (writes[i].port == 0x42 && writes[i + 1].port == 0x42) {
            d.push_back(uint16_t(writes[i].value | writes[i + 1].value << 8));
            ++i;
        }
    }
    return d;
}

class SoundEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::resetBackend();
        pc::reset();
        writes.clear();
        previous = pc::speakerListener();
        pc::speakerListen(recordSpeakerWrite);
        setRandomState(12345);
    }
    void TearDown() override {
        pc::speakerListen(previous);
        headless::resetBackend();
        pc::reset();
    }
    // Starts the effect just after a tick has arrived.
    void playAfterTick(uint8_t number) {
        platform::waitUntilMicros(platform::tickMicros(3));
        writes.clear();
        start = platform::nowMicros();
        startTicks = platform::tickCount();
        playSoundEffect(0, number);
        end = platform::nowMicros();
    }
    pc::SpeakerListener previous = nullptr;
    uint64_t start = 0, end = 0;
    uint32_t startTicks = 0;
};

TEST(SoundEffectsState, InverseFindsTheDraw) {
    for (uint16_t v : {0, 1, 6600, 32767}) {
        setRandomState(stateBeforeDraw(v));
        EXPECT_EQ(nextRandom(), v);
    }
}

TEST_F(SoundEffects, OffOrUnknownPlaysNothingAndDrawsNothing) {
    platform::outPort(0x61, 0x33); // whatever sounds must go on sounding
    writes.clear();
    struct Case {
        int16_t off;
        uint8_t number;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 13; ++n)
        cases.push_back({1, uint8_t(n)});
    cases.push_back({-1, 4});
    for (int n : {0, 14, 100, 255})
        cases.push_back({0, uint8_t(n)});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        uint32_t state = randomState();
        uint64_t before = platform::nowMicros();
        playSoundEffect(c.off, c.number);
        EXPECT_EQ(randomState(), state);
        EXPECT_EQ(randomDraws(), 0u);
        EXPECT_EQ(platform::nowMicros(), before);
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(platform::inPort(0x61), 0x33);
    }
}

TEST_F(SoundEffects, FirstDivisorsFromTheWorkedExamples) {
    struct Case {
        uint8_t number;
        uint16_t draw;
        uint16_t divisor;
    };
    const Case cases[] = {
        {6, 0, 5107},      // k 1,025, w -7,655, h 233
        {5, 6600, 65500},  // 3,300 x 10 wraps to -32,536; h -32,316
        {4, 32767, 65500}, // h wraps to -32,329: quotient -36
        {4, 0, 2704},      // h 440
        {13, 0, 1190000 / (882 + (1025 - 882) * (1025 - 882) / 882)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        writes.clear();
        setRandomState(stateBeforeDraw(c.draw));
        playAfterTick(c.number);
        std::vector<uint16_t> d = divisors();
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d[0], c.divisor);
    }
}

TEST_F(SoundEffects, FallingSweepWritesTenThousandDivisors) {
    playAfterTick(3);
    std::vector<uint16_t> d = divisors();
    ASSERT_EQ(d.size(), 10000u);
    for (size_t s = 0; s < d.size(); ++s)
        ASSERT_EQ(d[s], 575 + s);
    EXPECT_EQ(randomDraws(), 0u);
    EXPECT_EQ(end - start, 10000 * 20u);
}

TEST_F(SoundEffects, DirectEffectsSwitchOnFirstOffLastAndKeepTheirStepLimits) {
    struct Case {
        uint8_t number;
        uint32_t ticks; // the tick count they run to, from the start
        uint64_t maxSteps;
    };
    const Case cases[] = {{3, 0, 10000}, {4, 5, 32766},  {5, 10, 32766}, {6, 1, 31743},
                          {7, 1, 31743}, {10, 1, 31743}, {13, 1, 31743}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        setRandomState(777);
        playAfterTick(c.number);
        ASSERT_GE(writes.size(), 2u);
        EXPECT_EQ(writes.front().port, 0x61);
        EXPECT_EQ(writes.front().value, 0x4F);
        EXPECT_EQ(writes.back().port, 0x61);
        EXPECT_EQ(writes.back().value, 0x30);
        EXPECT_EQ(platform::inPort(0x61) & 3, 0);
        for (size_t i = 1; i + 1 < writes.size(); ++i)
            ASSERT_EQ(writes[i].port, 0x42) << "no command, no speaker bits inside an effect";
        std::vector<uint16_t> d = divisors();
        EXPECT_EQ(d.size() * 2, writes.size() - 2);
        EXPECT_LE(d.size(), c.maxSteps);
        if (c.number != 3) {
            EXPECT_EQ(randomDraws(), d.size()); // one draw a step
            // It ends on the tick that reaches start + ticks, within one step of it.
            uint64_t endTick = platform::tickMicros(startTicks + c.ticks);
            EXPECT_GE(end, endTick);
            EXPECT_LT(end, endTick + 20);
        }
    }
}

TEST_F(SoundEffects, ChirpCalledJustBeforeATickEndsAtOnce) {
    // 10 microseconds before tick 4: the first step runs, then the tick ends the chirp.
    platform::waitUntilMicros(platform::tickMicros(4) - 10);
    writes.clear();
    playSoundEffect(0, 7);
    EXPECT_EQ(divisors().size(), 1u);
    EXPECT_LE(platform::nowMicros(), platform::tickMicros(4) + 20);
}

TEST_F(SoundEffects, ToneEffectsPaceTheirTonesInMilliseconds) {
    struct Case {
        uint8_t number;
        int tones;
        uint64_t minMicros, maxMicros;
    };
    const Case cases[] = {{1, 10, 100000, 140000}, {2, 100, 0, 400000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        setRandomState(99);
        playAfterTick(c.number);
        EXPECT_EQ(randomDraws(), uint64_t(2 * c.tones));
        EXPECT_GE(end - start, c.minMicros);
        EXPECT_LE(end - start, c.maxMicros);
        EXPECT_EQ(platform::inPort(0x61) & 3, 0);
        // Each tone's divisor is 1,193,181 / f for an f above 18 Hz: at most 62,799.
        for (uint16_t d : divisors())
            EXPECT_LE(d, 62799);
        // The command comes once, when the speaker is switched on from off.
        int commands = 0;
        for (const Write& w : writes)
            commands += w.port == 0x43;
        EXPECT_EQ(commands, 1);
    }
}

TEST_F(SoundEffects, ToneBelow19HzChangesNothingButStillWaits) {
    // First draw 8: 8 + 0 + 10 = 18 Hz, no tone; the wait (10 to 14 ms) still comes first.
    setRandomState(stateBeforeDraw(8));
    playAfterTick(1);
    ASSERT_FALSE(writes.empty());
    EXPECT_GE(writes.front().micros - start, 10000u);
}

} // namespace
