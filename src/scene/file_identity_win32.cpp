// file_identity_win32.cpp — a descriptor's file by volume and file index, on Windows (the C
// runtime's stat has no inode).
#include <windows.h>

#include <io.h>

#include <string>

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

bool pathIdentity(const char* path, uint64_t& device, uint64_t& inode) {
    int n = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    if (n <= 1)
        return false;
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, &wide[0], n);
    // A folder opens only with backup semantics; no access is asked, so no lock stands in the way.
    HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    device = info.dwVolumeSerialNumber;
    inode = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return ok;
}

} // namespace slf
