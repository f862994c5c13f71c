// launch.cpp — the window program before the game: --help, --version, and the folder the
// game runs in.
//
// The game reads its six scene files from the folder it runs in. Run from a folder that holds
// them (a build's data/, or the folder scripts/play.sh uses), it plays there. An installed game
// (the scene files in ../share/shiftfight/scenes beside bin/shiftfight, a folder of their own, so
// that an install never writes the player's fin.slf even when its prefix is ~/.local) started
// from anywhere else plays in the player's data folder instead: on the first start, and whenever
// the installed files change, `slftool install` (installed beside the game) copies them there; it
// keeps the high scores saved in the old fin.slf. Its messages go to standard error, so standard
// output keeps only what the game itself writes.
#include "platform/host/launch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/scene_contract.h"
#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"

#ifndef SHIFTFIGHT_VERSION
#define SHIFTFIGHT_VERSION "unknown"
#endif
#ifndef SHIFTFIGHT_DATA_FROM_BIN
#define SHIFTFIGHT_DATA_FROM_BIN "../share/shiftfight/scenes"
#endif

namespace {

using contract::SceneFiles;
// Beside the player's copies: what the installed files looked like when they were copied.
const char* const StampName = ".installed-from";
constexpr size_t StampBytes = 4096;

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
    "The game reads its six scene files from the folder it runs in; an installed game\n"
    "started anywhere else plays in $XDG_DATA_HOME/shiftfight (~/.local/share/shiftfight),\n"
    "where it puts the installed scene files first, keeping saved high scores.\n"
    "Settings: $XDG_CONFIG_HOME/shiftfight/shiftfight.ini (~/.config/shiftfight/).\n"
    "Every session is recorded in $XDG_STATE_HOME/shiftfight/sessions/\n"
    "(~/.local/state/shiftfight/sessions/, the newest 20 kept); a journal replays its\n"
    "session exactly: shiftfight --replay JOURNAL, or shiftfight-headless --keys JOURNAL.\n"
    "\n"
    "Keys: Space guard, Left/Right Shift strike, Alt sound effects, Esc give up;\n"
    "menu: Up, Down, Enter, Esc. Window: F10 picture, F11 fullscreen, F12 screenshot,\n"
    "Pause pause, F9 training display. A game controller plays too (see the manual page).\n";

std::string dataFolderPath;

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool hasSceneFiles(const std::string& folder) {
    for (const char* name : SceneFiles) {
        if (!isFile(folder + "/" + name))
            return false;
    }
    return true;
}

std::string programFolder() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    self[n] = 0;
    char* slash = std::strrchr(self, '/');
    if (!slash)
        return "";
    *slash = 0;
    return self;
}

std::string findDataFolder() {
    return host::xdgFolder("XDG_DATA_HOME", ".local/share");
}

// What the installed files are: the folder, then for each file its device, number, size and
// time of change. A new install replaces or rewrites them, which changes these; the copies in
// the data folder have their own, so copying them never changes the stamp.
std::string stampOf(const std::string& share) {
    std::string stamp = share + "\n";
    for (const char* name : SceneFiles) {
        struct stat st;
        if (stat((share + "/" + name).c_str(), &st) != 0)
            return "";
        char line[200];
        std::snprintf(line, sizeof line, "%s %llu %llu %lld %lld.%09ld\n", name,
                      (unsigned long long)st.st_dev, (unsigned long long)st.st_ino,
                      (long long)st.st_size, (long long)st.st_mtim.tv_sec,
                      (long)st.st_mtim.tv_nsec);
        stamp += line;
    }
    return stamp;
}

// The stamp in the data folder, or "" when there is none that can be read.
std::string readStamp(const std::string& path) {
    std::string text;
    if (host::readRegularFile(path.c_str(), StampBytes, text) != host::ReadResult::Ok)
        text.clear();
    return text;
}

// Runs `slftool install SHARE DEST` (the slftool beside this program), its output on standard
// error. Returns true when it installed.
bool runInstall(const std::string& slftool, const std::string& share, const std::string& dest) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const char* args[] = {slftool.c_str(), "install", share.c_str(), dest.c_str(), nullptr};
        execv(slftool.c_str(), const_cast<char* const*>(args));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether a and b are one folder (the same device and inode, whatever the names).
bool sameFolder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// For an installed game started outside a folder of scene files: the data folder, filled from
// the installed files when they are new or changed. Empty when the game should stay where it is.
std::string installedFolder() {
    std::string bin = programFolder();
    if (bin.empty())
        return "";
    std::string share = bin + "/" + SHIFTFIGHT_DATA_FROM_BIN;
    if (!hasSceneFiles(share) || dataFolderPath.empty())
        return "";
    if (sameFolder(share, dataFolderPath)) {
        // Installed straight into the player's folder: its fin.slf holds the player's records,
        // and nothing is to be copied.
        return dataFolderPath;
    }
    // Taken before the copy: should the installed files change during it, the next start copies
    // them again.
    std::string stamp = stampOf(share);
    std::string stampPath = dataFolderPath + "/" + StampName;
    if (hasSceneFiles(dataFolderPath) && !stamp.empty() && readStamp(stampPath) == stamp)
        return dataFolderPath;
    if (!runInstall(bin + "/slftool", share, dataFolderPath)) {
        std::fprintf(stderr, "shiftfight: could not put the scene files from %s into %s\n",
                     share.c_str(), dataFolderPath.c_str());
        return hasSceneFiles(dataFolderPath) ? dataFolderPath : "";
    }
    if (!stamp.empty() && !host::replaceFile(stampPath, stamp.data(), stamp.size()))
        std::fprintf(stderr, "shiftfight: cannot write %s\n", stampPath.c_str());
    return dataFolderPath;
}

// The game will say "read error" on standard output and end with status 10; say here which file
// and where, and how to get them.
void reportMissing(const std::string& folder) {
    for (const char* name : SceneFiles) {
        if (isFile(folder + "/" + name))
            continue;
        std::fprintf(stderr,
                     "shiftfight: %s is not in %s, the folder the game reads its six scene "
                     "files from.\n"
                     "  Run the game from a folder that holds them (a build's data/ folder, or "
                     "scripts/play.sh BUILD_DIR),\n"
                     "  or install it (cmake --install BUILD_DIR) and start it from anywhere.\n",
                     name, folder.c_str());
        return;
    }
}

} // namespace

namespace host {

const char* dataFolder() {
    return dataFolderPath.c_str();
}

int launch(int argc, char** argv) {
    dataFolderPath = findDataFolder();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("shiftfight %s\n", SHIFTFIGHT_VERSION);
            return 0;
        }
        std::fprintf(stderr, "shiftfight: unknown argument %s (try --help)\n", argv[i]);
        return 2;
    }
    char here[4096];
    std::string folder = getcwd(here, sizeof here) ? here : ".";
    if (!hasSceneFiles(folder)) {
        std::string installed = installedFolder();
        if (!installed.empty() && chdir(installed.c_str()) == 0)
            folder = installed;
    }
    reportMissing(folder);
    return -1;
}

} // namespace host
