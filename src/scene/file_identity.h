// file_identity.h — which file an open descriptor is on, as two numbers that stay the file's own
// while it exists (the device and inode on POSIX, the volume and file index on Windows): the
// game keeps those of the fin.slf it loaded, and saves a record only into that same file, as the
// platform's locked open (platform::openLockedFile) identifies it the same way.
#pragma once

#include <cstdint>

namespace slf {

// False when the system cannot say.
bool fileIdentity(int fd, uint64_t& device, uint64_t& inode);
// The same for what a path names now, a file or a folder.
bool pathIdentity(const char* path, uint64_t& device, uint64_t& inode);

} // namespace slf
