// game_results_test.cpp — the high-score table: which fights take a row, the name entry's keys,
// and saving image 16's record back into fin.slf in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/trace.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/results.h"
#include "game/score_save.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "scene/scene_check.h"
#include "scene/scene_writer.h"
#include "sound/music.h"
#include "support/finale_variants.h"
#include "support/game_immutable.h"
#include "support/game_scenes.h"
#include "support/machine_reset.h"
#include "support/platform_skip.h"

namespace {

class Results : public FreshMachine {
  protected:
    // The order matters: resetting the game state after the load would lose the scene whose image
    // 16 holds the table.
    void SetUp() override {
        FreshMachine::SetUp();
        resetGameState();
        loadIntoGame(fixtureScene(FixtureKind::Finale));
    }
    // A test may leave the tune hooked to the timer tick, so it is stopped while the machine that
    // runs it is still set up.
    void TearDown() override {
        stopMusicOnce();
        FreshMachine::TearDown();
    }
    // The entry is a view, not a copy: its name and setters reach into the scene's own bytes. A
    // row fetched before recordResult or enterName therefore shows what they wrote.
    ScoreEntry row(int j) {
        ScoreEntry e{};
        EXPECT_TRUE(scoreTableRow(j, e));
        return e;
    }
    // Types keys at the given virtual time, as the runner's script would.
    void type(const std::vector<const char*>& keys, uint64_t micros = 0) {
        for (const char* k : keys) {
            // A key becomes its press bytes followed by its release bytes, queued in the order
            // given. An unknown key name fails the ASSERT, which leaves only this helper; the
            // calling test goes on.
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(headless::keyBytes(k, true, bytes) && headless::keyBytes(k, false, bytes))
                << k;
            for (uint8_t b : bytes)
                headless::addScriptByte(micros, b);
        }
    }
};

// One finished fight set against the row it competes for. Cells lost are 32 less playerEnergy, so
// the cases write 32 - 7 for a fight that lost seven.
struct RecordCase {
    const char* what;
    int16_t rowSeconds, rowDamage;
    int32_t fightSeconds;
    int16_t playerEnergy;
    bool record;
};

// Less time wins; on equal time strictly fewer cells lost wins, so 5 against 5 leaves the row
// alone. A row with 0 seconds counts as empty, not as an unbeatable time, which is why even 5000
// seconds takes it.
TEST_F(Results, RecordResultDecidesByTimeThenCellsLost) {
    const RecordCase cases[] = {
        {"an empty row takes any victory", 0, 0, 5000, 1, true},
        {"faster", 95, 3, 94, 30, true},
        {"slower", 95, 3, 96, 30, false},
        {"equal time, more cells lost", 95, 5, 95, 32 - 7, false},
        {"equal time, as many cells lost", 95, 5, 95, 32 - 5, false},
        {"equal time, fewer cells lost", 95, 5, 95, 32 - 3, true},
        {"equal time, nothing lost", 95, 1, 95, 32, true},
    };
    for (const RecordCase& c : cases) {
        // The fixture is set up again for each case, so no case sees the row or the neighbours the
        // last one left.
        SetUp();
        gameState.menuChoice = 1;
        // Row 1 is the middle one, so a write that runs over either end of it lands in row 0 or
        // row 2, whose bytes are kept below.
        ScoreEntry r = row(1);
        std::memcpy(r.name, "OLD NAME", 9);
        r.setSeconds(c.rowSeconds);
        r.setDamage(c.rowDamage);
        gameState.elapsedSeconds = c.fightSeconds;
        gameState.playerEnergy = c.playerEnergy;
        uint8_t others[ScoreEntryBytes * 2];
        // The name is the first field of a row, so copying from it takes the whole row, seconds
        // and cells lost included.
        std::memcpy(others, row(0).name, ScoreEntryBytes);
        std::memcpy(others + ScoreEntryBytes, row(2).name, ScoreEntryBytes);
        EXPECT_EQ(recordResult(), c.record) << c.what;
        if (c.record) {
            // A record empties the name at once; the player's name comes later, from enterName.
            EXPECT_EQ(r.name[0], 0) << c.what;
            EXPECT_EQ(r.seconds(), int16_t(c.fightSeconds)) << c.what;
            EXPECT_EQ(r.damage(), 32 - c.playerEnergy) << c.what;
        } else {
            EXPECT_STREQ(r.name, "OLD NAME") << c.what;
            EXPECT_EQ(r.seconds(), c.rowSeconds) << c.what;
        }
        EXPECT_EQ(std::memcmp(others, row(0).name, ScoreEntryBytes), 0) << c.what;
        EXPECT_EQ(std::memcmp(others + ScoreEntryBytes, row(2).name, ScoreEntryBytes), 0) << c.what;
    }
}

// A scene may load well and still have an image 16 too small for the table. Each score call must
// then decline instead of reading or writing past the picture.
TEST_F(Results, ATooSmallCarrierHoldsNoTable) {
    SceneWriter sw;
    sw.background.clear();
    std::vector<uint8_t> px(50, 0);
    // Seventeen images make the last one number 16. A row has 13 name bytes, then two 2-byte
    // numbers, so three rows need at least 51 bytes; the 50 given here fall short.
    for (int i = 0; i < 17; ++i)
        addImageEntry(sw, addImage(sw, i == 16 ? 50 : 1, 1, px.data()));
    loadIntoGame(buildScene(sw));
    ScoreEntry e;
    EXPECT_FALSE(scoreTableRow(0, e));
    EXPECT_FALSE(recordResult());
    showScoreTable(); // draws this fight's result only, and does not crash
    EXPECT_FALSE(saveScoreTable());
}

// Keys typed into the name entry and the text that must stand in the row afterwards.
struct NameCase {
    const char* what;
    std::vector<const char*> keys;
    const char* name; // the 13 bytes' text up to the zero
};

// With nothing left typed, Enter gives the default name. Otherwise the letters are stored in
// capitals and padded with blanks to 12: "bob" becomes BOB and nine blanks, and the thirteenth
// letter is dropped because byte 12 must hold the zero.
TEST_F(Results, NameEntryKeys) {
    const NameCase cases[] = {
        {"enter at once", {"enter"}, "SOME HERO"},
        {"typed and erased", {"a", "b", "backspace", "backspace", "enter"}, "SOME HERO"},
        {"bob", {"b", "o", "b", "enter"}, "BOB         "},
        {"thirteen letters",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "enter"},
         "ABCDEFGHIJKL"},
        {"backspace with nothing typed", {"backspace", "x", "enter"}, "X           "},
        {"digits and signs are ignored", {"1", "minus", "a", "2", "enter"}, "A           "},
        {"a space", {"a", "space", "b", "enter"}, "A B         "},
        {"shifted letters", {"shift+a", "enter"}, "A           "},
        {"alt+s changes nothing", {"alt+s", "z", "enter"}, "Z           "},
    };
    for (const NameCase& c : cases) {
        SetUp();
        gameState.menuChoice = 2;
        ScoreEntry r = row(2);
        // Empties the name as recordResult does for a new record, the state in which the entry
        // begins.
        r.name[0] = 0;
        // The keys are queued before the entry starts and are due from time 0, so enterName finds
        // them waiting and ends at the Enter that closes each list.
        type(c.keys);
        enterName();
        EXPECT_STREQ(r.name, c.name) << c.what;
        // EXPECT_STREQ stops at the first zero, so the last of the 13 name bytes is checked
        // separately.
        EXPECT_EQ(r.name[12], 0) << c.what;
    }
}

// Alt+S acts as a command here rather than as a letter. The Enter after it is needed to end the
// entry.
TEST_F(Results, AltSInTheNameEntryStopsTheTune) {
    startTune();
    ASSERT_TRUE(musicHooked());
    type({"alt+s", "enter"});
    enterName();
    EXPECT_FALSE(musicHooked());
    EXPECT_EQ(gameState.musicStopped, 1);
}

// The key arrives at 100,000 microseconds, yet the entry returns only between 800,000 and 900,000:
// keys are looked at when a blink cycle is over, not during it. The times are virtual, so the test
// does not really wait.
TEST_F(Results, CursorBlinksUntilAKeyAfterAWholeCycle) {
    type({"enter"}, 100000); // typed 100 ms into the first cycle
    enterName();
    EXPECT_GE(platform::nowMicros(), 800000u);
    EXPECT_LT(platform::nowMicros(), 900000u);
    EXPECT_STREQ(row(0).name, "SOME HERO");
}

// Thirteen letters fill the name field and leave no zero, so a plain string read would run on into
// the seconds stored right behind it. Showing the table must put the zero at byte 12, which costs
// the "m", and must change the table itself, not just the drawing.
TEST_F(Results, ShowingTheTableUpperCasesAndCutsNamesInPlace) {
    ScoreEntry r = row(0);
    std::memcpy(r.name, "abcdefghijklm", 13); // no zero within the 13 bytes
    r.setSeconds(754);
    showScoreTable();
    EXPECT_EQ(std::string(r.name), "ABCDEFGHIJKL");
}

// Runs the save against a real fin.slf in a temporary directory. The directory is made current
// because the game is given the bare file name. The member before holds the bytes the file was
// loaded from, and loadFromDisk and the tests' comparisons rely on it, so a test that uses another
// file must replace it too.
class SavedTable : public Results {
  protected:
    TempDir dir;
    char cwd[4096] = {};
    std::vector<uint8_t> before;
    // The file must exist and the directory be current before loadFromDisk, which opens fin.slf by
    // its relative name.
    void SetUp() override {
        Results::SetUp();
        before = fixtureScene(FixtureKind::Finale);
        writeFile(dir.file("fin.slf"), before);
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        loadFromDisk();
    }
    // Loads fin.slf as the game does, so the save knows which file it came from.
    void loadFromDisk() {
        loadIntoGame(before);
        ASSERT_EQ(readScene(gameState.scene, gameState.sceneArea, "fin.slf").result,
                  LoadResult::Ok);
    }
    // This fight takes row `row` in `seconds`, and the player names it.
    void win(int row, int32_t seconds, const char* name) {
        // The row must be empty or hold a slower result, or recordResult refuses and the ASSERT
        // fails. The name is copied in afterwards because recordResult empties it.
        gameState.menuChoice = int16_t(row);
        gameState.elapsedSeconds = seconds;
        gameState.playerEnergy = 30;
        ASSERT_TRUE(recordResult());
        std::memcpy(this->row(row).name, name, std::strlen(name) + 1);
    }
    // The row's name and seconds as they are now in the file.
    std::string savedRow(int row) {
        // Reads the file afresh, so the answer does not depend on what the game holds in memory. A
        // row saved as ANN with 100 seconds gives "ANN 100"; an empty row gives " 0", with nothing
        // before the blank.
        std::vector<uint8_t> now = readFile("fin.slf");
        // The record opens with a 4-byte image header; the rows follow it, with the name at byte 0
        // and the seconds at byte 13.
        const uint8_t* r = now.data() + recordStart() + 4 + row * ScoreEntryBytes;
        return std::string(reinterpret_cast<const char*>(r)) + " " +
               std::to_string(slf::readS16(r + 13));
    }
    // The process leaves the temporary directory here, while dir still exists: members are
    // destroyed only after TearDown.
    void TearDown() override {
        EXPECT_EQ(chdir(cwd), 0);
        Results::TearDown();
    }
    // The same offset serves for the file and for gameState.sceneArea, as the scene is held in the
    // file's layout. The tests use it on both sides of their comparisons.
    uint32_t recordStart() { return imageFilePosition(gameState.scene, ScoreImage); }
    // The save as the results screen makes it, with the reason it gives the player.
    static ScoreSaveResult save() {
        // Static so that the hook below can set it without capturing anything. It is filled anew
        // for each save, so a save that reports nothing cannot pass off the previous result as its
        // own.
        static ScoreSaveResult heard;
        heard = ScoreSaveResult{false, "nothing was told"};
        TraceHooks kept = traceHooks;
        traceHooks.scoreSaved = [](bool ok, const char* reason) { heard = {ok, reason}; };
        bool ok = saveScoreTable();
        traceHooks = kept;
        // What the hook told the player and what the caller got back must agree.
        EXPECT_EQ(ok, heard.ok);
        return heard;
    }
};

// Compares the whole file byte by byte before and after a save, then reads the saved row back both
// from the bytes and through a new load.
TEST_F(SavedTable, SavingWritesOnlyImage16sRecord) {
    gameState.menuChoice = 1;
    gameState.elapsedSeconds = 754;
    gameState.playerEnergy = 25;
    ASSERT_TRUE(recordResult());
    // Three letters, nine blanks and the closing zero make the 13 bytes. They are in lower case so
    // that the file shows whether the save took the table as showScoreTable left it.
    std::memcpy(row(1).name, "bob         ", 13);
    showScoreTable(); // upper-cases it in place
    ASSERT_TRUE(saveScoreTable());
    std::vector<uint8_t> after = readFile("fin.slf");
    ASSERT_EQ(after.size(), before.size());
    // The record is the 4-byte header and 60 bytes of picture; a difference outside that span
    // would have damaged another part of the scene.
    uint32_t start = recordStart(), end = start + 4 + 60;
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            EXPECT_GE(i, start);
            EXPECT_LT(i, end);
            ++changed;
        }
    }
    // Without this, a save that wrote nothing would pass the loop above.
    EXPECT_GT(changed, 0u);
    const uint8_t* saved = after.data() + start + 4 + ScoreEntryBytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved)), "BOB         ");
    EXPECT_EQ(slf::readS16(saved + 13), 754);
    // 25 cells were left of 32, so 7 were lost.
    EXPECT_EQ(slf::readS16(saved + 15), 7);
    // The next load finds the new table.
    loadIntoGame(after);
    EXPECT_EQ(row(1).seconds(), 754);
}

// The save must open the file without creating it: a new fin.slf would hold a table and no scene.
TEST_F(SavedTable, AMissingFileIsNotCreated) {
    ASSERT_EQ(unlink("fin.slf"), 0);
    EXPECT_STREQ(save().reason, "the file is gone");
    EXPECT_NE(access("fin.slf", F_OK), 0);
}

TEST_F(SavedTable, AFileOfAnotherLengthIsLeftAlone) {
    std::vector<uint8_t> shorter(before.begin(), before.end() - 10);
    writeFile("fin.slf", shorter);
    // Makes the table in memory differ from the file, so that a save that wrongly went ahead would
    // show.
    row(0).setSeconds(5);
    EXPECT_FALSE(saveScoreTable());
    EXPECT_EQ(readFile("fin.slf"), shorter);
}

TEST_F(SavedTable, AnUnwritableFileIsLeftAsItWasAndTheWriteBlamed) {
    // The flag is tried first, because not every file system or user may set it; a refusal skips
    // the test.
    if (!setImmutable("fin.slf", true)) {
        GTEST_SKIP()
            << "this file system cannot make a file immutable, so no write can be made to fail";
    }
    row(0).setSeconds(5);
    ScoreSaveResult saved = save();
    // Cleared before the checks, so that a failed one does not leave behind a file that cannot be
    // removed.
    setImmutable("fin.slf", false);
    EXPECT_FALSE(saved.ok);
    // An immutable file cannot even be opened for writing.
    EXPECT_STREQ(saved.reason, "the file cannot be opened for writing");
    EXPECT_EQ(readFile("fin.slf"), before);
}

// The length alone does not prove that the file is still the loaded one. The header, image 16's
// entry and its record header are each changed in turn, and each change must stop the save, since
// the table's place can no longer be relied on.
TEST_F(SavedTable, AFileChangedInPlaceUnderItsTableIsLeftAlone) {
    // Each rewrites the loaded fin.slf itself (the same file) after the load, keeping its length.
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>& bytes, uint32_t record);
    };
    const Case cases[] = {
        {"the header rewritten in place",
         [](std::vector<uint8_t>& b, uint32_t) {
             slf::write32(b.data() + slf::PaletteLength, 769);
         }},
        {"image 16's entry rewritten in place",
         [](std::vector<uint8_t>& b, uint32_t) {
             SceneLayout l = sceneLayout(b.data());
             b[l.imageTable + 16 * slf::ImageEntryBytes + slf::ImageEntryImage] ^= 1;
         }},
        {"image 16's header rewritten in place",
         [](std::vector<uint8_t>& b, uint32_t record) { b[record] = 30; }},
    };
    for (const Case& c : cases) {
        // The last case left its altered bytes in the file, so the original is written and loaded
        // again.
        writeFile("fin.slf", before);
        loadFromDisk();
        win(0, 100, "ANN");
        std::vector<uint8_t> changed = before;
        c.change(changed, recordStart());
        // Opening with "r+b" writes over the existing file without cutting or replacing it, so it
        // keeps its identity on disk and differs only in content.
        FILE* f = fopen("fin.slf", "r+b");
        ASSERT_TRUE(f);
        ASSERT_EQ(fwrite(changed.data(), 1, changed.size(), f), changed.size());
        fclose(f);
        ScoreSaveResult saved = save();
        EXPECT_FALSE(saved.ok) << c.what;
        EXPECT_STREQ(saved.reason, "the file changed and could not be read again") << c.what;
        EXPECT_EQ(readFile("fin.slf"), changed) << c.what;
    }
}

// A fin.slf renamed over the loaded one after the load, as `slftool install` does.
TEST_F(SavedTable, AFinSlfInstalledOverTheLoadedOneTakesTheFightsRow) {
    // Takes the bytes by value, so the scene passed in stays as it was. Only the name and the
    // seconds are set; the row's cells lost keep their value.
    auto withRow = [](std::vector<uint8_t> b, uint32_t record, int row, const char* name,
                      int16_t seconds) {
        uint8_t* r = b.data() + record + 4 + row * ScoreEntryBytes;
        std::memcpy(r, name, std::strlen(name) + 1);
        slf::write16(r + 13, uint16_t(seconds));
        return b;
    };
    uint32_t record = recordStart();
    std::vector<uint8_t> broken = before;
    // The header now claims one byte more than the file has, which makes the scene checks refuse
    // it.
    slf::write32(broken.data() + slf::FileLength, uint32_t(broken.size() + 1));
    struct Case {
        const char* what;
        std::vector<uint8_t> installed;
        bool ok;
        const char* row0; // the rows of the file at the path afterwards; null: left as installed
        const char* row1;
    };
    // The fight is 100 seconds in row 0. Against DAN's 60 the installed row stays and the save
    // still counts as done; against EVE's 300 ANN replaces it. CID in row 1 must survive, so the
    // save has to merge this fight's row and not write the whole table from memory.
    const Case cases[] = {
        {"the same file again", before, true, "ANN 100", " 0"},
        {"a table with another row taken", withRow(before, record, 1, "CID", 70), true, "ANN 100",
         "CID 70"},
        {"a table whose row is faster than this fight", withRow(before, record, 0, "DAN", 60), true,
         "DAN 60", " 0"},
        {"a table whose row is slower than this fight", withRow(before, record, 0, "EVE", 300),
         true, "ANN 100", " 0"},
        {"a file that fails the scene checks", broken, false, nullptr, nullptr},
        {"a fin.slf whose table overlaps another picture", unsaveableFinales()[0].bytes, false,
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        writeFile("fin.slf", before);
        loadFromDisk();
        win(0, 100, "ANN");
        writeFile("fin.slf.new", c.installed);
        // The rename puts a different file under the name. The file the scene was loaded from is
        // no longer the one at the path.
        ASSERT_EQ(rename("fin.slf.new", "fin.slf"), 0);
        ScoreSaveResult saved = save();
        EXPECT_EQ(saved.ok, c.ok) << c.what << ": " << saved.reason;
        // A refused file must stay exactly as installed, and the rows are not looked at.
        if (!c.ok) {
            EXPECT_STREQ(saved.reason,
                         "the fin.slf now in its place is not one the game can save into")
                << c.what;
            EXPECT_EQ(readFile("fin.slf"), c.installed) << c.what;
            continue;
        }
        EXPECT_EQ(savedRow(0), c.row0) << c.what;
        EXPECT_EQ(savedRow(1), c.row1) << c.what;
        // Nothing but the table changed in the installed file, and the game holds what it holds.
        std::vector<uint8_t> now = readFile("fin.slf");
        ASSERT_EQ(now.size(), c.installed.size()) << c.what;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] != c.installed[i]) {
                ASSERT_TRUE(i >= record + 4 && i < record + 4 + ScoreTableBytes) << c.what;
            }
        }
        // The merge works both ways: rows taken from the installed file, such as CID's, must also
        // appear in the game's memory.
        EXPECT_EQ(
            std::memcmp(now.data() + record + 4, gameState.sceneArea + record + 4, ScoreTableBytes),
            0)
            << c.what;
    }
}

// How many of this process's descriptors are open on the file (device and inode) of st.
int descriptorsOn(const struct stat& st) {
    // Each entry in /proc/self/fd leads to the open file itself, so stat identifies it even after
    // a rename. A descriptor that closes during the walk fails the stat and is not counted.
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat open;
        if (::stat(fd.path().string().c_str(), &open) == 0 && open.st_dev == st.st_dev &&
            open.st_ino == st.st_ino)
            ++count;
    }
    return count;
}

// The save opens the old file, waits for its lock and gets it only when the path already names
// another file. It must notice that and save into the new one, or the record would go into a file
// nobody can reach by name.
TEST_F(SavedTable, AnInstallThatRenamesWhileTheSaveWaitsForTheLockKeepsTheRecord) {
    SKIP_ON_WINDOWS("it tells the save is waiting by the descriptors /proc lists");
    win(0, 100, "ANN");
    // The install holds the lock of the loaded fin.slf while the save opens it and waits.
    int installLock = ::open("fin.slf", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(installLock, 0);
    // A flock lock belongs to one opening of the file, so it holds back the save's own opening
    // even though both are in the same process.
    ASSERT_EQ(::flock(installLock, LOCK_EX), 0);
    struct stat loaded;
    ASSERT_EQ(::fstat(installLock, &loaded), 0);
    ScoreSaveResult saved{false, ""};
    // Until the join, only this thread touches the game's state; the test works on files and
    // descriptors alone.
    std::thread game([&] { saved = save(); });
    // One descriptor is the lock held here; a second means the save has opened the file. The wait
    // ends after 1000 short sleeps, so a save that does not open it cannot hang the test.
    for (int i = 0; i < 1000 && descriptorsOn(loaded) < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool waiting = descriptorsOn(loaded) >= 2;
    // The install renames its new fin.slf into place, then lets go.
    writeFile("fin.slf.new", before);
    ASSERT_EQ(rename("fin.slf.new", "fin.slf"), 0);
    ::close(installLock);
    game.join();
    // Checked after the join, because leaving the test with the thread still running would end the
    // whole program.
    ASSERT_TRUE(waiting) << "the save never opened fin.slf";
    EXPECT_TRUE(saved.ok) << saved.reason;
    EXPECT_EQ(savedRow(0), "ANN 100"); // in the file the path names, not the one renamed away
}

// Here the lock is not let go while the save runs, so the save has to give up by itself and leave
// the file unchanged.
TEST_F(SavedTable, AFileHeldLockedByAnotherProgramIsReportedBusy) {
    win(0, 100, "ANN");
    int other = ::open("fin.slf", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    ScoreSaveResult saved = save();
    ::close(other);
    EXPECT_FALSE(saved.ok);
    EXPECT_STREQ(saved.reason, "another program holds the file");
    EXPECT_EQ(readFile("fin.slf"), before);
}

// Two games are played in one process by swapping gameState's scene and scene area. Both load the
// empty table, so the second knows nothing of the first one's record when it wins; only the save
// can bring the two together.
TEST_F(SavedTable, TwoGamesThatBothWinKeepBothRecords) {
    struct Case {
        const char* what;
        int firstRow, secondRow;
        int32_t firstSeconds, secondSeconds;
        const char* row0; // the file's rows afterwards
        const char* row1;
    };
    const Case cases[] = {
        {"different rows", 0, 1, 100, 90, "ANN 100", "BOB 90"},
        {"the same row, the later game slower", 0, 0, 100, 120, "ANN 100", " 0"},
        {"the same row, the later game faster", 0, 0, 100, 80, "BOB 80", " 0"},
    };
    for (const Case& c : cases) {
        writeFile("fin.slf", before);
        // The second game loads the file and waits in its name entry.
        loadFromDisk();
        std::vector<uint8_t> secondArea(gameState.sceneArea,
                                        gameState.sceneArea + slf::SceneAreaBytes);
        // The scene and its area belong together: both are kept here and both are put back before
        // the second game wins.
        auto second = std::make_unique<Scene>(gameState.scene);
        // The first game loads it too, wins and saves.
        loadFromDisk();
        win(c.firstRow, c.firstSeconds, "ANN");
        ASSERT_TRUE(saveScoreTable()) << c.what;
        // The second game's scene comes back and saves its own win.
        std::memcpy(gameState.sceneArea, secondArea.data(), secondArea.size());
        gameState.scene = *second;
        // This succeeds even when BOB is slower, because the second game's own copy of the row is
        // still empty. At 120 seconds against ANN's 100, the save then keeps ANN and still returns
        // true.
        win(c.secondRow, c.secondSeconds, "BOB");
        EXPECT_TRUE(saveScoreTable()) << c.what;
        EXPECT_EQ(savedRow(0), c.row0) << c.what;
        EXPECT_EQ(savedRow(1), c.row1) << c.what;
        // What the game holds is what the file holds.
        std::vector<uint8_t> now = readFile("fin.slf");
        EXPECT_EQ(
            std::memcmp(now.data() + recordStart(), gameState.sceneArea + recordStart(), 4 + 60), 0)
            << c.what;
    }
}

// Reading such a table does no harm, so recordResult accepts the fight. Writing it would change
// bytes that another record also uses, so the save refuses.
TEST_F(SavedTable, ATableThatOverlapsOtherRecordsIsShownButNeverWritten) {
    for (const FinaleVariant& v : unsaveableFinales()) {
        // loadFromDisk loads from this member before it reads the file, so it must match what is
        // written.
        before = v.bytes;
        writeFile("fin.slf", before);
        loadFromDisk();
        gameState.menuChoice = 0;
        gameState.elapsedSeconds = 50;
        gameState.playerEnergy = 30;
        EXPECT_TRUE(recordResult()) << v.what << ": the table is still read";
        EXPECT_FALSE(saveScoreTable()) << v.what;
        EXPECT_EQ(readFile("fin.slf"), before) << v.what;
    }
}

// A plain open of a FIFO can block until the other end is opened, which would freeze the game at
// its results screen. The win comes first so that there is a record to save in both cases.
TEST_F(SavedTable, AFifoOrAFolderNamedFinSlfIsNeitherOpenedForLongNorWritten) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    win(0, 100, "ANN");
    ASSERT_EQ(unlink("fin.slf"), 0);
    ASSERT_EQ(mkfifo("fin.slf", 0644), 0);
    EXPECT_FALSE(saveScoreTable()); // returns at once rather than waiting for a writer
    ASSERT_EQ(unlink("fin.slf"), 0);
    ASSERT_EQ(mkdir("fin.slf", 0755), 0);
    // A folder cannot take the table either; the rmdir below succeeds only if the save left
    // nothing inside it.
    EXPECT_FALSE(saveScoreTable());
    ASSERT_EQ(rmdir("fin.slf"), 0);
}

} // namespace
