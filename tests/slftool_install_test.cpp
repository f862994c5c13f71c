// slftool_install_test.cpp — `install` copies a build's six scene files into the game's folder
// and keeps the player's saved high scores: a saved table is carried into the new fin.slf (at
// wherever its image 16 now lies), a default one is simply replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <map>
#include <sstream>

#include "common/scene_contract.h"
#include "scene/scene_check.h"
#include "scene/table_note.h"
#include "slftool_test_support.h"
#include "support/platform_skip.h"
#include "support/test_scene.h"

namespace {

constexpr const auto& Names = contract::SceneFiles;
constexpr int TableBytes = contract::fin::ScoreTableBytes;

// Where fin.slf's high-score table (the first 51 pixel bytes of image 16) lies in the file.
uint32_t tableAt(const std::vector<uint8_t>& fin) {
    auto loaded = loadBytes(fin);
    EXPECT_EQ(loaded->report.result, LoadResult::Ok);
    return imageFilePosition(*loaded->scene, contract::fin::ScoreImage) + slf::ImageHeaderBytes;
}

// A newer build's fin.slf: an extra picture ahead of all others moves image 16.
std::vector<uint8_t> newerFin() {
    std::vector<uint8_t> bytes = fixtureScene(FixtureKind::Finale);
    SceneLayout l = sceneLayout(bytes.data());
    uint32_t dataLength = slf::read32(bytes.data() + slf::DataLength);
    const uint32_t extra = 104; // a 10 x 10 picture
    std::vector<uint8_t> picture(extra, 5);
    slf::write16(picture.data(), 10);
    slf::write16(picture.data() + 2, 10);
    bytes.insert(bytes.begin() + long(l.data), picture.begin(), picture.end());
    slf::write32(bytes.data() + slf::DataLength, dataLength + extra);
    l = sceneLayout(bytes.data()); // every stored offset moves on by the picture
    for (uint32_t i = 0; i < l.frameRecords; ++i) {
        slf::write32(bytes.data() + l.frameTable + i * 9,
                     slf::read32(bytes.data() + l.frameTable + i * 9) + extra);
    }
    for (uint32_t i = 0; i < l.placementRecords; ++i) {
        slf::write32(bytes.data() + l.placementTable + i * 16,
                     slf::read32(bytes.data() + l.placementTable + i * 16) + extra);
    }
    for (uint32_t i = 0; i < l.sequenceRecords; ++i) {
        slf::write32(bytes.data() + l.sequenceTable + i * 30 + 16,
                     slf::read32(bytes.data() + l.sequenceTable + i * 30 + 16) + extra);
    }
    for (uint32_t i = 0; i < l.imageRecords; ++i) {
        slf::write32(bytes.data() + l.imageTable + i * 20 + 16,
                     slf::read32(bytes.data() + l.imageTable + i * 20 + 16) + extra);
    }
    slf::write32(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// What slfgen writes beside the files it draws: the note that fin.slf's own table is the build's
// default.
void markAsBuild(const std::string& dir) {
    std::vector<uint8_t> fin = readFile(dir + "/fin.slf");
    TableNote note{};
    ASSERT_TRUE(makeTableNote(fin.data(), uint32_t(fin.size()), note));
    std::vector<uint8_t> bytes(TableNoteBytes);
    writeTableNote(note, bytes.data());
    writeFile(dir + "/.fin.slf.default-table", bytes);
}

// A build's fin.slf in dir, with its note.
void writeBuildFinale(const std::string& dir, const std::vector<uint8_t>& fin) {
    writeFile(dir + "/fin.slf", fin);
    markAsBuild(dir);
}

// The six new files in dir/new, built as above.
void writeNewBuild(const TempDir& dir) {
    std::string source = dir.file("new");
    mkdir(source.c_str(), 0755);
    writeFixtureFiles(source);
    writeBuildFinale(source, newerFin());
}

} // namespace

TEST(SlftoolInstall, CarriesASavedTableOverIntoTheNewFinale) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeNewBuild(dir);
    std::string dest = dir.file("play");
    mkdir(dest.c_str(), 0755);
    // The installed fin.slf is an older build with a record saved in row 1.
    std::vector<uint8_t> old = fixtureScene(FixtureKind::Finale);
    uint32_t oldTable = tableAt(old);
    const uint8_t row1[17] = {'B', 'O', 'B', ' ', ' ', ' ', ' ', ' ', ' ',
                              ' ', ' ', ' ', 0,   95,  0,   5,   0};
    std::memcpy(&old[oldTable + 17], row1, sizeof row1);
    writeFile(dest + "/fin.slf", old);

    ToolRun run = runSlftool({"install", dir.file("new"), dest});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.has("carried")) << run.output;

    std::vector<uint8_t> fresh = readFile(dir.file("new/fin.slf"));
    std::vector<uint8_t> installed = readFile(dest + "/fin.slf");
    ASSERT_EQ(installed.size(), fresh.size());
    uint32_t table = tableAt(fresh);
    ASSERT_NE(table, oldTable);
    EXPECT_EQ(std::memcmp(&installed[table], &old[oldTable], TableBytes), 0) << "the saved table";
    for (size_t i = 0; i < fresh.size(); ++i) {
        if (i < table || i >= table + TableBytes) {
            ASSERT_EQ(installed[i], fresh[i]) << "byte " << i << " comes from the new build";
        }
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(readFile(dest + "/" + Names[i]), readFile(dir.file("new/") + Names[i]))
            << Names[i];
    }
}

TEST(SlftoolInstall, ReplacesADefaultTableAndInstallsIntoANewFolder) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeNewBuild(dir);
    std::string dest = dir.file("share/shiftfight");
    ToolRun first = runSlftool({"install", dir.file("new"), dest});
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* name : Names)
        EXPECT_EQ(readFile(dest + "/" + name), readFile(dir.file("new/") + name)) << name;

    // An older fin.slf with the default (empty) table is replaced whole.
    writeFile(dest + "/fin.slf", fixtureScene(FixtureKind::Finale));
    ToolRun again = runSlftool({"install", dir.file("new"), dest});
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(readFile(dest + "/fin.slf"), readFile(dir.file("new/fin.slf")));
}

TEST(SlftoolInstall, ANewDefaultTableReplacesAnOldDefaultButNotASavedTable) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeNewBuild(dir);
    std::string dest = dir.file("play");
    ASSERT_EQ(runSlftool({"install", dir.file("new"), dest}).status, 0);
    // The next build comes with default names in its table.
    std::vector<uint8_t> next = readFile(dir.file("new/fin.slf"));
    uint32_t table = tableAt(next);
    std::memcpy(&next[table], "CHAMP", 5);
    next[table + 13] = 44; // 44 seconds
    writeBuildFinale(dir.file("new"), next);
    ToolRun run = runSlftool({"install", dir.file("new"), dest});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(dest + "/fin.slf"), next) << "nothing was saved: the new default comes in";

    // The player saves a record; a build after that keeps it.
    std::vector<uint8_t> played = readFile(dest + "/fin.slf");
    std::memcpy(&played[table + 34], "ANN", 3);
    played[table + 34 + 13] = 30;
    writeFile(dest + "/fin.slf", played);
    next[table + 13] = 45;
    writeBuildFinale(dir.file("new"), next);
    ASSERT_EQ(runSlftool({"install", dir.file("new"), dest}).status, 0);
    std::vector<uint8_t> kept = readFile(dest + "/fin.slf");
    EXPECT_EQ(std::memcmp(&kept[table], &played[table], TableBytes), 0);
}

TEST(SlftoolInstall, KeepsAnUnreadableFinaleAsideAndRefusesABrokenBuild) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeNewBuild(dir);
    std::string dest = dir.file("play");
    mkdir(dest.c_str(), 0755);
    std::vector<uint8_t> damaged = {1, 2, 3};
    writeFile(dest + "/fin.slf", damaged);
    ToolRun run = runSlftool({"install", dir.file("new"), dest});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(dest + "/fin.slf.old"), damaged);
    EXPECT_EQ(readFile(dest + "/fin.slf"), readFile(dir.file("new/fin.slf")));

    // A build with a file the game would refuse installs nothing.
    std::vector<uint8_t> before = readFile(dest + "/drn.slf");
    std::vector<uint8_t> broken = readFile(dir.file("new/rck.slf"));
    broken.pop_back();
    writeFile(dir.file("new/rck.slf"), broken);
    writeFile(dir.file("new/drn.slf"), fixtureScene(FixtureKind::Start2));
    ToolRun refused = runSlftool({"install", dir.file("new"), dest});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.has("rck.slf: read error")) << refused.output;
    EXPECT_EQ(readFile(dest + "/drn.slf"), before);
}

namespace {

// The table in the folder's fin.slf, wherever the file keeps it.
std::vector<uint8_t> tableIn(const std::string& dir) {
    std::vector<uint8_t> fin = readFile(dir + "/fin.slf");
    uint32_t at = tableAt(fin);
    return std::vector<uint8_t>(fin.begin() + at, fin.begin() + at + TableBytes);
}

// The table the folder's note holds as the default, in the note's present form or as the bare
// 51 bytes an earlier install wrote; empty without a note.
std::vector<uint8_t> notedTable(const std::string& dir) {
    std::vector<uint8_t> bytes = readFile(dir + "/.fin.slf.default-table");
    TableNote note{};
    if (readTableNote(bytes.data(), uint32_t(bytes.size()), note))
        return std::vector<uint8_t>(note.table, note.table + TableBytes);
    return bytes.size() == size_t(TableBytes) ? bytes : std::vector<uint8_t>();
}

// The installed folder with an older build in it and a record saved in row 1.
struct Played {
    TempDir dir;
    std::string dest;
    std::vector<uint8_t> saved; // the played fin.slf
    uint32_t table = 0;
    Played() {
        writeNewBuild(dir);
        dest = dir.file("play");
        mkdir(dest.c_str(), 0755);
        writeFixtureFiles(dest);
        saved = fixtureScene(FixtureKind::Finale);
        table = tableAt(saved);
        const uint8_t row1[17] = {'B', 'O', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 95, 0, 5, 0};
        std::memcpy(&saved[table + 17], row1, sizeof row1);
        writeFile(dest + "/fin.slf", saved);
    }
    std::vector<uint8_t> installedTable() const { return tableIn(dest); }
    std::vector<uint8_t> savedTable() const {
        return std::vector<uint8_t>(saved.begin() + table, saved.begin() + table + TableBytes);
    }
};

// Every file in the folder and its bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> folder(const std::string& dir) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (const char* name : {"start1.slf", "start2.slf", "drn.slf", "rck.slf", "brg.slf", "fin.slf",
                             ".fin.slf.default-table", "fin.slf.old"}) {
        if (access((dir + "/" + name).c_str(), F_OK) == 0)
            out.emplace_back(name, readFile(dir + "/" + name));
    }
    return out;
}

} // namespace

TEST(SlftoolInstall, TheNoteOnlyEverHoldsABuildsDefault) {
    REQUIRE_SLFTOOL();
    // Where the files come from and where they go. Saved records reach the destination, its note
    // never holds them, and the next ordinary install from a build with another default still
    // carries them; a build's own default gives way to the next build's.
    // (A folder is never installed into itself: AFolderIsNeverInstalledIntoItself.)
    enum class From { Build, PlayedBuild, Installed, BackupWithNote, BackupWithoutNote };
    struct Case {
        const char* what;
        From from;
        bool intoNewFolder; // otherwise over the installed folder
    };
    const Case cases[] = {
        {"a build into a new folder", From::Build, true},
        {"a build the game was played in, into a new folder", From::PlayedBuild, true},
        {"the installed folder, into a new folder", From::Installed, true},
        {"a backup with its note, over the installed folder", From::BackupWithNote, false},
        {"a backup with its note, into a new folder", From::BackupWithNote, true},
        {"a backup of the scene files only, over the installed folder", From::BackupWithoutNote,
         false},
        {"a backup of the scene files only, into a new folder", From::BackupWithoutNote, true},
    };
    for (const Case& c : cases) {
        Played p;
        std::string from = p.dir.file("new");
        std::vector<uint8_t> buildDefault = tableIn(from);
        if (c.from == From::PlayedBuild) {
            // The game saves into the build's own fin.slf when it runs in the build's folder.
            std::vector<uint8_t> fin = readFile(from + "/fin.slf");
            std::memcpy(&fin[tableAt(fin)], p.savedTable().data(), TableBytes);
            writeFile(from + "/fin.slf", fin);
        } else if (c.from != From::Build) {
            ASSERT_EQ(runSlftool({"install", from, p.dest}).status, 0) << c.what;
            ASSERT_EQ(p.installedTable(), p.savedTable()) << c.what;
            from = p.dest;
        }
        if (c.from == From::BackupWithNote || c.from == From::BackupWithoutNote) {
            from = p.dir.file("backup");
            mkdir(from.c_str(), 0755);
            for (const auto& [name, bytes] : folder(p.dest)) {
                if (name[0] != '.' || c.from == From::BackupWithNote)
                    writeFile(from + "/" + name, bytes);
            }
        }
        std::string dest = c.intoNewFolder ? p.dir.file("new-folder") : p.dest;
        bool records = c.from != From::Build;
        std::vector<uint8_t> expected = records ? p.savedTable() : buildDefault;

        ToolRun run = runSlftool({"install", from, dest});
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.output;
        EXPECT_EQ(tableIn(dest), expected) << c.what << ": " << run.output;
        EXPECT_NE(notedTable(dest), p.savedTable()) << c.what << ": the records noted as a default";

        // The next build comes with another default table.
        std::vector<uint8_t> next = newerFin();
        uint32_t at = tableAt(next);
        std::memcpy(&next[at], "NEWBIE", 6);
        next[at + 13] = 200;
        writeBuildFinale(p.dir.file("new"), next);
        ToolRun later = runSlftool({"install", p.dir.file("new"), dest});
        ASSERT_EQ(later.status, 0) << c.what << ": " << later.output;
        EXPECT_EQ(tableIn(dest), records ? p.savedTable() : tableIn(p.dir.file("new")))
            << c.what << ": " << later.output;
        EXPECT_NE(notedTable(dest), p.savedTable()) << c.what << ": the records noted as a default";
    }
}

TEST(SlftoolInstall, ReadsEachFileOnce) {
    REQUIRE_SLFTOOL();
    if (access(OPEN_LOG_LIBRARY, R_OK) != 0)
        GTEST_SKIP() << "no " << OPEN_LOG_LIBRARY;
    // A file read twice may have changed in between: every input is opened exactly once, by
    // whatever call and under whatever name (the log names files by device and inode).
    Played p;
    ASSERT_EQ(runSlftool({"install", p.dir.file("new"), p.dest}).status, 0);
    std::map<std::pair<uint64_t, uint64_t>, std::string> inputs;
    std::vector<std::string> paths = {p.dest + "/fin.slf", p.dest + "/.fin.slf.default-table",
                                      p.dir.file("new/.fin.slf.default-table")};
    for (const char* name : Names)
        paths.push_back(p.dir.file("new/") + name);
    for (const std::string& path : paths) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        inputs[{uint64_t(st.st_dev), uint64_t(st.st_ino)}] = path;
    }
    std::string log = p.dir.file("opened.log");
    ToolRun run = runArgs(slftoolPath(), {"install", p.dir.file("new"), p.dest}, 0, true,
                          {"LD_PRELOAD=" OPEN_LOG_LIBRARY, "SHIFTFIGHT_OPEN_LOG=" + log,
                           "ASAN_OPTIONS=verify_asan_link_order=0"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, int> opened;
    std::vector<uint8_t> bytes = readFile(log);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    uint64_t device = 0, inode = 0;
    std::string name;
    while (lines >> device >> inode && std::getline(lines, name)) {
        auto input = inputs.find({device, inode});
        if (input != inputs.end())
            ++opened[input->second];
    }
    for (const std::string& path : paths)
        EXPECT_EQ(opened[path], 1) << path;
}

TEST(SlftoolInstall, AnInstalledFinaleThatCannotBeReadStopsTheInstall) {
    REQUIRE_SLFTOOL();
    // Nothing may change, not even the five files that come before fin.slf.
    struct Case {
        const char* what;
        bool folderInstead; // otherwise a file without read permission
    };
    const Case cases[] = {{"a fin.slf without read permission", false},
                          {"a folder named fin.slf", true}};
    for (const Case& c : cases) {
        if (!c.folderInstead && geteuid() == 0)
            continue; // permissions do not stop root
        Played p;
        if (c.folderInstead) {
            ASSERT_EQ(unlink((p.dest + "/fin.slf").c_str()), 0);
            ASSERT_EQ(mkdir((p.dest + "/fin.slf").c_str(), 0755), 0);
        } else {
            ASSERT_EQ(chmod((p.dest + "/fin.slf").c_str(), 0200), 0);
        }
        auto before = folder(p.dest);
        ToolRun run = runSlftool({"install", p.dir.file("new"), p.dest});
        EXPECT_NE(run.status, 0) << c.what << ": " << run.output;
        EXPECT_TRUE(run.has("nothing installed")) << c.what << ": " << run.output;
        chmod((p.dest + "/fin.slf").c_str(), 0644);
        EXPECT_EQ(folder(p.dest), before) << c.what;
    }
}

TEST(SlftoolInstall, RefusedFinalesAreAllKeptAndTheirTablesCarried) {
    REQUIRE_SLFTOOL();
    Played p;
    // The played file with a length field gone wrong: the game refuses it, but its table is
    // still where its image table says.
    std::vector<uint8_t> cut = p.saved;
    slf::write32(cut.data(), uint32_t(cut.size() + 1));
    writeFile(p.dest + "/fin.slf", cut);
    ToolRun first = runSlftool({"install", p.dir.file("new"), p.dest});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(readFile(p.dest + "/fin.slf.old"), cut);
    EXPECT_EQ(p.installedTable(), p.savedTable()) << first.output;

    // A second refused file is kept beside the first, not over it; garbage is not carried.
    std::vector<uint8_t> damaged = {1, 2, 3};
    writeFile(p.dest + "/fin.slf", damaged);
    ToolRun second = runSlftool({"install", p.dir.file("new"), p.dest});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(readFile(p.dest + "/fin.slf.old"), cut);
    EXPECT_EQ(readFile(p.dest + "/fin.slf.old.1"), damaged);
    EXPECT_EQ(readFile(p.dest + "/fin.slf"), readFile(p.dir.file("new/fin.slf")));
}

TEST(SlftoolInstall, TheBuildNotesItsOwnDefaultAndInstallKeepsTheNote) {
    REQUIRE_SLFTOOL();
    // What scripts/play.sh and the installed game's first start install from: the build's data/,
    // where slfgen notes that fin.slf's table is the build's default.
    std::string data = std::string(SHIFTFIGHT_BUILD_DIR) + "/data";
    std::vector<uint8_t> fin = readFile(data + "/fin.slf");
    if (fin.empty())
        GTEST_SKIP() << "no generated scene files in " << data;
    std::vector<uint8_t> noted = readFile(data + "/.fin.slf.default-table");
    TableNote note{};
    ASSERT_TRUE(readTableNote(noted.data(), uint32_t(noted.size()), note)) << "no note in " << data;
    EXPECT_TRUE(noteIsOf(note, fin.data(), uint32_t(fin.size())));
    EXPECT_EQ(std::vector<uint8_t>(note.table, note.table + TableBytes), tableIn(data));

    TempDir dir;
    ToolRun run = runSlftool({"install", data, dir.file("play")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(dir.file("play/.fin.slf.default-table")), noted);
    EXPECT_EQ(readFile(dir.file("play/fin.slf")), fin);
}

TEST(SlftoolInstall, AFolderIsNeverInstalledIntoItself) {
    SKIP_ON_WINDOWS(NO_SYMLINKS);
    REQUIRE_SLFTOOL();
    // The same folder under every name a player may give it.
    struct Case {
        const char* what;
        std::string (*source)(const Played& p);
    };
    const Case cases[] = {
        {"the same path", [](const Played& p) { return p.dest; }},
        {"with a trailing /.", [](const Played& p) { return p.dest + "/."; }},
        {"through a link to it",
         [](const Played& p) {
             std::string link = p.dir.file("link");
             EXPECT_EQ(symlink(p.dest.c_str(), link.c_str()), 0);
             return link;
         }},
    };
    for (const Case& c : cases) {
        Played p;
        ASSERT_EQ(runSlftool({"install", p.dir.file("new"), p.dest}).status, 0) << c.what;
        auto before = folder(p.dest);
        ToolRun run = runSlftool({"install", c.source(p), p.dest});
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_TRUE(run.has("are the same folder; nothing installed")) << c.what << run.output;
        EXPECT_EQ(folder(p.dest), before) << c.what;
        EXPECT_EQ(p.installedTable(), p.savedTable()) << c.what;
    }
}

TEST(SlftoolInstall, RemovesOnlyTheStaleTemporariesOfInterruptedInstalls) {
    SKIP_ON_WINDOWS(NO_SYMLINKS);
    REQUIRE_SLFTOOL();
    Played p;
    const long gone = 4194399;                         // above any process number Linux hands out
    const std::string mine = std::to_string(getpid()); // this test runs: its writer lives
    struct Case {
        std::string name;
        enum { File, Folder, Link } kind;
        int hoursOld;
        bool goes;
    };
    const Case cases[] = {
        {".fin.slf." + std::to_string(gone) + "-0.new", Case::File, 0, true}, // writer gone
        {".drn.slf." + mine + "-3.new", Case::File, 2, true},                 // old
        {".fin.slf.Ab3xYz.new", Case::File, 2, true},                         // old, random
        {"..installed-from.Qq9Rr0.new", Case::File, 2, true},                 // the stamp's
        {"..fin.slf.default-table." + std::to_string(gone) + "-1.new", Case::File, 0, true},
        {".fin.slf." + mine + "-0.new", Case::File, 0, false}, // fresh, writer lives
        {".rck.slf.Ab3xYz.new", Case::File, 0, false},         // fresh
        {".notes.txt." + std::to_string(gone) + "-0.new", Case::File, 2, false}, // the player's
        {".fin.slf.old.new", Case::File, 2, false},                              // not our pattern
        {".fin.slf.Ab3xY.new", Case::File, 2, false},                            // five letters
        {"fin.slf." + std::to_string(gone) + "-0.new", Case::File, 2, false},    // not hidden
        {".brg.slf.Zz1Zz1.new", Case::Folder, 2, false},                         // a folder
        {".start1.slf.Yy2Yy2.new", Case::Link, 2, false},                        // a link
    };
    std::string target = p.dir.file("players-file");
    writeFile(target, {1, 2, 3});
    for (const Case& c : cases) {
        std::string path = p.dest + "/" + c.name;
        if (c.kind == Case::File) {
            writeFile(path, {7});
        } else if (c.kind == Case::Folder) {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << c.name;
        } else {
            ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << c.name;
        }
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec =
            time(nullptr) - c.hoursOld * 3600 - 60 * (c.hoursOld > 0);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    }
    ToolRun run = runSlftool({"install", p.dir.file("new"), p.dest});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.has("removed 5 temporary files left by interrupted installs")) << run.output;
    for (const Case& c : cases) {
        struct stat st;
        bool there = lstat((p.dest + "/" + c.name).c_str(), &st) == 0;
        EXPECT_EQ(there, !c.goes) << c.name;
    }
    EXPECT_EQ(readFile(target), (std::vector<uint8_t>{1, 2, 3}));
}
