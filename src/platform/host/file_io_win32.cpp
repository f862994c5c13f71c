// file_io_win32.cpp — the platform's file calls on Windows: a handle on a file that already
// exists and is a file on a disk (never a device or a pipe, which could make a read wait),
// locked against other programs with LockFileEx, reads and one write at known positions, a flush
// to disk. The handle the game holds is a C runtime descriptor over the Windows handle, so
// closing it closes both and lets go of the lock.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <string>

#include "platform/host/wide_win32.h"
#include "platform/platform.h"

namespace {

constexpr int LockTries = 400;       // another game's save holds the lock for a moment only
constexpr DWORD LockPauseMillis = 5; // between tries (two seconds in all)
constexpr int ReopenTries = 5;       // a few installs renaming a new file in, one after another
constexpr int ReplacedTries = 200;   // an install's two renames take far less than a second
const DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(int fd) {
    intptr_t h = _get_osfhandle(fd);
    return h == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(h);
}

platform::LockResult lockFile(HANDLE h) {
    for (int i = 0; i < LockTries; ++i) {
        OVERLAPPED whole = {};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole))
            return platform::LockResult::Ok;
        if (GetLastError() != ERROR_LOCK_VIOLATION)
            return platform::LockResult::Failed;
        Sleep(LockPauseMillis);
    }
    return platform::LockResult::Busy;
}

// The existing file at path, opened to read and write. While an install moves a new file in
// over one a game holds open, the name is empty for a moment (wide_win32.h): a save then waits
// for the new file rather than finding none.
HANDLE openExisting(const std::wstring& path) {
    for (int tries = 0;; ++tries) {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD error = GetLastError();
        if (h != INVALID_HANDLE_VALUE || error != ERROR_FILE_NOT_FOUND || tries == ReplacedTries ||
            !host::beingReplaced(path)) {
            SetLastError(error);
            return h;
        }
        Sleep(LockPauseMillis);
    }
}

platform::LockedFile refused(platform::LockResult result) {
    return platform::LockedFile{result, platform::NoFile, {0, 0, 0}};
}

// The volume and file index of what the path names now (opened with no access, so neither a lock
// nor a share mode stands in the way); false when it cannot be found.
bool identityOf(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return ok;
}

} // namespace

namespace platform {

LockedFile openLockedFile(const char* path) {
    std::wstring wide = host::widePath(path);
    if (wide.empty())
        return refused(LockResult::Missing);
    for (int attempt = 0; attempt < ReopenTries; ++attempt) {
        DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return refused(LockResult::NotAFile);
        // An existing file only: never created, truncated or waited on.
        HANDLE h = openExisting(wide);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            // A pipe whose every instance is taken is still a pipe.
            return refused(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                               ? LockResult::Missing
                           : error == ERROR_PIPE_BUSY ? LockResult::NotAFile
                                                      : LockResult::Failed);
        }
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return refused(LockResult::NotAFile);
        }
        LockResult locked = lockFile(h);
        if (locked != LockResult::Ok) {
            CloseHandle(h);
            return refused(locked);
        }
        // Whoever held the lock may have moved a new file over the path before letting go: the
        // handle would then be on a file nobody reads any more.
        BY_HANDLE_FILE_INFORMATION named, held;
        if (identityOf(wide, named) && GetFileInformationByHandle(h, &held) &&
            named.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
            named.nFileIndexHigh == held.nFileIndexHigh &&
            named.nFileIndexLow == held.nFileIndexLow) {
            if (held.nFileSizeHigh != 0) {
                CloseHandle(h);
                return refused(LockResult::Failed);
            }
            int fd = _open_osfhandle(intptr_t(h), _O_RDWR | _O_BINARY);
            if (fd < 0) {
                CloseHandle(h);
                return refused(LockResult::Failed);
            }
            uint64_t index = (uint64_t(held.nFileIndexHigh) << 32) | held.nFileIndexLow;
            return LockedFile{LockResult::Ok,
                              fd,
                              {uint64_t(held.dwVolumeSerialNumber), index, held.nFileSizeLow}};
        }
        CloseHandle(h);
    }
    return refused(LockResult::Busy);
}

bool readFileAt(int handle, uint32_t position, uint8_t* to, uint32_t n) {
    HANDLE h = handleOf(handle);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    while (n > 0) {
        OVERLAPPED at = {};
        at.Offset = position;
        DWORD got = 0;
        if (!ReadFile(h, to, n, &got, &at) || got == 0)
            return false;
        to += got;
        n -= got;
        position += got;
    }
    return true;
}

bool writeFileAt(int handle, uint32_t position, const uint8_t* from, uint32_t n) {
    HANDLE h = handleOf(handle);
    OVERLAPPED at = {};
    at.Offset = position;
    DWORD put = 0;
    return h != INVALID_HANDLE_VALUE && WriteFile(h, from, n, &put, &at) && put == n &&
           FlushFileBuffers(h);
}

void closeFile(int handle) {
    if (handle != NoFile)
        _close(handle); // also lets go of the lock
}

} // namespace platform
