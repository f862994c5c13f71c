// The port's own file calls: what they refuse instead of blocking or reading for ever, and that a
// replacement either lands whole or leaves the old file and no temporary behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <fstream>
#include <string>

#include "platform/host/host_file.h"
#include "support/game_scenes.h"
#include "support/platform_skip.h"

namespace {

int entriesIn(const std::string& folder) {
    int n = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.' || (e->d_name[1] != 0 && e->d_name[1] != '.'))
                ++n;
        }
        closedir(dir);
    }
    return n;
}

TEST(HostFile, ReadsOnlyWholeRegularFilesWithinTheLimit) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    TempDir dir;
    std::string file = dir.path + "/f", fifo = dir.path + "/fifo", folder = dir.path + "/d";
    std::ofstream(file) << "twelve bytes";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    struct Case {
        std::string path;
        size_t limit;
        host::ReadResult want;
    } cases[] = {
        {file, 12, host::ReadResult::Ok},
        {file, 11, host::ReadResult::TooLarge},
        {fifo, 100, host::ReadResult::NotRegular}, // would block a plain open for ever
        {folder, 100, host::ReadResult::NotRegular},
        {"/dev/zero", 100, host::ReadResult::NotRegular},
        {dir.path + "/none", 100, host::ReadResult::Missing},
        {file + "/under", 100, host::ReadResult::Missing},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(host::readRegularFile(c.path.c_str(), c.limit, text), c.want) << c.path;
        EXPECT_EQ(text, c.want == host::ReadResult::Ok ? "twelve bytes" : "") << c.path;
    }
}

TEST(HostFile, ReplacesWholeOrNotAtAllAndLeavesNoTemporary) {
    TempDir dir;
    std::string file = dir.path + "/settings.ini";
    ASSERT_TRUE(host::replaceFile(file, "first\n", 6));
    ASSERT_TRUE(host::replaceFile(file, "second\n", 7, 0600));
    std::string text;
    ASSERT_EQ(host::readRegularFile(file.c_str(), 100, text), host::ReadResult::Ok);
    EXPECT_EQ(text, "second\n");
#ifndef _WIN32
    struct stat st; // Windows files have no mode bits to give
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    EXPECT_EQ(entriesIn(dir.path), 1);
    // A name that is a folder cannot be renamed over: the write fails and nothing is left.
    std::string folder = dir.path + "/taken";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "/inside").c_str(), 0700), 0);
    EXPECT_FALSE(host::replaceFile(folder, "x", 1));
    EXPECT_EQ(entriesIn(dir.path), 2);
    EXPECT_FALSE(host::replaceFile(dir.path + "/no/such/folder/f", "x", 1));
}

} // namespace
