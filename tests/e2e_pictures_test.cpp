// e2e_pictures_test.cpp — every picture a won session leaves behind on its way on is shown: the
// introduction's last step before the fight clears the screen, the finale's before the results
// screen covers it, the fight's last and the typed name. Each must be one of the headless
// runner's --frames, within a few refreshes of the moment the flow left it, against each
// opponent, on the fixture scenes and on the generated ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/scene_contract.h"
#include "platform/pc/machine.h"
#include "platform/pc/picture.h"
#include "slftool_test_support.h"
#include "support/e2e_run.h"
#include "support/game_scenes.h"
#include "support/left_pictures.h"
#include "tools/slftool/png_read.h"

namespace {

// A refresh comes every 14.3 ms; a held picture waits for at most the few before it.
constexpr long ShownWithinMs = 50;

std::string generatedData() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/data";
}

bool haveGeneratedData() {
    for (const char* f : contract::SceneFiles) {
        if (access((generatedData() + "/" + f).c_str(), R_OK) != 0)
            return false;
    }
    return true;
}

void writeScenes(bool generated, const std::string& dir) {
    if (!generated) {
        writeFixtureFiles(dir);
        return;
    }
    for (const char* f : contract::SceneFiles)
        writeFile(dir + "/" + f, readFile(generatedData() + "/" + f));
}

struct LeftPicture {
    long ms; // when the flow left it
    std::string line;
    std::unique_ptr<pc::IndexedPicture> picture;
};

// The runner's frames (NNNNNN-MS.png, MS the refresh that presented it) that a player sees from
// `from` to `to` ms: the one on the display at `from`, and those presented until `to`, read back.
std::vector<std::unique_ptr<pc::IndexedPicture>> framesSeen(const std::string& dir, long from,
                                                            long to) {
    std::vector<std::pair<long, std::string>> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 11 && n[6] == '-' && n.substr(n.size() - 4) == ".png")
                names.push_back({std::strtol(n.c_str() + 7, nullptr, 10), n});
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    size_t first = 0;
    while (first + 1 < names.size() && names[first + 1].first < from)
        ++first;
    std::vector<std::unique_ptr<pc::IndexedPicture>> out;
    for (size_t i = first; i < names.size() && names[i].first <= to; ++i) {
        auto p = std::make_unique<pc::IndexedPicture>();
        int w = 0, h = 0;
        if (capture::readIndexedPng((dir + "/" + names[i].second).c_str(), p->indices,
                                    platform::ScreenBytes, &w, &h, p->palette8) &&
            w == platform::ScreenWidth && h == platform::ScreenHeight)
            out.push_back(std::move(p));
    }
    return out;
}

class LeftPictures : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (!headlessProgramExists())
            GTEST_SKIP() << headlessProgram() << " is not built";
        if (GetParam() && !haveGeneratedData())
            GTEST_SKIP() << "the generated scene files are not in " << generatedData() << " yet";
    }
};

TEST_P(LeftPictures, EveryPictureAWonSessionLeavesIsAmongTheRunnersFrames) {
    for (int opponent = 0; opponent < 3; ++opponent) {
        SCOPED_TRACE(testing::Message() << "opponent " << opponent);
        // In this process, to see the screen at the moment the trace tells of.
        TempDir data;
        writeScenes(GetParam(), data.path);
        GameRun run;
        run.dataDir = data.path;
        FightBot bot;
        bot.opponent = opponent;
        LeftPictureWatch watch;
        std::vector<LeftPicture> left;
        bot.watch(run);
        run.onTrace = [&](const std::string& line) {
            bot.onTrace(line);
            if (!watch.leaves(line))
                return;
            left.push_back({traceNumber(line, "ms"), line, std::make_unique<pc::IndexedPicture>()});
            pc::renderIndexedPicture(pc::video(), *left.back().picture);
        };
        runInProcess(run);
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(bot.wins, 1);
        // The introduction's and the fight's last pictures, the finale's, the typed name.
        ASSERT_EQ(left.size(), 4u);

        // The same session through the runner, which writes what was presented.
        TempDir again, frames;
        writeScenes(GetParam(), again.path);
        ProgramRun replay = runProgram(again.path, bot.script(), {"--frames", frames.path});
        ASSERT_EQ(replay.status, 0);
        ASSERT_EQ(replay.trace, run.trace);
        for (const LeftPicture& l : left) {
            bool shown = false;
            for (const auto& f : framesSeen(frames.path, l.ms, l.ms + ShownWithinMs))
                shown = shown || pc::looksTheSame(*f, *l.picture);
            EXPECT_TRUE(shown) << "not shown: the picture left at " << l.line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LeftPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "generated" : "fixture"; });

} // namespace
