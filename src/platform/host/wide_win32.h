// wide_win32.h — the game's paths are UTF-8 on every system; Windows takes them through its
// wide-character API. These convert between the two for the host services on Windows.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// The UTF-16 form of a UTF-8 path, with '/' left as it is (Windows takes both separators).
// Empty for text that is not UTF-8.
inline std::wstring widePath(const char* path) {
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (n <= 1)
        return std::wstring();
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], n);
    wide.resize(size_t(n - 1));
    return wide;
}

// The UTF-8 form of a wide string, every '\' made '/' (the game joins names with '/').
inline std::string utf8Path(const wchar_t* wide) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    std::string text(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], n, nullptr, nullptr);
    text.resize(size_t(n - 1));
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

// errno for the last Win32 error of a failed open.
inline int errnoOfOpen(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

// A rename over a file that a program holds open moves that file aside first, under its own
// name with ".PROCESS-COUNT" and this after it (posix_names_win32.cpp), until the new file takes
// the name: for that moment no file is under the name.
const wchar_t* const ReplacedSuffix = L".replaced";

// Whether the file at path is being replaced so, by the file aside next to it.
inline bool beingReplaced(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path + L".*" + ReplacedSuffix).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

} // namespace host
