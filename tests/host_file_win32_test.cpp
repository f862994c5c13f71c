// host_file_win32_test.cpp — the host services as only Windows has them (built into the Windows
// test program alone): the player's folders under %APPDATA%, UTF-8 names reaching the
// wide-character API, devices and pipes under a file's name refused at once, and the times of
// files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"
#include "platform/host/wide_win32.h"
#include "platform/platform.h"
#include "support/e2e_run.h"
#include "support/game_scenes.h"

namespace {

// Sets %APPDATA% for the test and puts it back after.
struct AppData {
    std::wstring kept;
    bool had;
    explicit AppData(const wchar_t* value) {
        const wchar_t* now = _wgetenv(L"APPDATA");
        had = now != nullptr;
        kept = had ? now : L"";
        _wputenv_s(L"APPDATA", value);
    }
    ~AppData() { _wputenv_s(L"APPDATA", had ? kept.c_str() : L""); }
};

} // namespace

TEST(HostWin32, EverythingTheGameKeepsIsUnderAppData) {
    struct Case {
        const wchar_t* appData;
        const char* folder; // for the data, the settings and the journals alike
    };
    const Case cases[] = {
        {L"C:\\Users\\P\\AppData\\Roaming", "C:/Users/P/AppData/Roaming/shiftfight"},
        {L"\\\\server\\home\\P", "//server/home/P/shiftfight"},
        {L"relative\\folder", ""},
        {L"", ""},
    };
    for (const Case& c : cases) {
        AppData set(c.appData);
        EXPECT_EQ(host::xdgFolder("XDG_DATA_HOME", ".local/share"), c.folder);
        EXPECT_EQ(host::xdgFolder("XDG_CONFIG_HOME", ".config"), c.folder);
        EXPECT_EQ(host::xdgFolder("XDG_STATE_HOME", ".local/state"), c.folder);
    }
    EXPECT_EQ(host::userDirsFolder("XDG_MUSIC_DIR"), "");
}

TEST(HostWin32, UtfEightNamesAreTheFilesWideNames) {
    TempDir dir;
    // "résultats ★" and "été": a name no code page holds whole.
    std::string folder = dir.path + "/r\xC3\xA9sultats \xE2\x98\x85/\xC3\xA9t\xC3\xA9";
    ASSERT_TRUE(host::makeFolders(folder));
    std::string file = folder + "/shiftfight.ini";
    ASSERT_TRUE(host::replaceFile(file, "keys\n", 5));
    std::wstring wide = L"/r\u00E9sultats \u2605/\u00E9t\u00E9/shiftfight.ini";
    EXPECT_NE(GetFileAttributesW((host::widePath(dir.path.c_str()) + wide).c_str()),
              INVALID_FILE_ATTRIBUTES);
    std::string text;
    EXPECT_EQ(host::readRegularFile(file.c_str(), 100, text), host::ReadResult::Ok);
    EXPECT_EQ(text, "keys\n");
    platform::LockedFile locked = platform::openLockedFile(file.c_str());
    EXPECT_EQ(locked.result, platform::LockResult::Ok);
    platform::closeFile(locked.handle);
    // Bytes that are not UTF-8 name no file.
    EXPECT_EQ(host::readRegularFile((dir.path + "/\xFF\xFE").c_str(), 100, text),
              host::ReadResult::Missing);
}

TEST(HostWin32, DevicesAndPipesAreRefusedWithoutWaiting) {
    // A pipe with nobody writing into it: a read from it would wait for ever.
    std::string pipe = "//./pipe/shiftfight-test-" + std::to_string(GetCurrentProcessId());
    HANDLE server = CreateNamedPipeW(host::widePath(pipe.c_str()).c_str(), PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_BYTE, 4, 512, 512, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    TempDir dir;
    for (const std::string& path : {std::string("NUL"), pipe, dir.path}) {
        std::string text;
        EXPECT_EQ(host::readRegularFile(path.c_str(), 100, text), host::ReadResult::NotRegular)
            << path;
        EXPECT_EQ(host::openRegular(path.c_str(), O_RDONLY), -1) << path;
        EXPECT_EQ(platform::openLockedFile(path.c_str()).result, platform::LockResult::NotAFile)
            << path;
    }
    CloseHandle(server);
}

TEST(HostWin32, AFilesTimeIsCountedFrom1970) {
    TempDir dir;
    std::string file = dir.file("a.keys");
    writeFile(file, {'#'});
    struct timespec when = {};
    ASSERT_TRUE(host::modifiedTime(file.c_str(), when));
    EXPECT_LE(std::labs(long(when.tv_sec - std::time(nullptr))), 60L);
    EXPECT_FALSE(host::modifiedTime(dir.path.c_str(), when)); // a folder
    EXPECT_FALSE(host::modifiedTime(dir.file("missing").c_str(), when));
}

TEST(HostWin32, WindowsPathsAreAbsoluteAndTheRunnerWritesThere) {
    struct Case {
        const char* path;
        bool absolute;
    };
    const Case cases[] = {{"C:\\games\\out.wav", true},
                          {"c:/games/out.wav", true},
                          {"\\\\server\\share\\out.wav", true},
                          {"/tmp/out.wav", true},
                          {"C:out.wav", false},
                          {"out\\x.wav", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(host::absolutePath(c.path), c.absolute) << c.path;
    // The runner moves into its data folder first: an output named by its drive is still put
    // where it was named.
    TempDir out;
    wchar_t full[MAX_PATH];
    ASSERT_GT(GetFullPathNameW(host::widePath(out.file("sound.wav").c_str()).c_str(), MAX_PATH,
                               full, nullptr),
              0u);
    std::string wav = host::utf8Path(full);
    std::replace(wav.begin(), wav.end(), '/', '\\');
    ASSERT_TRUE(host::absolutePath(wav)) << wav;
    ProgramRun run = runProgram(SHIFTFIGHT_BUILD_DIR "/data", "0 type esc\n", {"--wav", wav});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_GT(readFile(out.file("sound.wav")).size(), 44u) << wav;
}

TEST(HostWin32, TheRunnersOutputsTakeUtfEightNames) {
    TempDir dir;
    std::string folder = dir.file("\xC3\xA9t\xC3\xA9 \xE2\x98\x85"); // "été ★"
    ASSERT_TRUE(host::makeFolders(folder));
    ProgramRun run =
        runProgram(SHIFTFIGHT_BUILD_DIR "/data", "0 type esc\n",
                   {"--wav", folder + "/sound.wav", "--snap", "100:" + folder + "/title.png"});
    EXPECT_EQ(run.status, 0) << run.out;
    for (const wchar_t* name : {L"/sound.wav", L"/title.png"}) {
        std::wstring wide = host::widePath(dir.path.c_str()) + L"/\u00E9t\u00E9 \u2605" + name;
        EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// An install that renames a new fin.slf over one a game holds open moves the old one aside
// first: a save in that moment waits for the new file instead of finding none. Without the file
// aside, a missing fin.slf is missing at once; with one left behind and no new file, after a
// bounded wait.
TEST(HostWin32, ASaveWhileAnInstallReplacesTheFileFindsTheNewOne) {
    struct Case {
        const char* what;
        bool aside;   // the old file moved aside, as in the middle of the rename
        bool arrives; // the new file takes the name 30 ms later
        platform::LockResult result;
    };
    const Case cases[] = {
        {"in the middle of an install", true, true, platform::LockResult::Ok},
        {"no install going on", false, false, platform::LockResult::Missing},
        {"an install that never finished", true, false, platform::LockResult::Missing},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string fin = dir.file("fin.slf"), fresh = dir.file("fin.slf.new");
        std::string aside = fin + ".4242-1.replaced";
        writeFile(fresh, std::vector<uint8_t>(51, 7));
        if (c.aside)
            writeFile(aside, std::vector<uint8_t>(40, 1));
        std::thread install([&] {
            if (!c.arrives)
                return;
            Sleep(30);
            MoveFileExW(host::widePath(fresh.c_str()).c_str(), host::widePath(fin.c_str()).c_str(),
                        0);
            DeleteFileW(host::widePath(aside.c_str()).c_str());
        });
        platform::LockedFile locked = platform::openLockedFile(fin.c_str());
        install.join();
        EXPECT_EQ(locked.result, c.result) << c.what;
        if (locked.result == platform::LockResult::Ok) {
            EXPECT_EQ(locked.identity.length, 51u) << c.what;
        }
        platform::closeFile(locked.handle);
    }
}
