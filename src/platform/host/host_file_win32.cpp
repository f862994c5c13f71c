// host_file_win32.cpp — regular-file opens, bounded reads and whole replacements, on Windows.
// Paths are UTF-8, taken through the wide-character API. An open never waits: a pipe, a console
// or any other device under a file's name is refused (GetFileType), as is a folder. The
// replacement is written beside the file, flushed, and moved over it with MoveFileExW.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/host/host_file.h"
#include "platform/host/host_file_shared.h"
#include "platform/host/wide_win32.h"

namespace {

const char* const Separators = "/\\"; // either, in a Windows path

const DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle on the existing regular file at path, or INVALID_HANDLE_VALUE with errno set
// (EINVAL for a folder or a device).
HANDLE openExisting(const char* path, DWORD access) {
    std::wstring wide = host::widePath(path);
    if (wide.empty()) {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = CreateFileW(wide.c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A pipe whose every instance is taken is still no regular file.
        errno = error == ERROR_PIPE_BUSY ? EINVAL : host::errnoOfOpen(error);
        return h;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

bool writeAll(HANDLE h, const uint8_t* from, size_t n) {
    while (n > 0) {
        DWORD piece = n > 1u << 30 ? 1u << 30 : DWORD(n);
        DWORD put = 0;
        if (!WriteFile(h, from, piece, &put, nullptr) || put == 0)
            return false;
        from += put;
        n -= put;
    }
    return true;
}

long readPiece(void* file, char* to, size_t size) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(file), to, DWORD(size), &got, nullptr))
        return -1;
    return long(got);
}

} // namespace

namespace host {

int openRegular(const char* path, int flags) {
    bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
    HANDLE h = openExisting(path, writing ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    int fd = _open_osfhandle(intptr_t(h), _O_BINARY | (writing ? _O_RDWR : _O_RDONLY));
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

ReadResult readRegularFile(const char* path, size_t maxBytes, std::string& text) {
    text.clear();
    HANDLE h = openExisting(path, GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        return errno == EINVAL ? ReadResult::NotRegular : ReadResult::Failed;
    }
    LARGE_INTEGER size;
    ReadResult result = GetFileSizeEx(h, &size)
                            ? readWithin(h, readPiece, uint64_t(size.QuadPart), maxBytes, text)
                            : ReadResult::Failed;
    CloseHandle(h);
    return result;
}

std::string temporaryPrefix(const std::string& path) {
    return temporaryPrefixOf(path, Separators);
}

bool replaceFile(const std::string& path, const void* data, size_t n, int /*mode*/) {
    // The process, the tick and a counter make the name unique, so two games writing the same
    // file at once never write into each other's temporary; CREATE_NEW never takes one there.
    static unsigned counter = 0;
    std::wstring target = widePath(path.c_str());
    if (target.empty())
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char unique[64];
        std::snprintf(unique, sizeof unique, "%lu-%llu-%u.new", GetCurrentProcessId(),
                      (unsigned long long)GetTickCount64(), ++counter);
        std::wstring temporary = widePath((temporaryPrefix(path) + unique).c_str());
        HANDLE h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return false;
        }
        bool ok = writeAll(h, static_cast<const uint8_t*>(data), n) && FlushFileBuffers(h);
        ok = CloseHandle(h) && ok;
        if (!ok || !MoveFileExW(temporary.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileW(temporary.c_str());
            return false;
        }
        return true;
    }
    return false;
}

bool modifiedTime(const char* path, struct timespec& when) {
    std::wstring wide = widePath(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return false;
    if (data.dwFileAttributes &
        (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return false;
    // 100-nanosecond steps since 1601.
    uint64_t steps =
        (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    when.tv_sec = time_t(steps / 10000000u) - time_t(11644473600); // since 1970
    when.tv_nsec = long(steps % 10000000u) * 100;
    return true;
}

} // namespace host
