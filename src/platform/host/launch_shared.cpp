// launch_shared.cpp — the part of the window program's start that calls no system
// (launch_shared.h): what the options ask, where the game plays, when the installed scene files
// are copied, and what is said when one is missing.
#include "platform/host/launch_shared.h"

#include <cstdio>
#include <cstring>

#include "common/scene_contract.h"
#include "platform/host/host_file.h"

#ifndef SHIFTFIGHT_VERSION
#define SHIFTFIGHT_VERSION "unknown"
#endif

namespace {

using contract::SceneFiles;
// Beside the player's copies: what the installed files looked like when they were copied.
const char* const StampName = ".installed-from";
constexpr size_t StampBytes = 4096;

bool hasSceneFiles(const host::LaunchSystem& sys, const std::string& folder) {
    for (const char* name : SceneFiles) {
        if (!sys.isFile(folder + "/" + name))
            return false;
    }
    return true;
}

// The stamp in the data folder, or "" when there is none that can be read.
std::string readStamp(const std::string& path) {
    std::string text;
    if (host::readRegularFile(path.c_str(), StampBytes, text) != host::ReadResult::Ok)
        text.clear();
    return text;
}

// For an installed game started outside a folder of scene files: the data folder, filled from
// the installed files when they are new or changed. Empty when the game should stay where it is.
std::string installedFolder(const host::LaunchSystem& sys) {
    std::string bin = sys.programFolder();
    if (bin.empty())
        return "";
    const std::string& data = sys.dataFolder;
    std::string share = bin + "/" + sys.dataFromBin;
    if (!hasSceneFiles(sys, share) || data.empty())
        return "";
    if (sys.sameFolder(share, data)) {
        // Installed straight into the player's folder: its fin.slf holds the player's records,
        // and nothing is to be copied.
        return data;
    }
    // Taken before the copy: should the installed files change during it, the next start copies
    // them again.
    std::string stamp = sys.stampOf(share);
    std::string stampPath = data + "/" + StampName;
    if (hasSceneFiles(sys, data) && !stamp.empty() && readStamp(stampPath) == stamp)
        return data;
    if (!sys.runInstall(bin + "/" + sys.slftool, share, data)) {
        std::fprintf(stderr, "shiftfight: could not put the scene files from %s into %s\n",
                     share.c_str(), data.c_str());
        return hasSceneFiles(sys, data) ? data : "";
    }
    if (!stamp.empty() && !host::replaceFile(stampPath, stamp.data(), stamp.size()))
        std::fprintf(stderr, "shiftfight: cannot write %s\n", stampPath.c_str());
    return data;
}

// The game will say "read error" on standard output and end with status 10; say here which file
// and where, and how to get them.
void reportMissing(const host::LaunchSystem& sys, const std::string& folder) {
    for (const char* name : SceneFiles) {
        if (sys.isFile(folder + "/" + name))
            continue;
        std::fprintf(stderr,
                     "shiftfight: %s is not in %s, the folder the game reads its six scene "
                     "files from.\n%s",
                     name, folder.c_str(), sys.missingHow);
        return;
    }
}

} // namespace

namespace host {

int launchWith(const LaunchSystem& sys, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(sys.helpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("shiftfight %s\n", SHIFTFIGHT_VERSION);
            return 0;
        }
        std::fprintf(stderr, "shiftfight: unknown argument %s (try --help)\n", argv[i]);
        return 2;
    }
    std::string folder = sys.currentFolder();
    if (!hasSceneFiles(sys, folder)) {
        std::string installed = installedFolder(sys);
        if (!installed.empty() && sys.enterFolder(installed))
            folder = installed;
    }
    reportMissing(sys, folder);
    return -1;
}

} // namespace host
