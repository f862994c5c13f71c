// host_folders.h — where the game keeps things on the player's machine, by the XDG rules: the
// data folder, the settings, the session journals, and the player's own folders named in
// user-dirs.dirs (the Pictures folder, for screenshots).
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

// "$VARIABLE/shiftfight", else "$HOME/<underHome>/shiftfight"; empty when neither is an absolute
// path (nowhere safe to write).
std::string xdgFolder(const char* variable, const char* underHome);
// The folder user-dirs.dirs ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs)
// names for key (XDG_PICTURES_DIR="$HOME/Pictures", $HOME put in); empty when it names none or
// no absolute path. The file is read only when it is a regular file of a sane size: anything else
// under its name is passed over with a line on standard error, never waited on.
std::string userDirsFolder(const char* key);
// Whether the path names the same file from any folder ("/..." on POSIX; "C:\...", "C:/...",
// "\\server\..." or "/..." on Windows).
bool absolutePath(const std::string& path);
// Makes the folder and every folder above it that is missing. True when it is a folder now.
bool makeFolders(const std::string& path, mode_t mode = 0755);

} // namespace host
