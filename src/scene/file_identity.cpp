// file_identity.cpp — a descriptor's file by device and inode, on POSIX.
#include "scene/file_identity.h"

#include <sys/stat.h>

namespace slf {

bool fileIdentity(int fd, uint64_t& device, uint64_t& inode) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    device = uint64_t(st.st_dev);
    inode = uint64_t(st.st_ino);
    return true;
}

bool pathIdentity(const char* path, uint64_t& device, uint64_t& inode) {
    struct stat st;
    if (::stat(path, &st) != 0)
        return false;
    device = uint64_t(st.st_dev);
    inode = uint64_t(st.st_ino);
    return true;
}

} // namespace slf
