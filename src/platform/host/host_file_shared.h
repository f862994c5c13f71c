// host_file_shared.h — what the host files' two systems share (host_file.cpp on POSIX,
// host_file_win32.cpp on Windows): the names of a file's folder and of the file, and the bounded
// read of a whole file, around each system's own calls. For those two files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/read_result.h"

namespace host {

// The folder a path names its file in ("." for a bare name, "/" for one at the root), and the
// file's own name; separators holds the characters that part them ("/", or "/\\" on Windows).
std::string folderOf(const std::string& path, const char* separators);
std::string baseOf(const std::string& path, const char* separators);
// temporaryPrefix (host_file.h) with the system's separators.
std::string temporaryPrefixOf(const std::string& path, const char* separators);

// Reads one piece of an open file into to (at most size bytes): the bytes read, 0 at its end, or
// -1 when the read failed.
using ReadPiece = long (*)(void* file, char* to, size_t size);
// Reads the rest of the open file into text through readPiece, as long as it holds at most
// maxBytes. sizeNow is the file's size as the system gave it: only a guess, for a file may grow
// while it is read, so the read itself stops one piece past the limit. On anything but Ok, text
// is empty.
ReadResult readWithin(void* file, ReadPiece readPiece, uint64_t sizeNow, size_t maxBytes,
                      std::string& text);

} // namespace host
