// The sfx tool end to end: the files it writes, their length and their sound, and its refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "slftool_test_support.h"
#include "support/speaker_measure.h"

namespace {

const std::string tool = SHIFTFIGHT_BUILD_DIR "/tools/sfx/sfx" SHIFTFIGHT_EXE_SUFFIX;

int run(const std::vector<std::string>& args) {
    return runArgs(tool, args).status;
}

// The samples of a 48 kHz mono 16-bit file, as -1 to 1.
std::vector<float> readWav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    std::vector<float> s;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        s.push_back(float(int16_t(uint16_t(b[i] | b[i + 1] << 8))) / 32768.0f);
    return s;
}

class SfxTool : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::ifstream(tool).good())
            GTEST_SKIP() << "no sfx in this build";
        char dir[] = "/tmp/shiftfight-sfx-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
    }
    void TearDown() override {
        for (const std::string& f : files)
            std::remove(f.c_str());
        if (!folder.empty())
            rmdir(folder.c_str());
    }
    std::string file(const std::string& name) {
        files.push_back(folder + "/" + name);
        return files.back();
    }
    std::string folder;
    std::vector<std::string> files;
};

TEST_F(SfxTool, TuneFileHoldsOnePassAndItsFirstNote) {
    std::string wav = file("tune.wav");
    ASSERT_EQ(run({"tune", wav}), 0);
    std::vector<float> s = readWav(wav);
    // One pass from tick 1 to tick 261, then 150 ms for the sound to die away.
    size_t want = size_t((platform::tickMicros(261) + 150000) * 48 / 1000);
    EXPECT_EQ(s.size(), want);
    size_t note = size_t(platform::tickMicros(3) * 48 / 1000) + 240; // ticks 3 to 5: 392 -> 351 Hz
    EXPECT_NEAR(pc::measurePitch(s.data() + note, 4096, 48000, 100, 2000), 351.45, 1.0);
}

TEST_F(SfxTool, EveryEffectMakesSoundAndEndsSilent) {
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        std::string wav = file("e" + std::to_string(n) + ".wav");
        ASSERT_EQ(run({"effect", std::to_string(n), wav}), 0);
        std::vector<float> s = readWav(wav);
        ASSERT_GT(s.size(), 48000u / 5);
        float loud = 0.0f, end = 0.0f;
        size_t tail = s.size() - 2400; // the last 50 ms
        for (size_t i = 0; i < s.size(); ++i) {
            float& peak = i < tail ? loud : end;
            peak = std::max(peak, std::fabs(s[i]));
        }
        EXPECT_GT(loud, 0.2f);
        EXPECT_LT(end, 0.01f); // the last 50 ms: the speaker is off
    }
}

TEST_F(SfxTool, RefusesWhatItCannotPlay) {
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"effect", "0", "x.wav"},
        {"effect", "14", "x.wav"},
        {"effect", "3"},
        {"tune", "--passes", "0", "x.wav"},
        {"noise", "x.wav"},
        {"tune", "a.wav", "b.wav"},
        {"effect", "5", ""},
        {"tune", "--passes"},
        {"effect", "2", "-x.wav"},
    };
    for (const std::vector<std::string>& args : refused) {
        std::string shown;
        for (const std::string& a : args)
            shown += "'" + a + "' ";
        EXPECT_EQ(run(args), 2) << shown;
    }
    EXPECT_NE(access("--passes", F_OK), 0) << "no file named after an option";
    EXPECT_EQ(run({"effect", "3", folder + "/no/such/folder.wav"}), 1);
    // A file that cannot be written whole is not left behind, and an earlier one survives.
    std::string earlier = file("earlier.wav");
    std::ofstream(earlier) << "earlier";
    EXPECT_EQ(run({"effect", "3", "/dev/full"}), 1);
    EXPECT_EQ(run({"effect", "3", folder}), 1) << "a folder";
    EXPECT_EQ(run({"effect", "3", earlier}), 0);
    EXPECT_GT(readWav(earlier).size(), 1000u);
}

} // namespace
