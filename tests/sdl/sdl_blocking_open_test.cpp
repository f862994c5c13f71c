// sdl_blocking_open_test.cpp — the files the window opens by name can never stop it: a FIFO, a
// folder or a device where shiftfight.ini, user-dirs.dirs or the --trace output should be is
// refused with a line on standard error (or, for a trace FIFO that is read, written to) and the
// window starts and ends as usual. Each run is a child with a deadline, so a blocking open fails
// its case instead of hanging the suite.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/launch.h"
#include "platform/port/screenshot_files.h"
#include "platform/port/settings_file.h"
#include "sdl/child_run.h"
#include "sdl/window_fixture.h"

namespace {

std::string program() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/shiftfight";
}

std::string sceneFolder() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/data";
}

enum class Put { Nothing, Fifo, Folder, Device, Text };

// Puts a thing of the given kind at path.
void put(Put kind, const std::string& path) {
    switch (kind) {
    case Put::Nothing:
        return;
    case Put::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        return;
    case Put::Folder:
        std::filesystem::create_directories(path);
        return;
    case Put::Device:
        std::filesystem::create_symlink("/dev/zero", path);
        return;
    case Put::Text:
        std::ofstream(path) << "what an earlier run left\n";
        return;
    }
}

mode_t typeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST(BlockingOpens, TheWindowStartsAndEndsWhateverItsFilesAre) {
    if (access(program().c_str(), X_OK) != 0 ||
        access((sceneFolder() + "/fin.slf").c_str(), R_OK) != 0)
        GTEST_SKIP() << "the window program or the scene files are not built";
    struct Case {
        const char* what;
        Put ini;   // what stands where shiftfight.ini should be
        Put trace; // what stands at the --trace path (Nothing: no --trace)
        bool readTrace;
        int status;
        const char* says; // on standard error
    };
    const Case cases[] = {
        {"settings a FIFO", Put::Fifo, Put::Nothing, false, 0, "shiftfight.ini: not a regular"},
        {"settings a folder", Put::Folder, Put::Nothing, false, 0, "shiftfight.ini: not a regular"},
        {"settings a device", Put::Device, Put::Nothing, false, 0, "shiftfight.ini: not a regular"},
        {"a trace FIFO nobody reads", Put::Nothing, Put::Fifo, false, 2, "cannot write the trace"},
        {"a trace FIFO that is read", Put::Nothing, Put::Fifo, true, 0, ""},
        {"a trace file from before", Put::Nothing, Put::Text, false, 0, ""},
    };
    for (const Case& c : cases) {
        std::string home = sdltest::freshFolder("blocking-open");
        std::string config = home + "/config/shiftfight";
        std::filesystem::create_directories(config);
        std::string ini = config + "/shiftfight.ini";
        put(c.ini, ini);
        std::string journal = home + "/end.keys";
        std::ofstream(journal) << "# a session that is closed at once\n300 close window\n";
        std::vector<std::string> args = {program(), "--no-journal", "--replay", journal};
        std::string trace = home + "/trace.jsonl";
        if (c.trace != Put::Nothing) {
            put(c.trace, trace);
            args.push_back("--trace");
            args.push_back(trace);
        }
        // A reader on the FIFO, taking what the window writes while it runs.
        int reader = c.readTrace ? ::open(trace.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        std::string traced;
        auto drain = [&] {
            char piece[4096];
            ssize_t got;
            while (reader >= 0 && (got = ::read(reader, piece, sizeof piece)) > 0)
                traced.append(piece, size_t(got));
        };
        sdltest::ChildEnd end = sdltest::runProgramInTime(
            args,
            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + home,
             "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
             "XDG_STATE_HOME=" + home + "/state"},
            sceneFolder(), 30000, drain);
        drain();
        if (reader >= 0)
            ::close(reader);
        if (!end.ended) {
            ADD_FAILURE() << c.what << ": the window did not end\n" << end.err;
            continue;
        }
        EXPECT_EQ(end.status, c.status) << c.what << "\n" << end.err;
        EXPECT_NE(end.err.find(c.says), std::string::npos) << c.what << "\n" << end.err;
        // What stood in the settings' place is left as it was.
        mode_t want = c.ini == Put::Fifo     ? S_IFIFO
                      : c.ini == Put::Folder ? S_IFDIR
                      : c.ini == Put::Device ? S_IFLNK
                                             : 0;
        EXPECT_EQ(typeOf(ini), want) << c.what;
        if (c.readTrace) {
            EXPECT_NE(traced.find("{\""), std::string::npos) << c.what << ": nothing was traced";
        }
        if (c.trace == Put::Text) {
            std::ifstream in(trace);
            std::string first;
            std::getline(in, first);
            EXPECT_EQ(first.rfind("{\"", 0), 0u) << c.what << ": " << first;
        }
        std::filesystem::remove_all(home);
    }
}

// The saved settings are never written over what is not a regular file either.
TEST(BlockingOpens, SettingsAreNotSavedOverAFifo) {
    std::string home = sdltest::freshFolder("settings-fifo");
    std::string ini = home + "/shiftfight.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    sdltest::ChildEnd end = sdltest::runInChild([&] {
        port::useSettingsFile(ini.c_str());
        port::loadSettingsFile();
        port::fileSettings().fullscreen = !port::fileSettings().fullscreen;
        port::saveSettingsFile();
        return 0;
    });
    EXPECT_TRUE(end.ended) << "loading or saving the settings waited on the FIFO";
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(typeOf(ini), mode_t(S_IFIFO)) << "the FIFO was replaced";
    std::filesystem::remove_all(home);
}

// Without XDG_PICTURES_DIR the Pictures folder comes from user-dirs.dirs; one that is not a
// regular file is passed over (here for nothing: the child has no data folder either).
TEST(BlockingOpens, UserDirsThatIsNotARegularFileIsPassedOver) {
    for (Put kind : {Put::Fifo, Put::Folder, Put::Device}) {
        std::string home = sdltest::freshFolder("user-dirs");
        put(kind, home + "/user-dirs.dirs");
        sdltest::ChildEnd end = sdltest::runInChild([&] {
            ::unsetenv("XDG_PICTURES_DIR");
            ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
            ::setenv("HOME", home.c_str(), 1);
            char folder[4096];
            port::screenshotFolder(folder, sizeof folder, host::dataFolder());
            return folder[0] == 0 ? 0 : 1;
        });
        EXPECT_TRUE(end.ended) << int(kind) << ": reading user-dirs.dirs waited";
        EXPECT_EQ(end.status, 0) << int(kind) << ": the screenshots went elsewhere";
        std::filesystem::remove_all(home);
    }
}

} // namespace
