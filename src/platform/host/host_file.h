// host_file.h — opening, reading and writing the port's own files (settings, journals, stamps,
// screenshots) so that none of them can hang or half-write: every open is non-blocking and takes
// regular files only (a FIFO, a device or a folder under a file's name is refused, never waited
// on), every read is bounded, and every write goes to a unique temporary beside the file, is
// synced, and is renamed over it only when whole.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "platform/host/read_result.h"

namespace host {

// Opens an existing regular file with the given open flags (O_RDONLY, O_RDWR...), never blocking
// and never becoming the controlling terminal. Returns the descriptor, or -1 (errno says why;
// EINVAL for a file that is not regular).
int openRegular(const char* path, int flags);

// Reads the whole regular file at path into text when it holds at most maxBytes.
ReadResult readRegularFile(const char* path, size_t maxBytes, std::string& text);

// Replaces the file at path with the n bytes at data: written to a temporary of a unique name in
// the same folder, synced, renamed over path, and the folder synced. On any failure the temporary
// is removed and path is left as it was. Returns whether path now holds the bytes.
bool replaceFile(const std::string& path, const void* data, size_t n, int mode = 0644);

// When the regular file at path was last written; false for anything else under its name (a
// symbolic link is not followed).
bool modifiedTime(const char* path, struct timespec& when);

// The temporary names replaceFile uses for path start with this prefix (".NAME.").
std::string temporaryPrefix(const std::string& path);

} // namespace host
