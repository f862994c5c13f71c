// e2e_score_save_test.cpp — the runner tells the player when a won fight's record could not be
// saved: a line on standard error with the reason, the trace's scoreSaved false, the game's own
// exit status, and fin.slf as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "slftool_test_support.h"
#include "support/e2e_run.h"
#include "support/game_scenes.h"

namespace {

TEST(ScoreSaveRun, ARecordThatCannotBeSavedIsToldOnStandardError) {
    if (!headlessProgramExists())
        GTEST_SKIP() << headlessProgram() << " is not built";
    // The bot wins on the fixture scenes; its keys replay the same win through the program.
    TempDir played;
    writeFixtureFiles(played.path);
    GameRun run;
    run.dataDir = played.path;
    FightBot bot;
    bot.watch(run);
    run.onTrace = [&](const std::string& line) { bot.onTrace(line); };
    runInProcess(run);
    ASSERT_EQ(bot.wins, 1);

    TempDir data;
    writeFixtureFiles(data.path);
    TempDir work;
    std::string script = bot.script();
    writeFile(work.file("keys.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    std::vector<uint8_t> before = readFile(data.file("fin.slf"));
    // Another program holds fin.slf's lock all through the run.
    int other = ::open(data.file("fin.slf").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    ToolRun game = runArgs(headlessProgram(), {"--data", data.path, "--keys", work.file("keys.txt"),
                                               "--trace", work.file("trace.jsonl")});
    ::close(other);
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_TRUE(
        game.has("shiftfight-headless: the high score was not saved: another program holds the "
                 "file\n"))
        << game.output;
    std::vector<uint8_t> trace = readFile(work.file("trace.jsonl"));
    std::string text(trace.begin(), trace.end());
    EXPECT_NE(text.find("\"event\": \"scoreSaved\", \"ok\": false"), std::string::npos);
    EXPECT_EQ(readFile(data.file("fin.slf")), before);
}

} // namespace
