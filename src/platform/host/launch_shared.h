// launch_shared.h — what the window program's start does on every system (launch.cpp on POSIX,
// launch_win32.cpp on Windows): the options, the choice of the folder the game runs in, the
// copy of the installed scene files into the player's data folder and its stamp, and the message
// naming a missing file. Each system gives its own calls and words in a LaunchSystem. For those
// two files only.
#pragma once

#include <string>

namespace host {

struct LaunchSystem {
    const char* helpText;    // --help
    const char* dataFromBin; // the installed scene files' folder, from the program's folder
    const char* slftool;     // the name of slftool beside the program
    const char* missingHow;  // after "NAME is not in FOLDER...": how to get the files
    std::string dataFolder;  // the player's data folder ("" when there is none)
    bool (*isFile)(const std::string& path); // a regular file (a folder or device is not)
    std::string (*programFolder)();          // "" when it cannot be told
    std::string (*currentFolder)();
    // What the installed files are now (their identities, sizes and times), "" when one is
    // missing: a new install changes it; copying them does not.
    std::string (*stampOf)(const std::string& share);
    bool (*sameFolder)(const std::string& a, const std::string& b);
    // `slftool install SHARE DEST`, its output on standard error; true when it installed.
    bool (*runInstall)(const std::string& slftool, const std::string& share,
                       const std::string& dest);
    bool (*enterFolder)(const std::string& folder); // made first, where the system needs it
};

// host::launch (launch.h) on the given system.
int launchWith(const LaunchSystem& system, int argc, char** argv);

} // namespace host
