// game_immutable_win32.cpp — a file made unwritable on Windows: the read-only attribute, which
// refuses every open for writing.
#include <windows.h>

#include "support/game_immutable.h"

bool setImmutable(const std::string& path, bool on) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    attributes = on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
}
