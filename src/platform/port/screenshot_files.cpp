// screenshot_files.cpp — screenshots as files. Each file is written beside under a temporary
// name and renamed only when whole (host::replaceFile), so a full disk leaves no truncated or
// empty picture, only "no screenshot".
#include "platform/port/screenshot_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"

namespace {

constexpr size_t MaxPath = 4096;

} // namespace

namespace port {

bool writeScreenshotFiles(const std::vector<uint8_t>& small, const std::vector<uint8_t>& big,
                          const char* folder, const char* stem) {
    if (!host::makeFolders(folder))
        return false;
    // A screenshot is both files or neither: the first goes again when the second fails.
    std::string first = std::string(folder) + "/" + stem + ".png";
    std::string second = std::string(folder) + "/" + stem + "-1280x960.png";
    if (!host::replaceFile(first, small.data(), small.size()))
        return false;
    if (host::replaceFile(second, big.data(), big.size()))
        return true;
    std::remove(first.c_str());
    return false;
}

void screenshotFolder(char* folder, size_t size, const char* dataFolder) {
    const char* env = std::getenv("XDG_PICTURES_DIR");
    std::string pictures;
    int n = -1;
    if (env && env[0] == '/') {
        n = std::snprintf(folder, size, "%s/shiftfight", env);
    } else if (!(pictures = host::userDirsFolder("XDG_PICTURES_DIR")).empty()) {
        n = std::snprintf(folder, size, "%s/shiftfight", pictures.c_str());
    } else if (dataFolder && dataFolder[0]) {
        n = std::snprintf(folder, size, "%s/screenshots", dataFolder);
    }
    if (n < 0 || size_t(n) >= size)
        folder[0] = 0;
}

bool saveScreenshotFiles(const std::vector<uint8_t>& small, const std::vector<uint8_t>& big,
                         const char* dataFolder, char* what, size_t size) {
    char folder[MaxPath];
    screenshotFolder(folder, sizeof folder, dataFolder);
    if (!folder[0]) {
        std::snprintf(what, size, "no screenshot: no folder for screenshots");
        return false;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stem[64];
    std::strftime(stem, sizeof stem, "shiftfight-%Y%m%d-%H%M%S", &local);
    // Two in one second get -2, -3, ...
    char unique[80];
    std::snprintf(unique, sizeof unique, "%s", stem);
    for (int k = 2; k < 100; ++k) {
        char path[MaxPath + 100];
        std::snprintf(path, sizeof path, "%s/%s.png", folder, unique);
        struct stat st;
        if (stat(path, &st) != 0)
            break;
        std::snprintf(unique, sizeof unique, "%s-%d", stem, k);
    }
    if (!writeScreenshotFiles(small, big, folder, unique)) {
        std::snprintf(what, size, "no screenshot: cannot write into %s", folder);
        return false;
    }
    std::snprintf(what, size, "saved %s/%s.png", folder, unique);
    return true;
}

} // namespace port
