// sdl_screenshot.cpp — F12 and Print Screen: the picture as the game made it, in its own
// colours. The small file is the exact picture (320 x 200 palette indices with the DAC's
// palette), the large one the same at 4:3 (each pixel 4 wide and 4 or 5 tall, nearest), as
// the window's sharp mode shows it. Both are indexed PNGs: a pixel keeps its palette index.
#include "platform/sdl/sdl_screenshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/capture/png_write.h"
#include "platform/host/host_folders.h"
#include "platform/pc/picture.h"
#include "platform/sdl/sdl_launch.h"

namespace {

constexpr int BigWidth = 1280;
constexpr int BigHeight = 960;
constexpr size_t MaxPath = 4096;

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs, with $HOME put in.
bool picturesFromUserDirs(char* out, size_t size) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return false;
    char path[MaxPath];
    if (xdg && xdg[0] == '/') {
        std::snprintf(path, sizeof path, "%s/user-dirs.dirs", xdg);
    } else {
        std::snprintf(path, sizeof path, "%s/.config/user-dirs.dirs", home);
    }
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char line[1024];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        const char* key = "XDG_PICTURES_DIR=\"";
        if (std::strncmp(line, key, std::strlen(key)) != 0)
            continue;
        char* value = line + std::strlen(key);
        char* end = std::strchr(value, '"');
        if (!end)
            break;
        *end = 0;
        int n;
        if (std::strncmp(value, "$HOME", 5) == 0) {
            n = std::snprintf(out, size, "%s%s", home, value + 5);
        } else {
            n = std::snprintf(out, size, "%s", value);
        }
        found = n > 0 && size_t(n) < size && out[0] == '/';
    }
    std::fclose(f);
    return found;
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
    char path[MaxPath];
    std::snprintf(path, sizeof path, "%s/%s.png", folder, stem);
    if (!capture::writeIndexedPng(path, 320, 200, small, palette))
        return false;
    std::snprintf(path, sizeof path, "%s/%s-1280x960.png", folder, stem);
    return capture::writeIndexedPng(path, BigWidth, BigHeight, big, palette);
}

void screenshotFolder(char* folder, size_t size) {
    char pictures[MaxPath];
    const char* env = std::getenv("XDG_PICTURES_DIR");
    int n = -1;
    if (env && env[0] == '/') {
        n = std::snprintf(folder, size, "%s/shiftfight", env);
    } else if (picturesFromUserDirs(pictures, sizeof pictures)) {
        n = std::snprintf(folder, size, "%s/shiftfight", pictures);
    } else if (dataFolder()[0]) {
        n = std::snprintf(folder, size, "%s/screenshots", dataFolder());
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
