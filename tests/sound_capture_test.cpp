// The headless runner's sound: the WAV of the whole run and the speaker log, the same every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/random.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/sound_effects.h"

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

struct Paths {
    std::string wav, log;
    ~Paths() {
        std::remove(wav.c_str());
        std::remove(log.c_str());
    }
};

// A short run: the tune's first note, an effect over it, the tune stopped, to 0.5 s.
void runOnce(const Paths& p) {
    headless::resetBackend();
    pc::reset();
    setRandomState(1); // as at the program's start
    headless::setWavPath(p.wav);
    headless::setSpeakerLogPath(p.log);
    ASSERT_TRUE(platform::init());
    startMusic(tuneFrequencies, tuneDurations);
    platform::waitUntilMicros(platform::tickMicros(4));
    playSoundEffect(0, 9);
    stopMusic();
    platform::waitUntilMicros(500000);
    platform::shutdown();
    headless::setWavPath("");
    headless::setSpeakerLogPath("");
    headless::resetBackend();
    pc::reset();
}

TEST(SoundCapture, WavAndLogOfTheRunAreTheSameEveryTime) {
    std::string base = ::testing::TempDir() + "sound_capture_";
    Paths a{base + "a.wav", base + "a.log"}, b{base + "b.wav", base + "b.log"};
    runOnce(a);
    runOnce(b);
    EXPECT_TRUE(headless::audioCaptureOk());
    std::vector<uint8_t> wav = readAll(a.wav);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(le32(wav, 24), 48000u);
    EXPECT_EQ(le32(wav, 40), 2u * 24000u); // 0.5 s of samples
    EXPECT_TRUE(wav == readAll(b.wav));

    std::vector<uint8_t> log = readAll(a.log);
    EXPECT_TRUE(log == readAll(b.log));
    std::string text(log.begin(), log.end());
    // Tick 1 switches the speaker off (entry 0 is a rest); tick 3 starts 392 (divisor 0D43h).
    char tick1[64], tick3[128];
    std::snprintf(tick1, sizeof tick1, "%llu 61 30\n",
                  static_cast<unsigned long long>(platform::tickMicros(1)));
    unsigned long long t3 = platform::tickMicros(3);
    std::snprintf(tick3, sizeof tick3, "%llu 43 B6\n%llu 42 43\n%llu 42 0D\n%llu 61 33\n", t3, t3,
                  t3, t3);
    EXPECT_EQ(text.rfind(tick1, 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find(tick3), std::string::npos);
    // The effect's steps: 4Fh on, then a divisor every 20 microseconds, 30h off.
    EXPECT_NE(text.find(" 61 4F\n"), std::string::npos);
}

TEST(SoundCapture, UnwritableFileIsReported) {
    headless::resetBackend();
    pc::reset();
    headless::setWavPath("/nonexistent-folder/x.wav");
    platform::init();
    platform::shutdown();
    EXPECT_FALSE(headless::audioCaptureOk());
    headless::setWavPath("");
    headless::resetBackend();
    pc::reset();
}

} // namespace
