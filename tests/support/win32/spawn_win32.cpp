// spawn_win32.cpp — posix_spawn, waitpid and the other POSIX calls the tests make, for the
// Windows test program (see include/ and test_posix.h).
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <spawn.h>
#include <string>
#include <vector>

namespace {

// Stands in for POSIX process calls on Windows. The file-action calls only record what to do with
// the child's streams. posix_spawn carries the records out, starts the program and keeps its
// process handle in this map under the process id, and waitpid looks the handle up, waits on it
// and drops the entry. The lock guards the map, which those two calls share. The remaining calls
// answer for limits, access checks and file times, or fail with ENOSYS.
std::mutex childrenLock;
std::map<pid_t, HANDLE> children;

// The length -1 makes the count include the closing zero, which the last resize cuts off again. If
// the first call returns 0, the buffer of one character shrinks to an empty string.
std::wstring wide(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], n);
    out.resize(out.size() - 1);
    return out;
}

// One argument as the child's command-line parser reads it back.
std::wstring quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
        } else {
            out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
            slashes = 0;
        }
        out += c;
    }
    out.append(slashes, L'\\');
    return out + L"\"";
}

bool exists(const std::string& path) {
    DWORD a = GetFileAttributesW(wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The name as given wins; .exe is added only when just that file exists. If neither does, the name
// goes back unchanged and starting it fails later.
std::string programFile(const std::string& path) {
    return exists(path) || !exists(path + ".exe") ? path : path + ".exe";
}

HANDLE inheritable(HANDLE h) {
    HANDLE copy = INVALID_HANDLE_VALUE;
    DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

} // namespace

int posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions) {
    // Owned by the caller's struct until posix_spawn_file_actions_destroy frees it.
    actions->actions = new std::vector<SpawnAction>();
    return 0;
}

int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t* actions) {
    delete actions->actions;
    actions->actions = nullptr;
    return 0;
}

int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int from, int to) {
    actions->actions->push_back({to, from, nullptr, 0});
    return 0;
}

int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd, const char* path,
                                     int flags, int /*mode*/) {
    // Only the pointer is kept, so the path's text must live until posix_spawn has run.
    actions->actions->push_back({fd, -1, path, flags});
    return 0;
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* /*attributes*/, char* const argv[], char* const envp[]) {
    std::wstring program = wide(programFile(path));
    // The child's first argument is the resolved program path; argv[0] is not passed on, so the
    // loop starts at 1.
    std::wstring line = quoted(program);
    for (int i = 1; argv[i]; ++i)
        line += L" " + quoted(wide(argv[i]));
    // The environment block: NAME=VALUE entries, each ended by a zero, and one more at the end.
    std::wstring environment;
    // A null envp gives the child an empty environment, not a copy of ours.
    for (int i = 0; envp && envp[i]; ++i)
        environment += wide(envp[i]) + L'\0';
    environment += L'\0';

    HANDLE streams[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                         GetStdHandle(STD_ERROR_HANDLE)};
    std::vector<HANDLE> made;
    for (const SpawnAction& a : actions ? *actions->actions : std::vector<SpawnAction>()) {
        if (a.fd < 0 || a.fd > 2)
            continue;
        HANDLE h = INVALID_HANDLE_VALUE;
        if (a.from >= 0) {
            // Streams 0 to 2 are looked up in the table as changed so far, so order counts:
            // opening a file for 1 and then duplicating 1 to 2 sends both to that file.
            h = a.from <= 2 ? streams[a.from] : reinterpret_cast<HANDLE>(_get_osfhandle(a.from));
            h = inheritable(h);
        } else {
            SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
            bool writing = (a.flags & (O_WRONLY | O_RDWR)) != 0;
            h = CreateFileW(wide(a.path).c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                            (a.flags & O_CREAT) ? OPEN_ALWAYS : OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (h == INVALID_HANDLE_VALUE)
            return EIO;
        made.push_back(h);
        streams[a.fd] = h;
    }
    // With STARTF_USESTDHANDLES the child can use only inheritable handles, so streams no action
    // replaced are duplicated too. Those already in made are inheritable.
    for (HANDLE& h : streams) {
        bool ours = false;
        for (HANDLE m : made)
            ours = ours || m == h;
        if (!ours && h && h != INVALID_HANDLE_VALUE) {
            h = inheritable(h);
            made.push_back(h);
        }
    }
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = streams[0];
    start.hStdOutput = streams[1];
    start.hStdError = streams[2];
    PROCESS_INFORMATION child = {};
    BOOL ok = CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, &environment[0], nullptr, &start, &child);
    // The child has its own copies by now. Keeping ours open would, for a pipe, hide the end of
    // its output from the reader.
    for (HANDLE h : made)
        CloseHandle(h);
    if (!ok)
        return ENOENT;
    // The process handle stays open, which keeps the exit code readable after the child ends.
    CloseHandle(child.hThread);
    *pid = pid_t(child.dwProcessId);
    std::lock_guard<std::mutex> hold(childrenLock);
    children[*pid] = child.hProcess;
    return 0;
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    return posix_spawn(pid, file, actions, attributes, argv, envp);
}

pid_t waitpid(pid_t pid, int* status, int options) {
    HANDLE process;
    {
        // Held only for the lookup, so a long wait does not block other threads that start or
        // collect children.
        std::lock_guard<std::mutex> hold(childrenLock);
        auto found = children.find(pid);
        if (found == children.end()) {
            errno = ECHILD;
            return -1;
        }
        process = found->second;
    }
    // With WNOHANG a child still running gives 0 and stays in the map for a later call.
    if (WaitForSingleObject(process, (options & WNOHANG) ? 0 : INFINITE) != WAIT_OBJECT_0)
        return 0;
    // Exit code 3 becomes 0x300, which WEXITSTATUS reads as 3; 0xC0000005 becomes 0x7f, for which
    // WIFSIGNALED is true.
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    {
        std::lock_guard<std::mutex> hold(childrenLock);
        children.erase(pid);
    }
    // An exit code past a byte is a crash (an exception code), told apart as a signal.
    *status = code > 0xff ? 0x7f : int(code << 8);
    return pid;
}

int getrlimit(int /*resource*/, struct rlimit* limit) {
    limit->rlim_cur = limit->rlim_max = RLIM_INFINITY;
    return 0;
}

int setrlimit(int /*resource*/, const struct rlimit* /*limit*/) {
    errno = ENOSYS;
    return -1;
}

int mkfifo(const char* /*path*/, mode_t /*mode*/) {
    errno = ENOSYS;
    return -1;
}

int shiftfightTestAccess(const char* path, int mode) {
    std::string p = path;
    if (mode & 1) // X_OK: a program, found with or without its .exe
        return exists(programFile(p)) ? 0 : -1;
    // The mask leaves only the read and write bits, the ones _access knows.
    return _access(path, mode & 6);
}

int symlink(const char* /*target*/, const char* /*path*/) {
    errno = ENOSYS;
    return -1;
}

int utimensat(int dirfd, const char* path, const struct timespec times[2], int /*flags*/) {
    if (dirfd != AT_FDCWD) {
        errno = EINVAL;
        return -1;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened as well as a file.
    HANDLE h = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ENOENT;
        return -1;
    }
    // 100-nanosecond steps since 1601.
    uint64_t steps = (uint64_t(times[1].tv_sec) + 11644473600ull) * 10000000ull +
                     uint64_t(times[1].tv_nsec) / 100;
    // Only the modification time, times[1], is set; the null arguments leave creation and access
    // times alone.
    FILETIME written = {DWORD(steps), DWORD(steps >> 32)};
    bool ok = SetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
    return ok ? 0 : -1;
}
