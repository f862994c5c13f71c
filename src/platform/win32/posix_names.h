// posix_names.h — the few POSIX names the runner, the tools and the tests use beyond the host
// services, for the Windows build (mingw-w64), where the C runtime lacks them. The Windows build
// includes this ahead of every source file; nothing includes it by name. The open flags that
// have no meaning there are 0: opens never wait on Windows (a pipe or a device is refused later
// by the same regular-file checks as on POSIX), there is no controlling terminal, and handles are
// not inherited unless asked. The file calls the game itself makes (the host services) are
// written for Windows in src/platform/host/*_win32.cpp, through the wide-character API.
#pragma once

#ifndef _POSIX_THREAD_SAFE_FUNCTIONS
#define _POSIX_THREAD_SAFE_FUNCTIONS 200112L // gmtime_r and localtime_r
#endif

#include <fcntl.h>
#include <io.h>
#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>

#define O_NONBLOCK 0
#define O_NOCTTY 0
#define O_NOFOLLOW 0
#define O_DIRECTORY 0
#define O_CLOEXEC _O_NOINHERIT
#define F_GETFL 3
#define F_SETFL 4
#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8
#define SIGHUP 1
#define SIGKILL 9
#define SIGXFSZ 25
#ifndef ESRCH
#define ESRCH 3
#endif

#ifdef __cplusplus
extern "C" {
#endif

// open and fopen through the wide-character API (the name is UTF-8), open's file shared for
// renames over it (see the .cpp).
int open(const char* path, int flags, ...);
// The whole file, or its data, reaches the disk (FlushFileBuffers; a descriptor opened to read
// too). rename replaces a file under the new name, as on POSIX (MoveFileEx).
int fsync(int fd);
int fdatasync(int fd);
// An advisory lock on the whole file (LockFileEx); released when the descriptor is closed.
int flock(int fd, int operation);
// Reads and writes at a position, without moving the descriptor's own position for other calls.
ssize_t pread(int fd, void* to, size_t n, long long position);
ssize_t pwrite(int fd, const void* from, size_t n, long long position);
// The absolute path of an existing file (GetFullPathName), into resolved (PATH_MAX bytes).
char* realpath(const char* path, char* resolved);
// Signal 0 only: whether a process of that id is running.
int kill(int pid, int signal);
// mkstemp with a suffix of suffixLength bytes after the XXXXXX, and a unique folder.
int mkstemps(char* name, int suffixLength);
char* mkdtemp(char* name);
int lstat(const char* path, struct stat* st);
// A second name for a file (a hard link); EEXIST when the new name is taken.
int link(const char* from, const char* to);
// "/proc/self/exe" only: the path of this program, '/' between its names.
ssize_t readlink(const char* path, char* to, size_t size);
int fchmod(int fd, int mode);
// F_GETFL and F_SETFL only, for the one status flag POSIX code clears after a non-blocking open:
// a Windows descriptor has no status flags to get or set (see O_NONBLOCK above).
int fcntl(int fd, int command, ...);

#ifdef __cplusplus
}
#endif
