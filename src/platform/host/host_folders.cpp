// host_folders.cpp — the XDG folders and making them.
#include "platform/host/host_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace host {

std::string xdgFolder(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/shiftfight";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + underHome + "/shiftfight";
    return "";
}

bool makeFolders(const std::string& path, mode_t mode) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        if (::mkdir(path.substr(0, i).c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace host
