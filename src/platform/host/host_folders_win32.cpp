// host_folders_win32.cpp — the player's folders on Windows: everything the game keeps (its data,
// the settings, the session journals) in %APPDATA%\shiftfight, screenshots in the Pictures known
// folder; and making folders, through the wide-character API.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "platform/host/host_folders.h"
#include "platform/host/wide_win32.h"

namespace {

// "C:\..." or "\\server\...": a path that does not hang on the current folder.
bool absolute(const wchar_t* path) {
    if (!path)
        return false;
    bool drive = ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                 path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return drive || (path[0] == L'\\' && path[1] == L'\\');
}

} // namespace

namespace host {

// The XDG variables name nothing on Windows: every folder the game keeps is under the roaming
// application data folder.
std::string xdgFolder(const char* /*variable*/, const char* /*underHome*/) {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!absolute(appData))
        return "";
    return utf8Path(appData) + "/shiftfight";
}

std::string userDirsFolder(const char* key) {
    if (std::string(key) != "XDG_PICTURES_DIR")
        return "";
    PWSTR pictures = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures) == S_OK &&
        absolute(pictures))
        folder = utf8Path(pictures);
    CoTaskMemFree(pictures);
    return folder;
}

bool absolutePath(const std::string& path) {
    bool drive = path.size() >= 3 &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                 path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

bool makeFolders(const std::string& path, mode_t /*mode*/) {
    std::wstring wide = widePath(path.c_str());
    if (wide.empty())
        return false;
    for (size_t i = 1; i <= wide.size(); ++i) {
        if (i < wide.size() && wide[i] != L'/' && wide[i] != L'\\')
            continue;
        std::wstring part = wide.substr(0, i);
        if (part.size() == 2 && part[1] == L':')
            continue; // the drive
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS &&
            GetLastError() != ERROR_ACCESS_DENIED)
            return false;
    }
    DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace host
