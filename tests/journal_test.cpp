// The session journal: what a window session writes as it goes, that the runner reads it back as
// the same key bytes, that only the newest journals are kept, and that a replay on other files
// than the session had is warned about.
#include <gtest/gtest.h>
#include <unistd.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "platform/headless/headless_script.h"
#include "platform/pc/journal.h"
#include "session/session_header.h"
#include "support/game_scenes.h"
#include "support/machine_reset.h"

namespace {

// A folder that can't be opened gives an empty list. Names come in directory order, not by age, so
// this is good for counting but not for finding the oldest.
std::vector<std::string> journalsIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (std::string(e->d_name).find(".keys") != std::string::npos)
                names.push_back(e->d_name);
        }
        closedir(dir);
    }
    return names;
}

class Journal : public FreshMachine {};

TEST_F(Journal, RecordsEveryStampedByteAndTheCloseAsAKeyScript) {
    TempDir dir;
    // The nested folders don't exist yet, so start has to create them; an empty path would mean
    // that it failed.
    std::string path = journal::start(dir.path + "/a/b", "# header\n");
    ASSERT_FALSE(path.empty());
    platform::waitUntilMicros(1500);
    // Host bytes enter only when a wait ends, so these two, sent at 1500, are both stamped 2000
    // and written as 2.000. The close is likewise stamped 9000, the end of the wait that throws.
    pc::hostKeyByte(0x39);
    pc::hostKeyByte(0xB9);
    platform::waitUntilMicros(2000);
    pc::hostQuit(pc::QuitWay::WindowClosed);
    EXPECT_THROW(platform::waitUntilMicros(9000), platform::ProgramExit);
    // The closing line is written here, so the file is read back only afterwards.
    journal::finish(pc::machineMicros(), "the window was closed");
    std::vector<uint8_t> bytes = readFile(path);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "# header\n"
                    "2.000 byte 39\n"
                    "2.000 byte B9\n"
                    "9.000 close window\n"
                    "# ended at 9.000: the window was closed\n");
    std::vector<headless::ScriptByteAt> back;
    std::string error;
    ASSERT_TRUE(headless::parseKeyScript(text, back, error)) << error;
    // The header and the ending line start with # and yield no entries, which leaves two bytes and
    // the close. Times are written in milliseconds with three decimals, so 2.000 comes back as
    // exactly 2000 microseconds.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].micros, 2000u);
    EXPECT_EQ(back[1].byte, 0xB9);
    EXPECT_TRUE(back[2].close);
    EXPECT_EQ(back[2].micros, 9000u);
}

TEST_F(Journal, KeepsTheNewestTwentyAndNeverWritesOverOne) {
    TempDir dir;
    // The names run from 20260100-00000 to 20260102-00004, so their alphabetical order is also
    // their age order, and i = 0 makes the oldest.
    for (int i = 0; i < 25; ++i) {
        writeFile(dir.file("2026010" + std::to_string(i / 10) + "-0000" + std::to_string(i % 10) +
                           ".keys"),
                  {'#', '\n'});
    }
    writeFile(dir.file("notes.txt"), {'x'});
    std::string first = journal::start(dir.path, "# one\n");
    // A name built from the time alone would be the same as the first, so the second start has to
    // pick another rather than overwrite.
    std::string second = journal::start(dir.path, "# two\n"); // in the same second
    journal::finish(0, "done");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    std::vector<std::string> kept = journalsIn(dir.path);
    // With 25 old files and two new ones, the surplus has to be deleted, and both new journals
    // count towards the limit.
    EXPECT_EQ(kept.size(), size_t(journal::KeptSessions));
    EXPECT_EQ(access(dir.file("20260100-00000.keys").c_str(), F_OK), -1); // the oldest went
    // Pruning may touch only journals, not other files in the folder.
    EXPECT_EQ(access(dir.file("notes.txt").c_str(), F_OK), 0);
    std::vector<uint8_t> one = readFile(first);
    // rfind from position 0 tests for a prefix: the first journal still opens with its own header
    // after the second start.
    EXPECT_EQ(std::string(one.begin(), one.end()).rfind("# one\n", 0), 0u);
}

TEST_F(Journal, AJournalThatCannotBeWrittenDoesNotStopTheGame) {
    // /proc takes no new folders, so start fails even for a user with full rights and reports it
    // by an empty path.
    EXPECT_TRUE(journal::start("/proc/no-such-place/sessions", "# x\n").empty());
    pc::hostKeyByte(0x1C);
    platform::waitUntilMicros(1000); // the machine goes on; nothing listens
    EXPECT_EQ(pc::lastMakeCode(), 0x1C);
}

TEST(JournalHeader, AReplayOnOtherFilesIsWarnedAboutFileByFile) {
    TempDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    writeFixtureFiles(dir.path);
    // The header and its check look for the game's files in the current folder, so the test moves
    // into the fixture folder and goes back at the end.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    std::string header = session::journalHeader("test");
    EXPECT_EQ(session::checkJournalHeader(header, "test"), 0);
    std::vector<uint8_t> drn = readFile("drn.slf");
    // Flipping one bit keeps the file's length, so only a check of its contents can notice. The
    // result counts the files that differ: 0 before, 1 now.
    drn.back() ^= 1;
    writeFile("drn.slf", drn);
    EXPECT_EQ(session::checkJournalHeader(header, "test"), 1);
    // Only the game's own files are ever looked at, whatever a journal names.
    EXPECT_EQ(session::checkJournalHeader("# file /etc/passwd fnv1a64 0\n", "test"), 0);
    ASSERT_EQ(chdir(cwd), 0);
}

} // namespace
