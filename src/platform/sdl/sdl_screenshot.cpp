// sdl_screenshot.cpp — F12 and Print Screen: the picture as the game made it, in its own
// colours. The small file is the exact picture (320 x 200 palette indices with the DAC's
// palette), the large one the same at 4:3 (each pixel 4 wide and 4 or 5 tall, nearest), as
// the window's sharp mode shows it. Both are indexed PNGs: a pixel keeps its palette index.
// Each file is written beside under a temporary name and renamed only when whole, so a full disk
// leaves no truncated or empty picture, only "no screenshot".
#include "platform/sdl/sdl_screenshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/capture/png_write.h"
#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"
#include "platform/host/launch.h"
#include "platform/pc/picture.h"

namespace {

// Finds a folder, builds a file name and writes the two pictures there. takeScreenshot is the way
// in: it asks screenshotFolder for a place, makes a name from the local time and hands both to
// writeScreenshot, which also takes a folder and name of the caller's own. Failures come back as
// false or as an empty folder string, and takeScreenshot turns them into words for its caller.
constexpr int BigWidth = 1280;
constexpr int BigHeight = 960;
constexpr size_t MaxPath = 4096;

// One picture into path, whole or not at all: made in memory, then written beside and renamed.
bool writeWhole(const std::string& path, int width, int height, const uint8_t* pixels,
                const uint8_t* palette) {
    static std::vector<uint8_t> png;
    return capture::encodeIndexedPng(png, width, height, pixels, palette) &&
           host::replaceFile(path, png.data(), png.size());
}

} // namespace

namespace sdl {

bool writeScreenshot(const pc::VideoState& video, const char* folder, const char* stem) {
    static uint8_t small[platform::ScreenBytes];
    static uint8_t big[BigWidth * BigHeight];
    uint8_t palette[768];
    if (video.mode == 0x13) {
        int shift = (video.panning & 7) / 2; // the panning counts half pixels, as presented
        for (int i = 0; i < platform::ScreenBytes; ++i)
            small[i] = i + shift < platform::ScreenBytes ? video.screen[i + shift] : 0;
        for (int i = 0; i < 768; ++i)
            palette[i] = pc::dacTo8(video.dac[i]);
    } else {
        std::memset(small, 0, sizeof small); // text mode shows black
        std::memset(palette, 0, sizeof palette);
    }
    for (int y = 0; y < BigHeight; ++y) {
        const uint8_t* row = small + (y * platform::ScreenHeight / BigHeight) * 320;
        for (int x = 0; x < BigWidth; ++x)
            big[y * BigWidth + x] = row[x * platform::ScreenWidth / BigWidth];
    }
    if (!host::makeFolders(folder))
        return false;
    // A screenshot is both files or neither: the first goes again when the second fails.
    std::string first = std::string(folder) + "/" + stem + ".png";
    std::string second = std::string(folder) + "/" + stem + "-1280x960.png";
    if (!writeWhole(first, 320, 200, small, palette))
        return false;
    if (writeWhole(second, BigWidth, BigHeight, big, palette))
        return true;
    std::remove(first.c_str());
    return false;
}

void screenshotFolder(char* folder, size_t size) {
    const char* env = std::getenv("XDG_PICTURES_DIR");
    std::string pictures;
    int n = -1;
    if (env && env[0] == '/') {
        n = std::snprintf(folder, size, "%s/shiftfight", env);
    } else if (!(pictures = host::userDirsFolder("XDG_PICTURES_DIR")).empty()) {
        n = std::snprintf(folder, size, "%s/shiftfight", pictures.c_str());
    } else if (host::dataFolder()[0]) {
        n = std::snprintf(folder, size, "%s/screenshots", host::dataFolder());
    }
    if (n < 0 || size_t(n) >= size)
        folder[0] = 0;
}

bool takeScreenshot(const pc::VideoState& video, char* name, size_t size) {
    char folder[MaxPath];
    screenshotFolder(folder, sizeof folder);
    if (!folder[0]) {
        std::snprintf(name, size, "no folder for screenshots");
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
        // The extra 100 bytes hold the slash, the unique name (79 characters at most) and ".png"
        // after the longest folder.
        char path[MaxPath + 100];
        std::snprintf(path, sizeof path, "%s/%s.png", folder, unique);
        struct stat st;
        if (stat(path, &st) != 0)
            break;
        std::snprintf(unique, sizeof unique, "%s-%d", stem, k);
    }
    if (!writeScreenshot(video, folder, unique)) {
        std::snprintf(name, size, "cannot write into %s", folder);
        return false;
    }
    std::snprintf(name, size, "%s/%s.png", folder, unique);
    return true;
}

} // namespace sdl
