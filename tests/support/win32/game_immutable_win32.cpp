// game_immutable_win32.cpp — a file made unwritable on Windows: the read-only attribute, which
// refuses every open for writing (false when it does not).
#include <windows.h>

#include "support/game_immutable.h"

bool setImmutable(const std::string& path, bool on) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    attributes = on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    if (!SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
        return false;
    if (!on)
        return true;
    // Under Wine run by root the attribute is a permission bit root writes past: only a file that
    // really refuses a write counts.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(h);
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return false;
}
