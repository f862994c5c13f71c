// port_volume_test.cpp — the volume on the speaker's samples: at 100 % every sample is as the
// model made it, lower volumes scale by the square of the fraction, mute and 0 % are silence.
#include <gtest/gtest.h>

#include <vector>

#include "platform/port/volume.h"

namespace {

TEST(PortVolume, SamplesAreScaledAfterTheSpeaker) {
    struct Case {
        int percent;
        bool mute;
        std::vector<int16_t> out; // of -32768, -4, -1, 0, 1, 4, 32767
    };
    const Case cases[] = {
        {100, false, {-32768, -4, -1, 0, 1, 4, 32767}},
        {150, false, {-32768, -4, -1, 0, 1, 4, 32767}}, // more is 100
        {50, false, {-8192, -1, 0, 0, 0, 1, 8191}},
        {10, false, {-327, 0, 0, 0, 0, 0, 327}},
        {0, false, {0, 0, 0, 0, 0, 0, 0}},
        {100, true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        port::setVolume(c.percent, c.mute);
        std::vector<int16_t> samples = {-32768, -4, -1, 0, 1, 4, 32767};
        port::scaleSamples(samples.data(), int(samples.size()));
        EXPECT_EQ(samples, c.out) << c.percent << " %" << (c.mute ? " muted" : "");
        std::vector<float> floats = {-1.0f, 0.5f, 0.25f};
        port::scaleSamples(floats.data(), int(floats.size()));
        float gain = c.mute ? 0.0f : c.percent >= 100 ? 1.0f : c.percent * c.percent / 10000.0f;
        EXPECT_NEAR(floats[0], -gain, 1e-4);
        EXPECT_NEAR(floats[1], 0.5f * gain, 1e-4);
    }
    port::setVolume(100, false);
}

} // namespace
