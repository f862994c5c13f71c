// game_immutable.h — makes a file truly unwritable, even for root: the file system's immutable
// flag. Tests run as root, where permission bits stop no write.
#pragma once

#include <string>

// Sets or clears the immutable flag; false when the file system or the process cannot.
bool setImmutable(const std::string& path, bool on);
