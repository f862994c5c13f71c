// The sound device's sample line against the game clock: a card whose crystal runs a little fast
// or slow, and callbacks that come early or late, must neither make writes late nor let the
// delay wander.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/pc/speaker_synth.h"
#include "platform/pc/speaker_timebase.h"

namespace {

struct Result {
    uint64_t lateWrites;
    uint64_t jumps;
    uint64_t growths;
    double minDelay, maxDelay; // game clock minus the game time of the samples being rendered
};

// Runs a device at 48 kHz * (1 + ppm / 1e6) with callbacks of 256 samples jittered by up to
// jitterMicros, for seconds of game time; the game writes a new divisor every 500 microseconds.
// A device period longer than 256 samples comes as a burst of callbacks of 256 one right after
// the other (40 microseconds apart), once a period, as SDL fills such a device.
Result simulate(double ppm, double jitterMicros, double seconds, double stallAt = -1.0,
                int period = 256) {
    static pc::SpeakerSynth synth;
    pc::synthReset(synth);
    pc::SpeakerTimeBase base{};
    const int block = 256;
    const double blockMicros = block * 1e6 / (48000.0 * (1.0 + ppm / 1e6));
    uint64_t nextWrite = 1000; // game time of the next write
    uint32_t seed = 1;
    Result r{0, 0, 0, 1e9, -1e9};
    int16_t out[block];
    double stall = 0.0, lastJitter = 0.0;
    for (int k = 0;; ++k) {
        seed = seed * 1103515245u + 12345u;
        double jitter = (double(seed >> 16 & 0x7FFF) / 32767.0 * 2.0 - 1.0) * jitterMicros;
        if (stallAt >= 0.0 && stall == 0.0 && k * blockMicros > stallAt * 1e6)
            stall = 100000.0; // the device stops for 100 ms
        int inBurst = k % (period / block);
        if (inBurst != 0)
            jitter = lastJitter; // the burst is one moment
        lastJitter = jitter;
        double now = 30000.0 + (k - inBurst) * blockMicros + inBurst * 40.0 + jitter + stall;
        if (now > seconds * 1e6)
            break;
        uint64_t sample = pc::synthNextSample(synth);
        pc::timeBaseFollow(base, uint64_t(now), sample, block);
        double delay = now - (base.baseMicros + double(sample) * 1e6 / 48000.0);
        if (k >= period / block) { // from the second burst on
            r.minDelay = std::min(r.minDelay, delay);
            r.maxDelay = std::max(r.maxDelay, delay);
        }
        uint64_t horizon = pc::renderClockNeeded(synth.renderer, block);
        // Every write made by now has arrived; the ones the samples reach go in.
        while (double(nextWrite) <= now && pc::timeBaseClock(base, nextWrite) < horizon) {
            uint64_t clock = pc::timeBaseClock(base, nextWrite);
            uint16_t divisor = uint16_t(1000 + nextWrite / 500 % 7 * 100);
            pc::synthWrite(synth, clock, 0x42, uint8_t(divisor));
            pc::synthWrite(synth, clock, 0x42, uint8_t(divisor >> 8));
            nextWrite += 500;
        }
        pc::synthRender(synth, out, block);
    }
    r.lateWrites = synth.lateWrites;
    r.jumps = base.jumps;
    r.growths = base.growths;
    return r;
}

TEST(SpeakerTimeBase, DriftAndJitterAreAbsorbedWithoutLateWrites) {
    struct Case {
        double ppm, jitter;
    };
    const Case cases[] = {{0, 0}, {200, 0}, {-200, 0}, {100, 1500}, {-100, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ppm << " ppm, jitter " << c.jitter);
        Result r = simulate(c.ppm, c.jitter, 30.0);
        EXPECT_EQ(r.lateWrites, 0u);
        EXPECT_EQ(r.jumps, 0u);
        // The delay stays near 12 ms: within the jitter and a little following error.
        EXPECT_GT(r.minDelay, pc::TimeBaseDelayMicros - c.jitter - 500);
        EXPECT_LT(r.maxDelay, pc::TimeBaseDelayMicros + c.jitter + 500);
    }
}

TEST(SpeakerTimeBase, StalledDeviceJumpsBackToItsDelay) {
    Result r = simulate(0, 0, 10.0, 5.0);
    EXPECT_EQ(r.jumps, 1u);
    EXPECT_LT(r.maxDelay, pc::TimeBaseDelayMicros + pc::TimeBaseBehindLimitMicros + 100001);
}

// Sound servers often run the device with a period of 1,024 samples or more; SDL then calls back in
// bursts. The line learns the burst in its first period and then holds steady: no jumps, no late
// writes, and a delay that stays within the period and the planned margin.
TEST(SpeakerTimeBase, DevicePeriodsFrom256To4096HoldTheLineSteady) {
    for (int period : {256, 512, 1024, 2048, 4096}) {
        for (double jitter : {0.0, 1500.0}) {
            SCOPED_TRACE(::testing::Message() << "period " << period << ", jitter " << jitter);
            Result r = simulate(150, jitter, 20.0, -1.0, period);
            EXPECT_EQ(r.lateWrites, 0u);
            EXPECT_EQ(r.jumps, 0u);
            EXPECT_LT(r.growths, uint64_t(period / 256)); // only while the first burst comes in
            double periodMicros = (period - 256) * 1e6 / 48000.0;
            // The last callback of a burst renders nearest the game clock: the burst's own
            // spread (40 us a callback) nearer.
            EXPECT_GT(r.minDelay, pc::TimeBaseDelayMicros - jitter - period / 256 * 40.0 - 1000);
            EXPECT_LT(r.maxDelay, pc::TimeBaseDelayMicros + periodMicros + jitter + 500);
        }
    }
}

} // namespace
