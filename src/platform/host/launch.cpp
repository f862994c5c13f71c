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
// output keeps only what the game itself writes. The choices are launch_shared.cpp's, on both
// systems; here are POSIX's calls and words for them.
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
#include "platform/host/launch_shared.h"

#ifndef SHIFTFIGHT_DATA_FROM_BIN
#define SHIFTFIGHT_DATA_FROM_BIN "../share/shiftfight/scenes"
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
    "The game reads its six scene files from the folder it runs in; an installed game\n"
    "started anywhere else plays in $XDG_DATA_HOME/shiftfight (~/.local/share/shiftfight),\n"
    "where it puts the installed scene files first, keeping saved high scores.\n"
    "Settings: $XDG_CONFIG_HOME/shiftfight/shiftfight.ini (~/.config/shiftfight/).\n"
    "Every session is recorded in $XDG_STATE_HOME/shiftfight/sessions/\n"
    "(~/.local/state/shiftfight/sessions/, the newest 20 kept); a journal replays its\n"
    "session exactly: shiftfight --replay JOURNAL, or shiftfight-headless --keys JOURNAL.\n"
    "\n"
    "Keys: Space guard, Left/Right Shift strike, Alt sound effects, Esc give up;\n"
    "menu: Up, Down, Enter, Esc. Window: F1 options (volume, picture, keys for one\n"
    "hand, every key and pad button), F8 VGA monitor look, F9 training display,\n"
    "F10 picture, F11 fullscreen, F12 screenshot, Pause pause.\n"
    "A game controller plays too (see the manual page).\n";

const char* const MissingHow =
    "  Run the game from a folder that holds them (a build's data/ folder, or "
    "scripts/play.sh BUILD_DIR),\n"
    "  or install it (cmake --install BUILD_DIR) and start it from anywhere.\n";

std::string dataFolderPath;

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

std::string currentFolder() {
    char here[4096];
    return getcwd(here, sizeof here) ? here : ".";
}

// What the installed files are: the folder, then for each file its device, number, size and
// time of change. A new install replaces or rewrites them, which changes these; the copies in
// the data folder have their own, so copying them never changes the stamp.
std::string stampOf(const std::string& share) {
    std::string stamp = share + "\n";
    for (const char* name : contract::SceneFiles) {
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

bool enterFolder(const std::string& folder) {
    return chdir(folder.c_str()) == 0;
}

} // namespace

namespace host {

const char* dataFolder() {
    return dataFolderPath.c_str();
}

int launch(int argc, char** argv) {
    dataFolderPath = xdgFolder("XDG_DATA_HOME", ".local/share");
    LaunchSystem system{HelpText,       SHIFTFIGHT_DATA_FROM_BIN,
                        "slftool",      MissingHow,
                        dataFolderPath, isFile,
                        programFolder,  currentFolder,
                        stampOf,        sameFolder,
                        runInstall,     enterFolder};
    return launchWith(system, argc, argv);
}

} // namespace host
