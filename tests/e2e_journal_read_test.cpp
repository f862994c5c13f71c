// e2e_journal_read_test.cpp — the runner's --keys and the window's --replay read journals alike:
// what is not a regular file, or is larger than 16 MB, is refused at once with a message; times
// that go back, a journal of another version and a last line cut short are warned about; a time
// no session reaches is refused; an empty journal is a session in which nothing was typed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/scene_contract.h"
#include "session/journal_format.h"
#include "session/journal_read.h"
#include "slftool_test_support.h"
#include "support/platform_skip.h"

namespace {

// How a program took the journal.
enum class Took {
    Refused, // status 2 at once, with the message
    Played,  // it played the journal (and the message was among its warnings, when given)
};

struct ReadCase {
    const char* what;
    std::string (*journal)(const TempDir& dir); // where the journal is
    Took took;
    const char* message;
};

std::string textFile(const TempDir& dir, const std::string& text) {
    writeFile(dir.file("journal.keys"), std::vector<uint8_t>(text.begin(), text.end()));
    return dir.file("journal.keys");
}

std::string thisVersion() {
    return session::journalTitle(session::programVersion()) + "\n";
}

const ReadCase cases[] = {
    {"an endless device", [](const TempDir&) { return std::string("/dev/zero"); }, Took::Refused,
     "not a regular file"},
    {"a FIFO",
     [](const TempDir& dir) {
         mkfifo(dir.file("fifo.keys").c_str(), 0644);
         return dir.file("fifo.keys");
     },
     Took::Refused, "not a regular file"},
    {"a folder",
     [](const TempDir& dir) {
         mkdir(dir.file("folder.keys").c_str(), 0755);
         return dir.file("folder.keys");
     },
     Took::Refused, "not a regular file"},
    {"a journal of 30 MB",
     [](const TempDir& dir) {
         return textFile(dir, thisVersion() + "# " + std::string(30 << 20, 'x') +
                                  "\n1.000 close window\n");
     },
     Took::Refused, "larger than 16 MB"},
    {"a time near the clock's end",
     [](const TempDir& dir) {
         return textFile(dir, thisVersion() + "4611686018427387.903 close window\n");
     },
     Took::Refused, "line 2"},
    {"a time that goes back",
     [](const TempDir& dir) {
         return textFile(dir, thisVersion() + "5.000 byte 39\n3.000 byte B9\n6.000 close window\n");
     },
     Took::Played, "line 3: 3.000 ms comes before line 2's time"},
    {"a journal of another version",
     [](const TempDir& dir) {
         return textFile(
             dir, "# shiftfight 0.0-old session journal\n1.000 byte 39\n2.000 close window\n");
     },
     Took::Played, "written by shiftfight 0.0-old"},
    {"a last line cut short",
     [](const TempDir& dir) {
         return textFile(dir, thisVersion() + "1.000 byte 39\n2.000 close window\n5069.753 byte 2");
     },
     Took::Played, "line 4: the journal's last line has no line end"},
    {"an empty journal", [](const TempDir& dir) { return textFile(dir, ""); }, Took::Played,
     nullptr},
};

struct Program {
    const char* name;
    bool window;
};

std::string build(const char* program) {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/" + program;
}

// Runs the program on the journal, stopped after a few seconds if it is still going (the window
// plays a journal that does not close it until it is stopped; a program that waits on its input
// is caught so too).
ToolRun runOn(const Program& program, const std::string& journal, const TempDir& data,
              const TempDir& home) {
    if (!program.window) {
        return runArgs("/usr/bin/timeout", {"20", build("shiftfight-headless"), "--data", data.path,
                                            "--keys", journal});
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(data.path.c_str()) != 0)
        return ToolRun{};
    ToolRun run = runArgs("/usr/bin/timeout",
                          {"5", build("shiftfight"), "--no-journal", "--replay", journal}, 0, true,
                          {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                           "XDG_DATA_HOME=" + home.path, "XDG_CONFIG_HOME=" + home.path,
                           "XDG_STATE_HOME=" + home.path, "HOME=" + home.path});
    if (chdir(cwd) != 0)
        return ToolRun{};
    return run;
}

TEST(JournalRead, TheRunnerAndTheWindowTakeAJournalAlike) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    const std::string generated = std::string(SHIFTFIGHT_BUILD_DIR) + "/data";
    if (access((generated + "/fin.slf").c_str(), R_OK) != 0)
        GTEST_SKIP() << "the scene files are not generated";
    TempDir data, home;
    for (const char* f : contract::SceneFiles)
        writeFile(data.file(f), readFile(generated + "/" + f));
    std::vector<Program> programs = {{"shiftfight-headless", false}};
    if (access(build("shiftfight").c_str(), X_OK) == 0)
        programs.push_back({"shiftfight", true});
    for (const Program& program : programs) {
        for (const ReadCase& c : cases) {
            TempDir dir;
            std::string journal = c.journal(dir);
            ToolRun run = runOn(program, journal, data, home);
            std::string where = std::string(program.name) + ", " + c.what + ": ";
            if (c.took == Took::Refused) {
                EXPECT_EQ(run.status, 2) << where << run.output;
                EXPECT_TRUE(run.has(std::string(program.name) + ": cannot read") ||
                            run.has(std::string(program.name) + ": " + journal + ": "))
                    << where << run.output;
            } else {
                // The window plays on after a journal without a close until it is stopped.
                bool stillPlaying = program.window && run.status == 124;
                EXPECT_TRUE(run.status == 0 || stillPlaying) << where << run.output;
                EXPECT_FALSE(run.has("cannot read")) << where << run.output;
            }
            if (c.message) {
                EXPECT_TRUE(run.has(c.message)) << where << run.output;
            }
            if (c.took == Took::Played && c.message) {
                EXPECT_TRUE(run.has(std::string(program.name) + ": warning: " + journal))
                    << where << run.output;
            }
        }
    }
}

} // namespace
