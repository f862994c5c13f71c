// launch_win32.cpp — the window program before the game on Windows: --help, --version, and the
// folder the game runs in.
//
// As on other systems, the game reads its six scene files from the folder it runs in. Run from a
// folder that holds them it plays there; the game unpacked from its zip (the scene files in
// scenes\ beside shiftfight.exe) started from anywhere else plays in %APPDATA%\shiftfight, where
// slftool.exe install (beside the game) copies them on the first start and whenever the files
// beside the game change, keeping the high scores saved in the old fin.slf. Its messages go to
// standard error. The choices are launch_shared.cpp's, on both systems; here are Windows' calls
// and words for them.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/scene_contract.h"
#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"
#include "platform/host/launch.h"
#include "platform/host/launch_shared.h"
#include "platform/host/wide_win32.h"

#ifndef SHIFTFIGHT_WINDOWS_DATA_FROM_BIN
#define SHIFTFIGHT_WINDOWS_DATA_FROM_BIN "scenes"
#endif

namespace {

const char* const HelpText =
    "shiftfight: a one-on-one fight steered with three keys held down.\n"
    "usage: shiftfight [--replay JOURNAL] [--trace FILE] [--no-journal] [--help] [--version]\n"
    "\n"
    "  --replay JOURNAL  play a recorded session back at its own pace (Esc or closing\n"
    "                    the window stops it)\n"
    "  --trace FILE      JSON lines: every fight frame and flow event, as\n"
    "                    shiftfight-headless --trace writes them\n"
    "  --no-journal      do not record this session\n"
    "\n"
    "The game reads its six scene files from the folder it runs in; started anywhere\n"
    "else it plays in %APPDATA%\\shiftfight, where it puts the scene files from the\n"
    "scenes folder beside it first, keeping saved high scores.\n"
    "Settings: %APPDATA%\\shiftfight\\shiftfight.ini.\n"
    "Every session is recorded in %APPDATA%\\shiftfight\\sessions\\ (the newest 20 kept);\n"
    "a journal replays its session exactly: shiftfight --replay JOURNAL, or\n"
    "shiftfight-headless --keys JOURNAL. Screenshots go to your Pictures folder.\n"
    "\n"
    "Keys: Space guard, Left/Right Shift strike, Alt sound effects, Esc give up;\n"
    "menu: Up, Down, Enter, Esc. Window: F1 options (volume, picture, keys for one\n"
    "hand, every key and pad button), F8 VGA monitor look, F9 training display,\n"
    "F10 picture, F11 fullscreen, F12 screenshot, Pause pause.\n"
    "A game controller plays too.\n";

const char* const MissingHow =
    "  Run the game from a folder that holds them, or keep the scenes folder beside "
    "shiftfight.exe and start it from anywhere.\n";

std::string dataFolderPath;

bool attributesOf(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    std::wstring wide = host::widePath(path.c_str());
    return !wide.empty() && GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data);
}

bool isFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return attributesOf(path, data) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::string programFolder() {
    wchar_t self[4096];
    DWORD n = GetModuleFileNameW(nullptr, self, 4096);
    if (n == 0 || n >= 4096)
        return "";
    std::string path = host::utf8Path(self);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The volume and index of a file or folder (a folder opens only with backup semantics).
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    std::wstring wide = host::widePath(path.c_str());
    HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return ok;
}

// What the files beside the game are: the folder, then for each file its volume, index, size and
// time of writing. Unpacking a new zip over them changes these.
std::string stampOf(const std::string& share) {
    std::string stamp = share + "\n";
    for (const char* name : contract::SceneFiles) {
        BY_HANDLE_FILE_INFORMATION info;
        if (!identityOf(share + "/" + name, info))
            return "";
        char line[200];
        std::snprintf(line, sizeof line, "%s %lu %lu.%lu %lu.%lu %lu.%lu\n", name,
                      info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                      info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime.dwHighDateTime,
                      info.ftLastWriteTime.dwLowDateTime);
        stamp += line;
    }
    return stamp;
}

// One argument of a command line as CreateProcess's parser reads it back.
std::wstring quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
        } else {
            out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
            slashes = 0;
        }
        out += c;
    }
    out.append(slashes, L'\\'); // before the closing quote, doubled
    return out + L"\"";
}

// Runs `slftool install SHARE DEST` (the slftool beside this program), its output on standard
// error. Returns true when it installed.
bool runInstall(const std::string& slftool, const std::string& share, const std::string& dest) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::wstring program = host::widePath(slftool.c_str());
    std::wstring line = quoted(program) + L" install " + quoted(host::widePath(share.c_str())) +
                        L" " + quoted(host::widePath(dest.c_str()));
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &child))
        return false;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code == 0;
}

bool sameFolder(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return identityOf(a, ia) && identityOf(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// Whether the standard handle leads somewhere (a console, a file, a pipe).
bool leadsSomewhere(DWORD which) {
    HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// shiftfight.exe is a windowed program, so Windows gives it no console: started from a command
// prompt, its answers (--help, --version) and messages go to that prompt's console; started from
// Explorer, or with its output sent to a file or a pipe, nothing changes.
void useParentConsole() {
    bool out = leadsSomewhere(STD_OUTPUT_HANDLE), err = leadsSomewhere(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!err && std::freopen("CONOUT$", "w", stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}

std::string currentFolder() {
    wchar_t here[4096];
    DWORD n = GetCurrentDirectoryW(4096, here);
    return n > 0 && n < 4096 ? host::utf8Path(here) : ".";
}

// The data folder may not be there yet on the first start.
bool enterFolder(const std::string& folder) {
    return host::makeFolders(folder) &&
           SetCurrentDirectoryW(host::widePath(folder.c_str()).c_str());
}

} // namespace

namespace host {

const char* dataFolder() {
    return dataFolderPath.c_str();
}

int launch(int argc, char** argv) {
    useParentConsole();
    dataFolderPath = xdgFolder("XDG_DATA_HOME", ".local/share");
    LaunchSystem system{HelpText,       SHIFTFIGHT_WINDOWS_DATA_FROM_BIN,
                        "slftool.exe",  MissingHow,
                        dataFolderPath, isFile,
                        programFolder,  currentFolder,
                        stampOf,        sameFolder,
                        runInstall,     enterFolder};
    return launchWith(system, argc, argv);
}

} // namespace host
