// scene_file.cpp — reading scene files for the toolkit, through the game's own loader, and
// writing every output whole or not at all.
#include "tools/slftool/scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads regular files up to a limit, replaces output files by renaming a finished copy over them,
// and loads scenes through resolveScene. readRegularFile opens a path and leaves the reading to
// this function; the status tells the kind of failure and errorNumber carries the system's reason.
// writeFileVia has writeBeside fill and sync a temporary file, then renames it. openScene puts a
// failed read into the same report as a loader's refusal, so reportRefusal can print either.
ReadStatus readOpenFile(int fd, uint64_t limit, std::vector<uint8_t>& bytes, int* errorNumber) {
    bytes.clear();
    int error = 0;
    ReadStatus status = ReadStatus::Ok;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        status = ReadStatus::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        status = ReadStatus::NotAFile;
    } else if (uint64_t(st.st_size) > limit) {
        status = ReadStatus::TooLarge;
    } else {
        // Read to the end, whatever the size said, but never past the limit.
        uint8_t buffer[65536];
        for (;;) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A signal arrived before any data did; the read is simply tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = errno;
                status = ReadStatus::Unreadable;
                break;
            }
            if (got == 0)
                break;
            // The file may have grown since fstat, so the limit is tested before each block is
            // added. With a limit of 100,000, a block of 65,536 followed by one of 34,465 makes
            // 100,001 and is refused.
            if (bytes.size() + size_t(got) > limit) {
                status = ReadStatus::TooLarge;
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
    }
    // A failed read hands back no partial contents.
    if (status != ReadStatus::Ok)
        bytes.clear();
    if (errorNumber)
        *errorNumber = error;
    return status;
}

ReadStatus readRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
                           int* errorNumber) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe, which
    // readOpenFile then refuses. O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved first, since later calls may change errno.
        int error = errno;
        bytes.clear();
        if (errorNumber)
            *errorNumber = error;
        return error == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    }
    ReadStatus status = readOpenFile(fd, limit, bytes, errorNumber);
    ::close(fd);
    return status;
}

std::string readStatusText(ReadStatus status, int errorNumber) {
    // The texts are worded to follow "FILE is". Only Unreadable uses errorNumber.
    switch (status) {
    case ReadStatus::Ok:
        return "read";
    case ReadStatus::Missing:
        return "missing";
    case ReadStatus::NotAFile:
        return "not a regular file";
    case ReadStatus::TooLarge:
        return "too large";
    case ReadStatus::Unreadable:
        break;
    }
    return std::string("cannot be read: ") + std::strerror(errorNumber);
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    return readRegularFile(path, slf::SceneAreaBytes, bytes) == ReadStatus::Ok;
}

// On success the caller owns the returned temporary file and must rename or remove it. An empty
// name means failure, with errno left for the caller.
std::string writeBeside(const std::string& path,
                        const std::function<bool(const std::string&)>& write) {
    // A fresh name beside the file, so the rename stays on one file system.
    std::string temporary;
    for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
        // For out/a.slf and process 812 the first try is out/.a.slf.812-0.new.
        std::string name = dirName(path) + "/." + baseName(path) + "." +
                           std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".new";
        // O_EXCL makes the open fail if the name is taken, so no existing file is overwritten. A
        // taken name leads to the next attempt; any other error ends the search.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary = name;
        } else if (errno != EEXIST) {
            return "";
        }
    }
    if (temporary.empty())
        return "";
    bool ok = write(temporary);
    if (ok) {
        // On the disk before it takes the name, so a crash leaves the old file or the new one.
        int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (!ok) {
        // Removing the file may change errno, and the caller wants the reason for the first
        // failure.
        int saved = errno;
        std::remove(temporary.c_str());
        errno = saved;
        return "";
    }
    return temporary;
}

bool isDeviceOutput(const std::string& path) {
    struct stat st;
    // A path that does not exist yet gives false and takes the route through a temporary file.
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool writeFileVia(const std::string& path, const std::function<bool(const std::string&)>& write) {
    if (isDeviceOutput(path))
        return write(path); // never renamed over: /dev/null stays a device
    std::string temporary = writeBeside(path, write);
    if (temporary.empty())
        return false;
    // The rename replaces the old file in one step, so a reader finds either the old contents or
    // the new.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        int saved = errno;
        std::remove(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

namespace {

bool writeWhole(const std::string& to, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(to.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes the
    // buffer, so a full disk may show up only here.
    return std::fclose(f) == 0 && ok;
}

} // namespace

std::string writeBytesBeside(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeBeside(path, [&](const std::string& to) { return writeWhole(to, bytes); });
}

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFileVia(path, [&](const std::string& to) { return writeWhole(to, bytes); });
}

std::unique_ptr<SceneFile> openScene(const std::string& path) {
    auto file = std::make_unique<SceneFile>();
    file->path = path;
    // Zeroed, and of full size however short the file is, so whatever readRegularFile accepts
    // under the same limit fits the copy below.
    file->area.reset(new uint8_t[slf::SceneAreaBytes]());
    file->scene.reset(new Scene());
    int error = 0;
    file->read = readRegularFile(path, slf::SceneAreaBytes, file->bytes, &error);
    if (file->read == ReadStatus::Ok) {
        // The loader works on these very bytes: nothing is read a second time.
        std::memcpy(file->area.get(), file->bytes.data(), file->bytes.size());
        file->report = resolveScene(*file->scene, file->area.get(), uint32_t(file->bytes.size()));
    } else {
        file->report.result =
            file->read == ReadStatus::TooLarge ? LoadResult::NoMemory : LoadResult::ReadError;
        // A long reason is cut to the size of the field. The temporary string behind c_str() lives
        // until snprintf has returned.
        std::snprintf(file->report.problem, sizeof file->report.problem, "%s",
                      file->read == ReadStatus::TooLarge
                          ? "the file is larger than the scene area"
                          : ("the file is " + readStatusText(file->read, error)).c_str());
    }
    return file;
}

const char* loaderMessage(LoadResult result) {
    return result == LoadResult::NoMemory ? "no memory" : "read error";
}

int reportRefusal(const SceneFile& file) {
    std::fprintf(stderr, "slftool: %s: %s (%s)\n", file.path.c_str(),
                 loaderMessage(file.report.result), file.report.problem);
    return 10;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "/x" the part before the slash is empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool parseNumber(const char* text, long long& value) {
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    // The base is chosen here because strtoll's automatic choice would read 010 as octal 8; this
    // way it is 10, and 0x10 is 16.
    bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    value = std::strtoll(text, &end, hex ? 16 : 10);
    // Refuses overflow through errno, and trailing characters as in '12a' through end. value may
    // have been changed even when the result is false.
    return errno == 0 && end && *end == '\0';
}

bool parseNumber(const char* text, long& value) {
    long long wide = 0;
    // long is narrower than long long on some platforms. Unlike the wider version, this one leaves
    // value alone on failure.
    if (!parseNumber(text, wide) || wide < LONG_MIN || wide > LONG_MAX)
        return false;
    value = long(wide);
    return true;
}
