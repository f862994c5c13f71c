// The session journal: what a window session writes as it goes, that the runner reads it back as
// the same key bytes, that a line the disk took only part of is taken back, that only the newest
// journals are kept and nothing else in their folder is ever removed, and that a replay on other
// files than the session had is warned about, whatever stands under a scene file's name.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_script.h"
#include "session/journal_write.h"
#include "session/session_header.h"
#include "support/game_scenes.h"
#include "support/machine_reset.h"
#include "support/platform_skip.h"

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

std::string textOf(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A journal as the game writes them, last written at now + seconds.
void writeJournal(const std::string& path, long seconds) {
    std::string text = "# shiftfight 0.1 session journal\n# started 2026-01-01 00:00:00 UTC\n";
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) + seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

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
    for (int i = 0; i < 25; ++i) {
        writeJournal(dir.file("202601" + std::to_string(10 + i) + "-000000.keys"), i - 100);
    }
    writeFile(dir.file("notes.txt"), {'x'});
    const std::string title = "# shiftfight 0.1 session journal\n";
    std::string first = journal::start(dir.path, title + "# one\n");
    std::string second = journal::start(dir.path, title + "# two\n"); // in the same second
    journal::finish(0, "done");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    std::vector<std::string> kept = journalsIn(dir.path);
    EXPECT_EQ(kept.size(), size_t(journal::KeptSessions));
    EXPECT_FALSE(exists(dir.file("20260110-000000.keys"))); // the oldest went
    EXPECT_TRUE(exists(dir.file("notes.txt")));
    EXPECT_EQ(textOf(first).rfind(title + "# one\n", 0), 0u);
}

// Before a new journal is made, only this program's own journals are pruned, by the time they
// were last written: never the new one, never a file of another name, a folder, a FIFO, a link or
// a file that does not begin as a journal does.
TEST_F(Journal, PrunesOnlyItsOwnJournalsOldestWrittenFirst) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    enum class Kind { Journal, Foreign, Folder, Fifo, Link };
    struct Entry {
        std::string name;
        Kind kind;
        long seconds; // last written, from now
        bool kept;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    auto twenty = [](const std::string& prefix, long firstSeconds, long step, int goneIndex) {
        std::vector<Entry> entries;
        for (int i = 0; i < 20; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%02d.keys", prefix.c_str(), i);
            entries.push_back({name, Kind::Journal, firstSeconds + step * i, i != goneIndex});
        }
        return entries;
    };
    std::vector<Case> cases;
    // Twenty files of another name (sorting after the new one's) and an empty folder: all kept.
    cases.push_back({"other names", twenty("zz-", -3600, 1, -1)});
    cases.back().entries.push_back({"x.keys", Kind::Folder, 0, true});
    // A clock set back: twenty journals written "in the future", whose names sort after the new
    // one's; the one last written longest ago goes (the last by name), the new one stays.
    cases.push_back({"journals from the future", twenty("20991231-0000", 400 * 86400, -60, 19)});
    // Names of ours on what is not a journal of ours, beside twenty that are.
    cases.push_back({"not ours by their content", twenty("20261201-0000", -86400, 1, 0)});
    for (auto [name, kind] : {std::pair<const char*, Kind>{"20260101-000000.keys", Kind::Foreign},
                              {"20260101-000001.keys", Kind::Folder},
                              {"20260101-000002.keys", Kind::Fifo},
                              {"20260101-000003.keys", Kind::Link},
                              {"20260101-000004-2.keys", Kind::Foreign}}) {
        cases.back().entries.push_back({name, kind, -7 * 86400, true});
    }
    for (const Case& c : cases) {
        TempDir dir, outside;
        std::string target = outside.file("a journal elsewhere.keys");
        writeJournal(target, -30 * 86400);
        for (const Entry& e : c.entries) {
            std::string path = dir.file(e.name);
            int made = 0;
            switch (e.kind) {
            case Kind::Journal:
                writeJournal(path, e.seconds);
                break;
            case Kind::Foreign:
                writeFile(path, {'m', 'i', 'n', 'e', '\n'});
                break;
            case Kind::Folder:
                made = mkdir(path.c_str(), 0755);
                break;
            case Kind::Fifo:
                made = mkfifo(path.c_str(), 0644);
                break;
            case Kind::Link:
                made = symlink(target.c_str(), path.c_str());
                break;
            }
            ASSERT_EQ(made, 0) << path;
        }
        std::string made = journal::start(dir.path, "# shiftfight 0.1 session journal\n");
        journal::finish(0, "done");
        ASSERT_FALSE(made.empty()) << c.what;
        EXPECT_TRUE(exists(made)) << c.what << ": the new journal was removed";
        for (const Entry& e : c.entries)
            EXPECT_EQ(exists(dir.file(e.name)), e.kept) << c.what << ": " << e.name;
        EXPECT_TRUE(exists(target)) << c.what;
    }
}

// A disk that fills up in the middle of a line: the part that was written is taken back, so the
// journal ends at the line before, and nothing more is written to it.
TEST_F(Journal, ALineTheDiskTookOnlyPartOfIsTakenBack) {
    SKIP_ON_WINDOWS(NO_FILE_SIZE_LIMIT);
    TempDir dir;
    const std::string header = "# shiftfight 0.1 session journal\n";
    std::string path = journal::start(dir.path, header);
    ASSERT_FALSE(path.empty());
    pc::hostKeyByte(0x39);
    platform::waitUntilMicros(2000);
    std::string whole = textOf(path);
    ASSERT_EQ(whole.rfind(header, 0), 0u);
    ASSERT_EQ(whole.substr(whole.size() - 9), " byte 39\n");
    // The disk now takes five bytes more: "5069.753 byte 2D" would end as "5069."
    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    limited.rlim_cur = whole.size() + 5;
    setrlimit(RLIMIT_FSIZE, &limited);
    platform::waitUntilMicros(5069000);
    pc::hostKeyByte(0x2D);
    platform::waitUntilMicros(5070000);
    pc::hostKeyByte(0xAD);
    platform::waitUntilMicros(6000000);
    journal::finish(pc::machineMicros(), "done");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(textOf(path), whole);
}

TEST_F(Journal, AJournalThatCannotBeWrittenDoesNotStopTheGame) {
    // /proc takes no new folders, so start fails even for a user with full rights and reports it
    // by an empty path.
    EXPECT_TRUE(journal::start("/proc/no-such-place/sessions", "# x\n").empty());
    pc::hostKeyByte(0x1C);
    platform::waitUntilMicros(1000); // the machine goes on; nothing listens
    EXPECT_EQ(pc::lastMakeCode(), 0x1C);
}

// Whatever stands under a scene file's name, the header is made and checked at once: a folder, a
// FIFO, a device and a file larger than any scene get a word instead of a hash, and a warning.
TEST(JournalHeader, WhatIsNotAReadableSceneFileIsNamedNotRead) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    TempDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    writeFixtureFiles(dir.path);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    std::string good = session::journalHeader("test");
    struct Case {
        const char* what;
        void (*make)(const char* path);
    };
    const Case cases[] = {
        {"a folder", [](const char* p) { mkdir(p, 0755); }},
        {"a FIFO", [](const char* p) { mkfifo(p, 0644); }},
        {"a device", [](const char* p) { EXPECT_EQ(symlink("/dev/urandom", p), 0); }},
        {"a file larger than a scene",
         [](const char* p) {
             int fd = open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(ftruncate(fd, off_t(64) << 20), 0);
             close(fd);
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("brg.slf");
        c.make("brg.slf");
        std::string header;
        EXPECT_NO_THROW(header = session::journalHeader("test")) << c.what;
        EXPECT_NE(header.find("# file brg.slf fnv1a64 unreadable\n"), std::string::npos)
            << c.what << ": " << header;
        int differences = -1;
        EXPECT_NO_THROW(differences = session::checkJournalHeader(good, "test")) << c.what;
        EXPECT_EQ(differences, 1) << c.what;
    }
    std::filesystem::remove_all("brg.slf");
    ASSERT_EQ(chdir(cwd), 0);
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
