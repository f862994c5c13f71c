// The rendered speaker as a listener hears it: exact pitch, no aliasing, no clicks, a sane level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/pc/speaker_kernel.h"
#include "platform/pc/speaker_synth.h"
#include "support/speaker_measure.h"

namespace {

using pc::SampleRate;

constexpr int Settle = 4800; // 0.1 s for the high-pass to settle before measuring

void toneOn(pc::SpeakerSynth& s, uint64_t clock, uint32_t divisor) {
    pc::synthWrite(s, clock, 0x43, 0xB6);
    pc::synthWrite(s, clock, 0x42, uint8_t(divisor));
    pc::synthWrite(s, clock, 0x42, uint8_t(divisor >> 8));
    pc::synthWrite(s, clock, 0x61, 0x33);
}

// count samples of a held divisor, after the settling time.
std::vector<float> heldTone(uint32_t divisor, int count) {
    pc::SpeakerSynth s;
    pc::synthReset(s);
    toneOn(s, 0, divisor);
    std::vector<float> out(size_t(Settle + count));
    pc::synthRenderFloat(s, out.data(), int(out.size()));
    return std::vector<float>(out.begin() + Settle, out.end());
}

TEST(SpeakerRender, HeldDivisorSoundsAtTheTimerClockOverTheDivisor) {
    const uint32_t divisors[] = {60,   61,   100,  239,   440,   1193,
                                 2712, 3395, 5107, 11932, 30000, 65535};
    for (uint32_t d : divisors) {
        SCOPED_TRACE(d);
        double want = 1193182.0 / d;
        std::vector<float> s = heldTone(d, 1 << 16);
        double got = pc::measurePitch(s.data(), int(s.size()), SampleRate, 10.0, 21000.0);
        EXPECT_NEAR(got / want, 1.0, 1e-4) << "measured " << got << " Hz, want " << want;
    }
}

TEST(SpeakerRender, TonesFrom100HzTo5kHzHaveNoAudibleAliasing) {
    const uint32_t divisors[] = {11932, 2712, 1193, 477, 239};
    for (uint32_t d : divisors) {
        SCOPED_TRACE(d);
        std::vector<float> s = heldTone(d, 1 << 16);
        double db = pc::offHarmonicDb(s.data(), int(s.size()), SampleRate, 1193182.0 / d);
        EXPECT_LT(db, -60.0);
    }
}

TEST(SpeakerRender, SquareWavePeaksAtAboutAThirdOfFullScale) {
    for (uint32_t d : {2712u, 239u, 60u}) {
        SCOPED_TRACE(d);
        std::vector<float> s = heldTone(d, 24000);
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.25f);
        EXPECT_LT(peak, 0.40f);
    }
}

TEST(SpeakerRender, HalfWavesShorterThanASampleAreHeardAsTheirMean) {
    // Ultrasonic counts come out as a steady level, which the high-pass takes away: silence.
    for (uint32_t d : {2u, 3u, 20u, 21u, 49u}) {
        SCOPED_TRACE(d);
        std::vector<float> s = heldTone(d, 24000);
        std::vector<float> late(s.begin() + 12000, s.end()); // 0.35 s in
        float peak = 0.0f;
        for (float v : late)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.001f);
    }
}

TEST(SpeakerRender, SwitchingTheSpeakerMakesNoJump) {
    // 440 Hz (2712) on at 0.1 s, off at 0.3 s in the middle of a high half-wave.
    pc::SpeakerSynth s;
    pc::synthReset(s);
    const uint64_t on = pc::TimerHz / 10;
    toneOn(s, on, 2712);
    const uint64_t off = on + 2712 * 88 + 600; // 600 clocks into a high half of 1356
    pc::synthWrite(s, off, 0x61, 0x30);
    std::vector<float> out(size_t(SampleRate / 2));
    pc::synthRenderFloat(s, out.data(), int(out.size()));

    auto maxStep = [&](size_t from, size_t to) {
        float m = 0.0f;
        for (size_t i = from + 1; i < to; ++i)
            m = std::max(m, std::fabs(out[i] - out[i - 1]));
        return m;
    };
    size_t onSample = size_t(on * SampleRate / pc::TimerHz);
    size_t offSample = size_t(off * SampleRate / pc::TimerHz);
    float tone = maxStep(onSample + 2400, offSample - 240); // the held tone's own edges
    EXPECT_LE(maxStep(onSample - 240, onSample + 240), tone);
    EXPECT_LE(maxStep(offSample - 240, offSample + 240), tone);
    // Before it and after it the speaker is quiet at once: no thump of a moving DC level.
    for (size_t i = 0; i + 48 < onSample; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = offSample + 48; i < out.size(); ++i)
        ASSERT_LT(std::fabs(out[i]), 0.02f) << i;
}

TEST(SpeakerRender, LateWritesAreMovedNotLost) {
    pc::SpeakerSynth s;
    pc::synthReset(s);
    toneOn(s, 0, 2712);
    std::vector<int16_t> out(4800);
    pc::synthRender(s, out.data(), int(out.size())); // 0.1 s taken
    pc::synthWrite(s, pc::TimerHz / 20, 0x61, 0x30); // at 0.05 s: too late for those samples
    EXPECT_EQ(s.lateWrites, 1u);
    pc::synthRender(s, out.data(), int(out.size()));
    // Off now: the samples after the kernel's reach have decayed to silence.
    for (size_t i = 2400; i < out.size(); ++i)
        ASSERT_LT(std::abs(out[i]), 300) << i;
}

} // namespace

// The build works the kernel out once; the table the game plays with is that kernel exactly,
// and each phase is a whole step (its taps add up to one).
TEST(SpeakerRender, TheBuiltKernelTableIsTheKernelWorkedOutNow) {
    static float now[pc::KernelPhases + 1][2 * pc::KernelHalf];
    pc::fillKernel(now);
    const float(*built)[2 * pc::KernelHalf] = pc::builtKernel();
    int differing = 0;
    for (int p = 0; p <= pc::KernelPhases; ++p) {
        double sum = 0;
        for (int j = 0; j < 2 * pc::KernelHalf; ++j) {
            differing += built[p][j] != now[p][j];
            sum += built[p][j];
        }
        EXPECT_NEAR(sum, 1.0, 1e-5) << "phase " << p;
    }
    EXPECT_EQ(differing, 0);
}
