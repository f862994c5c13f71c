// file_identity_win32.cpp — a descriptor's file by volume and file index, on Windows (the C
// runtime's stat has no inode).
#include <windows.h>

#include <io.h>

#include "scene/file_identity.h"

namespace slf {

bool fileIdentity(int fd, uint64_t& device, uint64_t& inode) {
    intptr_t h = _get_osfhandle(fd);
    BY_HANDLE_FILE_INFORMATION info;
    if (h == -1 || !GetFileInformationByHandle(reinterpret_cast<HANDLE>(h), &info))
        return false;
    device = info.dwVolumeSerialNumber;
    inode = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

} // namespace slf
