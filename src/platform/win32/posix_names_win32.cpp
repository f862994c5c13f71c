// posix_names_win32.cpp — the POSIX calls of posix_names.h in terms of the Win32 API, for the
// runner, the tools and the tests on Windows.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdlib.h>
#include <string>
#include <vector>

#include "../host/wide_win32.h"

namespace {

HANDLE handleOf(int fd) {
    intptr_t h = _get_osfhandle(fd);
    return h == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(h);
}

// Fills the six X's before the suffix with letters of a counter and the process and tick, and
// calls tryName until it takes one; returns its result, or -1 with errno EEXIST.
template <typename Try> int uniqueName(char* name, int suffixLength, Try tryName) {
    size_t length = std::strlen(name);
    if (suffixLength < 0 || length < size_t(suffixLength) + 6) {
        errno = EINVAL;
        return -1;
    }
    char* x = name + length - size_t(suffixLength) - 6;
    if (std::strncmp(x, "XXXXXX", 6) != 0) {
        errno = EINVAL;
        return -1;
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        unsigned long long v = (unsigned long long)GetCurrentProcessId() * 7919u +
                               GetTickCount64() * 131u + ++counter * 104729u;
        for (int i = 0; i < 6; ++i) {
            x[i] = letters[v % 36];
            v /= 36;
        }
        int result = tryName(name);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

// Every file and the standard streams in binary mode, before main: the bytes a program writes
// are the bytes it writes on POSIX (no carriage returns put in, no end at a 0x1A byte read).
struct BinaryFiles {
    BinaryFiles() {
        *__p__fmode() = _O_BINARY;
        for (int fd = 0; fd <= 2; ++fd)
            _setmode(fd, _O_BINARY);
    }
} const binaryFiles;

// The UTF-16 form of UTF-8 text, ended by a zero; empty when it is not UTF-8 or is empty.
std::vector<wchar_t> widened(const char* text) {
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (n <= 1)
        return {};
    std::vector<wchar_t> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), n);
    return wide;
}

} // namespace

extern "C" {

// open as on POSIX, through the wide-character API (the path is UTF-8), sharing the file so
// that, as on POSIX, another program may rename a new file over it while it is open, and in
// binary mode. Never waits: a pipe or a device opens at once, and fstat then says it is not a
// regular file, which every caller refuses.
int open(const char* path, int flags, ...) {
    std::vector<wchar_t> wide = widened(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    int how = flags & (_O_RDONLY | _O_WRONLY | _O_RDWR);
    DWORD access = how == _O_RDONLY   ? GENERIC_READ
                   : how == _O_WRONLY ? GENERIC_WRITE
                                      : GENERIC_READ | GENERIC_WRITE;
    DWORD creation = OPEN_EXISTING;
    if ((flags & _O_CREAT) && (flags & _O_EXCL))
        creation = CREATE_NEW;
    else if ((flags & _O_CREAT) && (flags & _O_TRUNC))
        creation = CREATE_ALWAYS;
    else if (flags & _O_CREAT)
        creation = OPEN_ALWAYS;
    else if (flags & _O_TRUNC)
        creation = TRUNCATE_EXISTING;
    DWORD attributes = GetFileAttributesW(wide.data());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = (flags & _O_CREAT) && (flags & _O_EXCL) ? EEXIST : EISDIR;
        return -1;
    }
    HANDLE h =
        CreateFileW(wide.data(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS        ? EEXIST
                : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND   ? ENOENT
                : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
                                                                                   : EIO;
        return -1;
    }
    int fd = _open_osfhandle(intptr_t(h), how | (flags & (_O_APPEND | _O_NOINHERIT)) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

int fsync(int fd) {
    HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (FlushFileBuffers(h))
        return 0;
    // Windows flushes through a handle that may write: a file opened to read is opened again so.
    wchar_t path[MAX_PATH * 4];
    DWORD n = GetFinalPathNameByHandleW(h, path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    if (GetLastError() != ERROR_ACCESS_DENIED && n == 0) {
        errno = EIO;
        return -1;
    }
    HANDLE writer = n > 0 && n < MAX_PATH * 4
                        ? CreateFileW(path, GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                        : INVALID_HANDLE_VALUE;
    bool ok = writer != INVALID_HANDLE_VALUE && FlushFileBuffers(writer);
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    if (!ok) {
        errno = EIO;
        return -1;
    }
    return 0;
}

// fopen with a UTF-8 name, through the wide-character API as open is (mingw's fopen64 is the
// same call).
FILE* fopen(const char* path, const char* mode) {
    std::vector<wchar_t> wide = widened(path), wideMode = widened(mode);
    if (wide.empty() || wideMode.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide.data(), wideMode.data());
}

FILE* fopen64(const char* path, const char* mode) {
    return fopen(path, mode);
}

// As on POSIX, a rename takes the place of a file already under the new name, even one a program
// holds open (an install renames the new fin.slf over the one it holds locked, and a game may
// hold it too). Windows puts no file over an open one, but lets an open file be moved and
// deleted when every handle on it shares that: the old file is moved aside under a name of its
// own, the new one takes the name, and the old one is deleted (it goes with its last handle),
// which leaves the handles on the old file as POSIX does.
int rename(const char* from, const char* to) {
    std::vector<wchar_t> source = widened(from), target = widened(to);
    if (source.empty() || target.empty()) {
        errno = ENOENT;
        return -1;
    }
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExW(source.data(), target.data(), flags))
        return 0;
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(target.data());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        static unsigned counter = 0;
        wchar_t suffix[64];
        std::swprintf(suffix, 64, L".%lu-%u%ls", GetCurrentProcessId(), ++counter,
                      host::ReplacedSuffix);
        std::wstring aside = std::wstring(target.data()) + suffix;
        if (MoveFileExW(target.data(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
            if (MoveFileExW(source.data(), target.data(), MOVEFILE_WRITE_THROUGH)) {
                DeleteFileW(aside.c_str());
                return 0;
            }
            error = GetLastError();
            MoveFileExW(aside.c_str(), target.data(), MOVEFILE_WRITE_THROUGH); // put back
        }
    }
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
            : error == ERROR_ACCESS_DENIED                                 ? EACCES
                                                                           : EIO;
    return -1;
}

int fdatasync(int fd) {
    return fsync(fd);
}

int flock(int fd, int operation) {
    HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED whole = {};
    if (operation & 8) { // LOCK_UN
        return UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : -1;
    }
    DWORD flags = (operation & 2 ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
                  (operation & 4 ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    if (LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &whole))
        return 0;
    errno = GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EIO;
    return -1;
}

ssize_t pread(int fd, void* to, size_t n, long long position) {
    HANDLE h = handleOf(fd);
    OVERLAPPED at = {};
    at.Offset = DWORD(position);
    at.OffsetHigh = DWORD(position >> 32);
    DWORD got = 0;
    if (h == INVALID_HANDLE_VALUE || n > MAXDWORD) {
        errno = EINVAL;
        return -1;
    }
    if (!ReadFile(h, to, DWORD(n), &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        errno = EIO;
        return -1;
    }
    return ssize_t(got);
}

ssize_t pwrite(int fd, const void* from, size_t n, long long position) {
    HANDLE h = handleOf(fd);
    OVERLAPPED at = {};
    at.Offset = DWORD(position);
    at.OffsetHigh = DWORD(position >> 32);
    DWORD put = 0;
    if (h == INVALID_HANDLE_VALUE || n > MAXDWORD) {
        errno = EINVAL;
        return -1;
    }
    if (!WriteFile(h, from, DWORD(n), &put, &at)) {
        errno = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
        return -1;
    }
    return ssize_t(put);
}

char* realpath(const char* path, char* resolved) {
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        errno = ENOENT;
        return nullptr;
    }
    DWORD n = GetFullPathNameA(path, PATH_MAX, resolved, nullptr);
    if (n == 0 || n >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    for (char* c = resolved; *c; ++c) {
        if (*c == '\\')
            *c = '/';
    }
    return resolved;
}

int kill(int pid, int signal) {
    if (signal != 0) {
        errno = EINVAL;
        return -1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process) {
        errno = GetLastError() == ERROR_INVALID_PARAMETER ? ESRCH : EPERM;
        return -1;
    }
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    if (!running) {
        errno = ESRCH;
        return -1;
    }
    return 0;
}

int mkstemps(char* name, int suffixLength) {
    return uniqueName(name, suffixLength, [](const char* candidate) {
        return _open(candidate, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
    });
}

char* mkdtemp(char* name) {
    int made = uniqueName(name, 0, [](const char* candidate) {
        if (CreateDirectoryA(candidate, nullptr))
            return 0;
        errno = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EIO;
        return -1;
    });
    return made == 0 ? name : nullptr;
}

int lstat(const char* path, struct stat* st) {
    return stat(path, st);
}

int link(const char* from, const char* to) {
    if (CreateHardLinkA(to, from, nullptr))
        return 0;
    DWORD error = GetLastError();
    errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST
            : error == ERROR_FILE_NOT_FOUND                             ? ENOENT
                                                                        : EIO;
    return -1;
}

ssize_t readlink(const char* path, char* to, size_t size) {
    if (std::strcmp(path, "/proc/self/exe") != 0 || size == 0) {
        errno = EINVAL;
        return -1;
    }
    DWORD n = GetModuleFileNameA(nullptr, to, DWORD(size));
    if (n == 0 || n >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (DWORD i = 0; i < n; ++i) {
        if (to[i] == '\\')
            to[i] = '/';
    }
    return ssize_t(n); // like readlink, not ended by a zero
}

int fchmod(int, int) {
    return 0; // Windows files have no mode bits beyond read-only, which a new file is not
}

int fcntl(int fd, int command, ...) {
    if (handleOf(fd) == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (command == F_GETFL)
        return 0;
    if (command == F_SETFL)
        return 0; // every flag it could clear is 0 here
    errno = EINVAL;
    return -1;
}

} // extern "C"
