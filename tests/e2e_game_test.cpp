// e2e_game_test.cpp — whole games on the headless runner, on fixture scenes and on the generated
// scene files: ways out and their exit status, a lost fight and a fresh one, a won fight against
// each opponent with the name saved into fin.slf, and a table that cannot be saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "common/scene_contract.h"
#include "game/game_state.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "support/e2e_run.h"
#include "support/game_immutable.h"
#include "support/game_scenes.h"

namespace {

// The generated scene files of this build, when the content has been made.
std::string generatedData() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/data";
}
bool haveGeneratedData() {
    // A single missing or unreadable file is enough to say no, since a game may need any of them.
    for (const char* f : contract::SceneFiles) {
        if (access((generatedData() + "/" + f).c_str(), R_OK) != 0)
            return false;
    }
    return true;
}

// A directory of scene files to play in: the fixtures, or a copy of the generated files (the
// game writes into fin.slf).
struct Data {
    TempDir dir;
    // Every Data has a directory of its own, so a record saved in one game cannot show up in
    // another.
    explicit Data(bool generated) {
        if (!generated) {
            writeFixtureFiles(dir.path);
            return;
        }
        for (const char* f : contract::SceneFiles)
            writeFile(dir.file(f), readFile(generatedData() + "/" + f));
    }
};

// The parameter picks the scenes: false for the fixtures, true for the generated files. Each
// TEST_P below therefore runs twice.
class EndToEnd : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so Data never tries to copy files that
        // are not there.
        if (GetParam() && !haveGeneratedData())
            GTEST_SKIP() << "the generated scene files are not in " << generatedData() << " yet";
    }
};

// The matching lines keep the order of the trace, which lets tests take the first as the start and
// the second as the stop.
std::vector<std::string> events(const std::vector<std::string>& trace, const char* event) {
    std::vector<std::string> out;
    for (const std::string& line : trace) {
        if (traceIs(line, event))
            out.push_back(line);
    }
    return out;
}

bool isFrame(const std::string& line) {
    // Searching backwards from position 0 can match only at the very start, so this is a plain
    // "begins with".
    return line.rfind("{\"frame\"", 0) == 0;
}

TEST_P(EndToEnd, EscInTheMenuEndsInOrder) {
    Data data(GetParam());
    GameRun run;
    run.dataDir = data.dir.path;
    // A script line is the time in virtual milliseconds, the action and the key.
    run.script = "0 type space\n12000 type esc\n";
    // Both values start as the opposite of what is expected, so a run that never traces its exit
    // fails too.
    bool hookedAtExit = true;
    uint8_t modeAtExit = 0x13;
    run.onTrace = [&](const std::string& line) {
        // The state is read while the exit line is being traced, which shows what the game itself
        // had put back by then.
        if (traceIs(line, "exit")) {
            hookedAtExit = musicHooked();
            modeAtExit = platform::videoMode();
        }
    };
    runInProcess(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(hookedAtExit);
    // Mode 3 is the PC's text mode; 0x13 is the 320 x 200 graphics mode.
    EXPECT_EQ(modeAtExit, 3);
    std::vector<std::string> music = events(run.trace, "music");
    // Two lines: the music going on, then off.
    ASSERT_EQ(music.size(), 2u);
    EXPECT_NE(music[0].find("true"), std::string::npos);
    EXPECT_NE(music[1].find("false"), std::string::npos);
    EXPECT_EQ(traceNumber(music[1], "ms"), 12000); // stopped by the Esc
    EXPECT_TRUE(traceIs(run.trace.back(), "exit"));
    EXPECT_EQ(traceNumber(run.trace.back(), "status"), 0);
}

TEST_P(EndToEnd, ClosingTheWindowMidFightEndsInOrder) {
    Data data(GetParam());
    GameRun run;
    run.dataDir = data.dir.path;
    run.untilMs = 0;
    FightBot bot;
    bot.style = FightBot::Style::StandStill;
    bool handlersAtExit = true, hookedAtExit = true;
    int frames = 0;
    bot.watch(run);
    // The test takes the trace lines for itself, so it has to hand each one on: the bot follows
    // the game through them.
    run.onTrace = [&](const std::string& line) {
        bot.onTrace(line);
        // Frames alone are counted, and the 30th moves the end of the run to 1000 microseconds of
        // virtual time from now, in the middle of the fight.
        if (isFrame(line) && ++frames == 30)
            headless::options().untilMicros = headless::virtualMicros() + 1000;
        if (traceIs(line, "exit")) {
            handlersAtExit = inputHandlersInstalled();
            hookedAtExit = musicHooked();
        }
    };
    runInProcess(run);
    EXPECT_EQ(run.status, 0);
    // At least 30, because further frames may still fit in before the run stops.
    EXPECT_GE(frames, 30);
    EXPECT_FALSE(handlersAtExit);
    EXPECT_FALSE(hookedAtExit);
}

TEST_P(EndToEnd, LostFightThenAFreshOne) {
    Data data(GetParam());
    GameRun run;
    run.dataDir = data.dir.path;
    FightBot bot;
    bot.style = FightBot::Style::StandStill;
    // One answer for each defeat: fight again after the first, leave after the second.
    bot.answers = {'y', 'n'};
    std::vector<std::string> frames;
    int fightsSeen = 0;
    // Starts as true so that the very first frame counts as the start of a fight.
    bool lastWasOver = true;
    bool clockAtZero = false, barsFull = false;
    bot.watch(run);
    run.onTrace = [&](const std::string& line) {
        bot.onTrace(line);
        if (!isFrame(line))
            return;
        frames.push_back(line);
        // A fight begins with the first frame after one that left the player without energy. That
        // works here because a bot that stands still loses each fight; a won one would not be
        // noticed.
        if (lastWasOver) {
            ++fightsSeen;
            if (fightsSeen == 2) {
                // The second fight's first frame: the clock reads 00:00 again.
                const uint8_t* s = platform::screen();
                clockAtZero = gameState.elapsedSeconds == 0;
                // The pixels are known for the fixtures alone. The probes are in screen row 2, so
                // x 272 is byte 2 * 320 + 272 = 912.
                if (!GetParam()) {
                    for (int x : {272, 283, 299, 310})
                        clockAtZero = clockAtZero && s[2 * 320 + x] == 100;
                }
                // The totals and the single cells are kept apart in the game's state, so both must
                // be full again.
                barsFull = gameState.playerEnergy == 32 && gameState.opponentEnergy == 32;
                for (int i = 0; i < 32; ++i) {
                    barsFull = barsFull && gameState.playerCells[i] == 1 &&
                               gameState.opponentCells[i] == 1;
                }
            }
        }
        // Set after the check above, so that it describes the previous frame when the next one
        // arrives.
        lastWasOver = traceNumber(line, "playerEnergy") == 0;
    };
    runInProcess(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bot.defeats, 2);
    EXPECT_EQ(fightsSeen, 2);
    EXPECT_TRUE(clockAtZero);
    EXPECT_TRUE(barsFull);
    // The first fight went on long enough for the clock to move.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(events(run.trace, "scene").size(), 3u); // start1, start2, the fight: not loaded again
}

// Giving up is counted as a defeat, and the program still ends with status 0.
TEST_P(EndToEnd, EscInAFightIsADefeat) {
    Data data(GetParam());
    GameRun run;
    run.dataDir = data.dir.path;
    FightBot bot;
    bot.style = FightBot::Style::GiveUp;
    bot.watch(run);
    run.onTrace = [&](const std::string& line) { bot.onTrace(line); };
    runInProcess(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bot.defeats, 1);
    EXPECT_EQ(bot.wins, 0);
}

// Where image 16's record lies in a fin.slf file: read from the file's own tables.
struct RecordSpan {
    // Positions in the file; end is one past the record's last byte.
    uint32_t start, end;
};
// Loads the file into the game's own state and so overwrites the scene there. Call it when no game
// is running in this process.
RecordSpan imageRecord(const std::vector<uint8_t>& file, int n) {
    loadIntoGame(file);
    uint32_t start = imageFilePosition(gameState.scene, n);
    Image image = sceneImage(gameState.scene, n);
    // A record is 4 bytes followed by one byte per pixel: a picture of 16 x 4 takes 4 + 64 = 68
    // bytes.
    return {start, start + 4 + uint32_t(image.width()) * image.height()};
}

TEST_P(EndToEnd, WonFightsAreSavedIntoTheTable) {
    for (int opponent = 0; opponent < 3; ++opponent) {
        Data data(GetParam());
        // Has to be read before the run, which writes into this very file.
        std::vector<uint8_t> before = readFile(data.dir.file("fin.slf"));
        GameRun run;
        run.dataDir = data.dir.path;
        FightBot bot;
        bot.opponent = opponent;
        bot.name = "bob";
        bot.watch(run);
        run.onTrace = [&](const std::string& line) { bot.onTrace(line); };
        runInProcess(run);
        ASSERT_EQ(run.status, 0) << opponent;
        ASSERT_EQ(bot.wins, 1) << opponent;
        std::vector<std::string> saved = events(run.trace, "scoreSaved");
        std::vector<uint8_t> after = readFile(data.dir.file("fin.slf"));
        // The loop below indexes both files with one counter, so their sizes must agree first.
        ASSERT_EQ(after.size(), before.size());
        RecordSpan span = imageRecord(before, contract::fin::ScoreImage);
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                ASSERT_TRUE(i >= span.start && i < span.end) << "byte " << i << " changed";
            }
        }
        // Reported and passed over, so that the remaining opponents are still played.
        if (saved.empty()) {
            ADD_FAILURE() << "no record made against opponent " << opponent;
            continue;
        }
        EXPECT_NE(saved[0].find("true"), std::string::npos);
        const int entry = contract::fin::ScoreEntryBytes;
        // Skips the record's 4 leading bytes, then one entry per opponent: the row number is the
        // opponent's number.
        const uint8_t* row = after.data() + span.start + 4 + entry * opponent;
        // The name typed in small letters is stored in capitals and filled up with spaces to 12
        // characters. The zero byte behind it ends the string.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(row)), "BOB         ");
        // The other rows are as they were.
        for (int j = 0; j < 3; ++j) {
            if (j != opponent) {
                const uint8_t* other = after.data() + span.start + 4 + entry * j;
                EXPECT_TRUE(
                    std::equal(other, other + entry, before.data() + span.start + 4 + entry * j));
            }
        }
        // SHIFTFIGHT_KEEP_SCRIPTS=DIR keeps the winning key scripts, to watch a win with
        // shiftfight-headless --frames.
        if (const char* keep = std::getenv("SHIFTFIGHT_KEEP_SCRIPTS")) {
            std::string text = bot.script();
            writeFile(std::string(keep) + "/win-" + (GetParam() ? "generated-" : "fixture-") +
                          std::to_string(opponent) + ".txt",
                      std::vector<uint8_t>(text.begin(), text.end()));
        }
        // The run replays the same through the program, from the bot's keys.
        if (!headlessProgramExists())
            continue;
        // A fresh set of files, since the first run has already put its record into its own
        // fin.slf. Played on that one, the same win would meet a different table.
        Data again(GetParam());
        ProgramRun replay = runProgram(again.dir.path, bot.script());
        EXPECT_EQ(replay.status, 0);
        size_t same = 0;
        // Walks to the first line that differs, or to the end of the shorter trace, so that a
        // failure can show both lines.
        while (same < replay.trace.size() && same < run.trace.size() &&
               replay.trace[same] == run.trace[same])
            ++same;
        // This alone would accept a longer replay that begins the same way; the comparison of
        // sizes below rules that out.
        EXPECT_EQ(same, run.trace.size())
            << "opponent " << opponent << ": the program's trace "
            << "leaves the run's at line " << same << ":\n  "
            << (same < replay.trace.size() ? replay.trace[same] : "") << "\n  "
            << (same < run.trace.size() ? run.trace[same] : "");
        EXPECT_EQ(replay.trace.size(), run.trace.size());
        EXPECT_TRUE(readFile(again.dir.file("fin.slf")) == after) << "opponent " << opponent;
    }
}

TEST_P(EndToEnd, AVictoryAndYFightsTheSameOpponentAgain) {
    Data data(GetParam());
    GameRun run;
    run.dataDir = data.dir.path;
    FightBot bot;
    bot.opponent = 1;
    // One answer for each victory: the first asks for another fight, the second ends the game.
    bot.answers = {'y', 'n'};
    bot.watch(run);
    run.onTrace = [&](const std::string& line) { bot.onTrace(line); };
    runInProcess(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bot.wins, 2);
    // Counts how often the opponent's file was read. After a defeat the loaded fight is used
    // again, but after a victory it has to come back from disk.
    int loads = 0;
    for (const std::string& line : events(run.trace, "scene"))
        loads += line.find("rck.slf") != std::string::npos;
    EXPECT_EQ(loads, 2); // loaded again after the "y"
    // The second victory found the first one's record on disk: a slower or equal win takes no row.
    EXPECT_GE(events(run.trace, "scoreSaved").size(), 1u);
}

TEST_P(EndToEnd, AnUnwritableTableIsSilentlyNotSaved) {
    Data data(GetParam());
    std::string fin = data.dir.file("fin.slf");
    std::vector<uint8_t> before = readFile(fin);
    // The immutable flag holds even for root, which ignores permission bits. Setting it may be
    // refused, and then there is nothing to test.
    if (!setImmutable(fin, true)) {
        GTEST_SKIP() << "this file system cannot make fin.slf immutable, so no write can be made "
                        "to fail (permission bits do not stop root)";
    }
    GameRun run;
    run.dataDir = data.dir.path;
    FightBot bot;
    bot.watch(run);
    run.onTrace = [&](const std::string& line) { bot.onTrace(line); };
    runInProcess(run);
    // Cleared before the checks, because an ASSERT that leaves the test would otherwise leave a
    // file behind that cannot be deleted.
    setImmutable(fin, false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bot.wins, 1);
    std::vector<std::string> saved = events(run.trace, "scoreSaved");
    // The attempt is traced even though it failed; its value tells the two apart.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("false"), std::string::npos);
    EXPECT_EQ(readFile(fin), before);
}

// Names the two runs by their scenes, as in Scenes/EndToEnd.EscInAFightIsADefeat/Fixture.
INSTANTIATE_TEST_SUITE_P(Scenes, EndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Generated" : "Fixture";
                         });

// ---- The program's own ways out -------------------------------------------------------------

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!headlessProgramExists())
            GTEST_SKIP() << headlessProgram() << " is not built";
    }
};

TEST_F(Program, MissingOrShortStart1IsAReadError) {
    struct Case {
        const char* what;
        int keep; // bytes of start1.slf kept; -1 none at all
    } cases[] = {{"missing", -1}, {"empty", 0}, {"header only", 32}, {"cut short", 5000}};
    for (const Case& c : cases) {
        TempDir dir;
        writeFixtureFiles(dir.path);
        std::vector<uint8_t> start1 = readFile(dir.file("start1.slf"));
        // A negative count deletes the file. 0 leaves it in place but empty, which is a case of
        // its own.
        if (c.keep < 0) {
            unlink(dir.file("start1.slf").c_str());
        } else {
            writeFile(dir.file("start1.slf"),
                      std::vector<uint8_t>(start1.begin(), start1.begin() + c.keep));
        }
        ProgramRun run = runProgram(dir.path, "");
        // A missing file and one that is cut short end alike, with the same status and text.
        EXPECT_EQ(run.status, 10) << c.what;
        EXPECT_EQ(run.out, "read error") << c.what;
        ASSERT_FALSE(run.trace.empty()) << c.what;
        EXPECT_TRUE(traceIs(run.trace.back(), "exit")) << c.what;
    }
}

TEST_F(Program, NoWorkMemory) {
    TempDir dir;
    writeFixtureFiles(dir.path);
    ProgramRun run = runProgram(dir.path, "", {"--refuse-memory"});
    // The same status as a read error, so the text is what tells them apart.
    EXPECT_EQ(run.status, 10);
    EXPECT_EQ(run.out, "no memory");
    EXPECT_TRUE(events(run.trace, "scene").empty()); // nothing else has happened
}

TEST_F(Program, EscInTheMenu) {
    TempDir dir;
    writeFixtureFiles(dir.path);
    ProgramRun run = runProgram(dir.path, "0 type space\n12000 type esc\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(Program, CapturesWhatAPlayerSeesAndHears) {
    TempDir dir, out;
    writeFixtureFiles(dir.path);
    ProgramRun run =
        runProgram(dir.path, "0 type space\n5000 type esc\n",
                   {"--snap", "1500:" + out.file("snap.png"), "--frames", out.path, "--wav",
                    out.file("run.wav"), "--speaker-log", out.file("speaker.log")});
    EXPECT_EQ(run.status, 0);
    std::vector<uint8_t> png = readFile(out.file("snap.png"));
    // A PNG begins with an 8-byte signature whose second byte is the letter P.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::vector<uint8_t> wav = readFile(out.file("run.wav"));
    // A plain WAV header takes 44 bytes and the samples follow. Five seconds make 5 * 48000 * 2 =
    // 480000 bytes, and the check below allows 9600 either way, a tenth of a second.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // 5 seconds at 48 kHz, 16-bit mono.
    EXPECT_NEAR(double(wav.size() - 44), 5.0 * 48000 * 2, 48000 * 2 * 0.1);
    std::vector<uint8_t> log = readFile(out.file("speaker.log"));
    EXPECT_FALSE(log.empty());
    // The picture changes during the opening; each change is one numbered frame file.
    int frames = 0;
    bool first = false;
    // If the directory cannot be opened, the count stays 0 and the checks below fail.
    if (DIR* d = opendir(out.path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // Frame files are named with six digits, a dash, more text and .png. More than 11
            // characters means that something stands between the dash and the ending, and it makes
            // n[6] valid. snap.png lies in the same directory but is too short to be counted.
            if (n.size() > 11 && n[6] == '-' && n.substr(n.size() - 4) == ".png") {
                ++frames;
                first = first || n.rfind("000000-", 0) == 0;
            }
        }
        closedir(d);
    }
    EXPECT_TRUE(first);
    EXPECT_GT(frames, 10);
}

TEST_F(Program, BadOptionsAreTheRunnersOwnError) {
    TempDir dir;
    writeFixtureFiles(dir.path);
    // Status 2 belongs to the runner, apart from the game's own 0 and 10. An unknown key in the
    // script and a time that is not a number both lead to it.
    EXPECT_EQ(runProgram(dir.path, "10 down nosuchkey\n").status, 2);
    EXPECT_EQ(runProgram(dir.path, "", {"--until", "soon"}).status, 2);
}

} // namespace
