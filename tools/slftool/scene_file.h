// scene_file.h — a scene file as the toolkit holds it: the file's bytes, read once, and the same
// bytes loaded into a scene area of their own the way the game loads them. Also the toolkit's
// careful reads and writes of files: only regular files are read, never more than a limit, and
// every output is written under a temporary name beside it and renamed into place when whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene.h"

enum class ReadStatus {
    Ok,
    Missing,    // no such file
    NotAFile,   // a folder, a FIFO, a device...
    TooLarge,   // more than the limit
    Unreadable, // permissions, an I/O error
};

// Reads a whole regular file of at most limit bytes, without ever waiting on it. errorNumber, when
// given, gets the errno of a failure.
ReadStatus readRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
                           int* errorNumber = nullptr);
// The same for a file already open (and perhaps locked) as fd, read from where fd stands; fd is
// left open.
ReadStatus readOpenFile(int fd, uint64_t limit, std::vector<uint8_t>& bytes,
                        int* errorNumber = nullptr);
// "no such file", "not a regular file", ... for a message.
std::string readStatusText(ReadStatus status, int errorNumber);

// Reads a whole file of at most the scene area's size. Returns false when it cannot be read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// Writes a whole file through a temporary beside it. Returns false when it cannot be written;
// then nothing is left behind and an earlier file of that name is untouched.
bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// An existing output that is neither a regular file nor a folder (/dev/null, a pipe): written
// straight into, never replaced.
bool isDeviceOutput(const std::string& path);
// The same for a writer that makes the file at the path it is given (PNG, GIF, text).
bool writeFileVia(const std::string& path, const std::function<bool(const std::string&)>& write);
// The first half of that: the file written whole (and synced) under a fresh name beside path.
// Returns that name, or "" with nothing left behind. Rename it into place to finish.
std::string writeBeside(const std::string& path,
                        const std::function<bool(const std::string&)>& write);
std::string writeBytesBeside(const std::string& path, const std::vector<uint8_t>& bytes);

struct SceneFile {
    std::string path;
    std::vector<uint8_t> bytes;      // the file as read
    std::unique_ptr<uint8_t[]> area; // the scene area, zeroed: a missing background is black
    std::unique_ptr<Scene> scene;
    LoadReport report{};
    ReadStatus read = ReadStatus::Ok; // whether the bytes could be read at all
};

// Reads the file once and loads those bytes through the game's loader. On a refusal report says
// why.
std::unique_ptr<SceneFile> openScene(const std::string& path);

// "read error" or "no memory", the game's words for a refused file.
const char* loaderMessage(LoadResult result);
// Prints "slftool: PATH: read error (why)" to stderr; returns the game's exit status 10.
int reportRefusal(const SceneFile& file);

// The last path component: the name the game opens the file by.
std::string baseName(const std::string& path);
// The folder part ("." when there is none).
std::string dirName(const std::string& path);

// Parses a whole decimal (or 0x hexadecimal) number. Returns false on anything else.
bool parseNumber(const char* text, long& value);
// The same for values past 32 bits (a long has only 32 on Windows).
bool parseNumber(const char* text, long long& value);
