// slftool_outputs_test.cpp — what the toolkit reads and writes, whatever it is pointed at: only
// regular files of a sensible size are read, never waiting on a FIFO or following a link out of
// a manifest's folder; every command gives the same status for a file it cannot read; and every
// output is whole or not there, an earlier file of its name untouched, on a full disk too.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "scene/scene_writer.h"
#include "slftool_test_support.h"
#include "support/platform_skip.h"
#include "support/test_scene.h"

namespace {

// Names in the folder that begin with a dot: temporaries an output left behind.
std::vector<std::string> hidden(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") != 0 &&
                std::strcmp(e->d_name, "..") != 0)
                out.push_back(e->d_name);
        }
        closedir(d);
    }
    return out;
}

} // namespace

TEST(SlftoolFiles, EveryCommandRefusesWhatIsNotARegularFileAlike) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    REQUIRE_SLFTOOL();
    TempDir dir;
    std::string fifo = dir.file("fifo.slf"), folder = dir.file("folder.slf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const char* const kinds[][2] = {{"missing", "absent.slf"},
                                    {"a FIFO with no writer", "fifo.slf"},
                                    {"a folder", "folder.slf"}};
    for (const auto& kind : kinds) {
        std::string path = dir.file(kind[1]);
        const std::vector<std::vector<std::string>> commands = {
            {"info", path},
            {"check", path},
            {"render", path, "0", "-"},
            {"sheet", path, dir.file("sheet.png")},
            {"extract", path, dir.file("parts")},
#ifdef SLFTOOL_HAS_VIEW
            {"view", path}, // refused before any window opens
#endif
        };
        for (const auto& args : commands) {
            ToolRun run = runSlftool(args);
            EXPECT_EQ(run.status, 10) << kind[0] << ", " << args[0] << ": " << run.output;
            EXPECT_TRUE(run.has("read error")) << kind[0] << ", " << args[0] << ": " << run.output;
        }
    }
    // A device or a huge sparse file is not read to its end.
    std::string sparse = dir.file("sparse.slf");
    FILE* f = fopen(sparse.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(ftruncate(fileno(f), off_t(3) << 30), 0);
    fclose(f);
    const char* const large[][2] = {{"/dev/zero", "read error"}, {"sparse", "no memory"}};
    for (const auto& l : large) {
        std::string path = std::strcmp(l[0], "sparse") == 0 ? sparse : l[0];
        ToolRun run = runSlftool({"info", path});
        EXPECT_EQ(run.status, 10) << l[0] << ": " << run.output;
        EXPECT_TRUE(run.has(l[1])) << l[0] << ": " << run.output;
    }
}

TEST(SlftoolFiles, AManifestsNamesStayInItsFolder) {
    SKIP_ON_WINDOWS(NO_SYMLINKS);
    REQUIRE_SLFTOOL();
    struct Case {
        const char* what;
        const char* name;   // made a link in the folder
        const char* target; // what it points at
        const char* message;
    };
    const Case cases[] = {
        {"a byte run linked to a device", "zero.bin", "/dev/zero", "leads out of the folder"},
        {"a byte run linked out of the folder", "secret.bin", "../secret.bin",
         "leads out of the folder"},
        {"a picture linked out of the folder", "secret.png", "../secret.png",
         "leads out of the folder"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("in.slf"), buildScene(oneImageScene(8, 8, 3)));
        ASSERT_EQ(runSlftool({"extract", dir.file("in.slf"), dir.file("parts")}).status, 0);
        writeFile(dir.file("secret.bin"), {1, 2, 3});
        writeFile(dir.file("secret.png"), readFile(dir.file("parts/picture-000.png")));
        ASSERT_EQ(symlink(c.target, dir.file(std::string("parts/") + c.name).c_str()), 0);
        std::string line =
            std::string(std::strstr(c.name, ".png") ? "picture 77 file " : "bytes file ") + c.name +
            "\n";
        std::vector<uint8_t> manifest = readFile(dir.file("parts/manifest.txt"));
        // Into the data section: before the first sequence line.
        std::string text(manifest.begin(), manifest.end());
        text.insert(text.find("\nsequence ") + 1, line);
        writeFile(dir.file("parts/manifest.txt"), std::vector<uint8_t>(text.begin(), text.end()));
        ToolRun run = runSlftool({"build", dir.file("parts"), dir.file("out.slf")});
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_TRUE(run.has(c.message)) << c.what << ": " << run.output;
    }
    // The manifest itself linked to a device.
    TempDir dir;
    mkdir(dir.file("parts").c_str(), 0755);
    ASSERT_EQ(symlink("/dev/zero", dir.file("parts/manifest.txt").c_str()), 0);
    ToolRun run = runSlftool({"build", dir.file("parts"), dir.file("out.slf")});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.has("not a regular file")) << run.output;
}

TEST(SlftoolFiles, AnOutputIsWholeOrNotThereAndAnEarlierOneSurvives) {
    SKIP_ON_WINDOWS(NO_FILE_SIZE_LIMIT);
    REQUIRE_SLFTOOL();
    // Each writes its output into a folder where an earlier one lies, on a disk that takes no
    // file over 1 KB.
    struct Case {
        const char* what;
        const char* output; // in the folder
        std::vector<std::string> args;
    };
    TempDir dir;
    writeFile(dir.file("drn.slf"), fixtureScene(FixtureKind::Fight));
    ASSERT_EQ(runSlftool({"extract", dir.file("drn.slf"), dir.file("parts")}).status, 0);
    mkdir(dir.file("out").c_str(), 0755);
    const Case cases[] = {
        {"build", "drn.slf", {"build", dir.file("parts"), dir.file("out/drn.slf")}},
        {"sheet", "sheet.png", {"sheet", dir.file("drn.slf"), dir.file("out/sheet.png")}},
        {"render's GIF",
         "seq.gif",
         {"render", dir.file("drn.slf"), "12", "-", "--gif", dir.file("out/seq.gif")}},
        {"extract's manifest", "manifest.txt", {"extract", dir.file("drn.slf"), dir.file("out")}},
    };
    const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'y'};
    for (const Case& c : cases) {
        std::string out = dir.file(std::string("out/") + c.output);
        writeFile(out, earlier);
        ToolRun run = runSlftool(c.args, 1024);
        EXPECT_NE(run.status, 0) << c.what << ": " << run.output;
        EXPECT_EQ(readFile(out), earlier) << c.what;
        EXPECT_TRUE(hidden(dir.file("out")).empty())
            << c.what << ": " << hidden(dir.file("out"))[0];
        // With room to write, the output takes the name.
        ToolRun roomy = runSlftool(c.args);
        EXPECT_EQ(roomy.status, 0) << c.what << ": " << roomy.output;
        EXPECT_NE(readFile(out), earlier) << c.what;
    }
}

TEST(SlftoolSheet, AHugeSheetIsCappedAndSaysWhatWasLeftOut) {
    REQUIRE_SLFTOOL();
    // 200 different 257 x 257 pictures, each only placed: far more than one sheet holds. Every
    // offset inside a picture of 1s reads as a 257 x 257 picture (1, 1 is 257 little-endian).
    SceneWriter w;
    w.background.clear();
    std::vector<uint8_t> pixels(257 * 257, 1);
    uint32_t first = addImage(w, 257, 257, pixels.data());
    addImageEntry(w, first);
    std::vector<WriterPlacement> places;
    for (int i = 0; i < 200; ++i) {
        WriterPlacement p;
        p.image = first + uint32_t(i);
        places.push_back(p);
    }
    addSequence(w, addFrame(w, places), 1);
    w.data.resize(w.data.size() + 257 * 257 * 2, 1); // room behind for the shifted records
    TempDir dir;
    writeFile(dir.file("many.slf"), buildScene(w));
    ToolRun run =
        runSlftool({"sheet", dir.file("many.slf"), dir.file("sheet.png"), "--scale", "4"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.has("left out")) << run.output;
    struct stat st;
    ASSERT_EQ(stat(dir.file("sheet.png").c_str(), &st), 0);
}
