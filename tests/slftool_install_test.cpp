// slftool_install_test.cpp — `install` copies a build's six scene files into the game's folder
// and keeps the player's saved high scores: a saved table is carried into the new fin.slf (at
// wherever its image 16 now lies), a default one is simply replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "scene/scene_check.h"
#include "scene/scene_contract.h"
#include "slftool_test_support.h"
#include "support/test_scene.h"

namespace {

const auto& Names = contract::SceneFiles;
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

// The six new files in dir/new, built as above.
void writeNewBuild(const TempDir& dir) {
    std::string source = dir.file("new");
    mkdir(source.c_str(), 0755);
    writeFixtureFiles(source);
    writeFile(source + "/fin.slf", newerFin());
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
    writeFile(dir.file("new/fin.slf"), next);
    ToolRun run = runSlftool({"install", dir.file("new"), dest});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(dest + "/fin.slf"), next) << "nothing was saved: the new default comes in";

    // The player saves a record; a build after that keeps it.
    std::vector<uint8_t> played = readFile(dest + "/fin.slf");
    std::memcpy(&played[table + 34], "ANN", 3);
    played[table + 34 + 13] = 30;
    writeFile(dest + "/fin.slf", played);
    next[table + 13] = 45;
    writeFile(dir.file("new/fin.slf"), next);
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
    // The installed table now, wherever the installed fin.slf keeps it.
    std::vector<uint8_t> installedTable() const {
        std::vector<uint8_t> fin = readFile(dest + "/fin.slf");
        uint32_t at = tableAt(fin);
        return std::vector<uint8_t>(fin.begin() + at, fin.begin() + at + TableBytes);
    }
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

TEST(SlftoolInstall, InstallingFromAFolderOfSavedScoresNeverNotesThemAsTheDefault) {
    REQUIRE_SLFTOOL();
    // Where the records come from: the installed folder itself, or a copy of it with or without
    // its note. Each time the next ordinary install must still carry the records.
    struct Case {
        const char* what;
        bool itself, copyNote;
    };
    const Case cases[] = {
        {"the installed folder itself", true, false},
        {"a backup with its note", false, true},
        {"a backup of the scene files only", false, false},
    };
    for (const Case& c : cases) {
        Played p;
        ASSERT_EQ(runSlftool({"install", p.dir.file("new"), p.dest}).status, 0) << c.what;
        ASSERT_EQ(p.installedTable(), p.savedTable()) << c.what;
        std::string from = p.dest;
        if (!c.itself) {
            from = p.dir.file("backup");
            mkdir(from.c_str(), 0755);
            for (const auto& [name, bytes] : folder(p.dest)) {
                if (name[0] != '.' || c.copyNote)
                    writeFile(from + "/" + name, bytes);
            }
        }
        ToolRun again = runSlftool({"install", from, p.dest});
        ASSERT_EQ(again.status, 0) << c.what << ": " << again.output;
        EXPECT_EQ(p.installedTable(), p.savedTable()) << c.what;
        // The next build, with a different default table, must not take the records for one.
        std::vector<uint8_t> next = readFile(p.dir.file("new/fin.slf"));
        uint32_t at = tableAt(next);
        std::memcpy(&next[at], "NEWBIE", 6);
        next[at + 13] = 200;
        writeFile(p.dir.file("new/fin.slf"), next);
        ToolRun later = runSlftool({"install", p.dir.file("new"), p.dest});
        ASSERT_EQ(later.status, 0) << c.what << ": " << later.output;
        EXPECT_EQ(p.installedTable(), p.savedTable()) << c.what << ": " << later.output;
    }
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
