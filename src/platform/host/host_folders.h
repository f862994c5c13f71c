// host_folders.h — where the game keeps things on the player's machine, by the XDG rules: the
// data folder, the settings, the session journals.
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

// "$VARIABLE/shiftfight", else "$HOME/<underHome>/shiftfight"; empty when neither is an absolute
// path (nowhere safe to write).
std::string xdgFolder(const char* variable, const char* underHome);
// Makes the folder and every folder above it that is missing. True when it is a folder now.
bool makeFolders(const std::string& path, mode_t mode = 0755);

} // namespace host
