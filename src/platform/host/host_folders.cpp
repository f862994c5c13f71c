// host_folders.cpp — the XDG folders and making them.
#include "platform/host/host_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/host/host_file.h"

namespace {

// Far more than the dozen lines the file holds.
constexpr size_t MaxUserDirsBytes = 65536;

} // namespace

namespace host {

std::string xdgFolder(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    // An unset, empty or relative value is ignored and the choice falls to HOME.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/shiftfight";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + underHome + "/shiftfight";
    return "";
}

std::string userDirsFolder(const char* key) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // HOME is needed even when XDG_CONFIG_HOME gives the file, because a value in it may start
    // with $HOME.
    if (!home || home[0] != '/')
        return "";
    std::string path = xdg && xdg[0] == '/' ? std::string(xdg) + "/user-dirs.dirs"
                                            : std::string(home) + "/.config/user-dirs.dirs";
    std::string text;
    ReadResult result = readRegularFile(path.c_str(), MaxUserDirsBytes, text);
    if (result != ReadResult::Ok) {
        // Having no such file is ordinary, so only the other failures are reported.
        if (result != ReadResult::Missing) {
            std::fprintf(stderr, "shiftfight: %s: %s; passed over\n", path.c_str(),
                         readResultText(result));
        }
        return "";
    }
    // The equals sign and opening quote are part of the match, so a longer key that begins with
    // this one is not taken for it.
    std::string start = std::string(key) + "=\"";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // For a last line without a newline this goes past the end of text, which ends the loop.
        at = end + 1;
        if (line.compare(0, start.size(), start) != 0)
            continue;
        size_t quote = line.find('"', start.size());
        if (quote == std::string::npos)
            return "";
        std::string value = line.substr(start.size(), quote - start.size());
        // With HOME as /home/player, "$HOME/Pictures" becomes "/home/player/Pictures".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // A zero byte would cut the path short once it is passed as a C string. A value refused
        // here does not end the search; a later line for the same key may still serve.
        if (!value.empty() && value[0] == '/' && value.find('\0') == std::string::npos)
            return value;
    }
    return "";
}

bool absolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool makeFolders(const std::string& path, mode_t mode) {
    // Starting at 1 steps over a leading slash, and going up to size() makes the last folder too:
    // "/a/b" makes "/a" at 2 and "/a/b" at 4.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        // EEXIST also comes back for a plain file of that name, so the stat below decides the
        // result. An empty path makes nothing and fails there.
        if (::mkdir(path.substr(0, i).c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace host
