// sdl_render_cache.cpp — the kept answer about the GL driver: its key from file stats and the
// environment, and the small text file it is kept in.
#include "platform/sdl/sdl_render_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"

namespace {

// keptVerdict compares this title together with the key, so a file that starts with any other
// title reads as Unknown. A change to the file's layout needs a new title here.
constexpr const char* CacheTitle = "shiftfight renderer cache 1\n";
// Far more than a key of a few dozen lines needs.
constexpr size_t MaxCacheBytes = 262144;

// The variables that can change which GL driver SDL loads or what it draws with: SDL's own, the
// GL loader's and Mesa's, NVIDIA's, and where libraries and the display are found.
bool countsForTheDriver(const std::string& name) {
    // Matched at the start of the name only, so "__GL" also takes in names that begin with "__GLX"
    // or "__GLVND".
    static const char* const prefixes[] = {"SDL_",  "LIBGL_", "MESA_", "GALLIUM_", "__GL",
                                           "__EGL", "__NV",   "DRI_",  "EGL_"};
    static const char* const names[] = {"DISPLAY", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH",
                                        "LD_PRELOAD"};
    for (const char* p : prefixes) {
        if (name.compare(0, std::strlen(p), p) == 0)
            return true;
    }
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// A value on one line of the key: a line break in it would start a line of its own.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

std::string fileLine(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a library link that is pointed at another file gets that
    // file's inode, size and times, and the key changes.
    if (::stat(path.c_str(), &st) != 0)
        return "file " + oneLine(path) + " missing\n";
    char numbers[160];
    // The change time is there beside the modification time because a file put in place with its
    // old modification time kept still gets a new change time.
    std::snprintf(numbers, sizeof numbers, " %llu %llu %lld %lld.%09ld %lld.%09ld\n",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                  static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return "file " + oneLine(path) + numbers;
}

// The names in a folder that start with one of the prefixes (none when it cannot be read).
std::vector<std::string> namesIn(const char* folder, std::initializer_list<const char*> prefixes) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder);
    if (!dir)
        return found;
    while (const dirent* e = ::readdir(dir)) {
        for (const char* p : prefixes) {
            // An empty prefix has length 0 and matches every name, "." and ".." included;
            // driverFiles lists a whole folder that way and drops those two itself.
            if (std::strncmp(e->d_name, p, std::strlen(p)) == 0)
                found.emplace_back(e->d_name);
        }
    }
    ::closedir(dir);
    // readdir promises no order; without the sort an unchanged folder could give a different key.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

namespace sdl {

const char* verdictWord(RendererVerdict verdict) {
    switch (verdict) {
    case RendererVerdict::None:
        return "none";
    case RendererVerdict::CpuGl:
        return "cpu-gl";
    case RendererVerdict::Accelerated:
        return "accelerated";
    case RendererVerdict::Unknown:
        break;
    }
    return "unknown";
}

RendererVerdict verdictFromWord(const std::string& word) {
    // Compares with verdictWord's own words, so the two directions can't drift apart. A verdict
    // added to the enum must be added to this list too, or it reads back as Unknown.
    for (RendererVerdict v :
         {RendererVerdict::None, RendererVerdict::CpuGl, RendererVerdict::Accelerated}) {
        if (word == verdictWord(v))
            return v;
    }
    return RendererVerdict::Unknown;
}

bool hasGpuNodes(const char* folder) {
    return !namesIn(folder, {"card", "renderD"}).empty();
}

bool hasNvidiaNodes(const char* folder) {
    return !namesIn(folder, {"nvidia"}).empty();
}

std::string driverKey(const std::vector<std::string>& files, char* const* environment,
                      const std::vector<std::string>& extra) {
    std::string key;
    for (const std::string& f : files)
        key += fileLine(f);
    std::vector<std::string> vars;
    for (char* const* e = environment; e && *e; ++e) {
        std::string entry = *e;
        // The name is what stands before the first '='; an entry without one is taken whole.
        // "LIBGL_DEBUG=verbose" is judged as "LIBGL_DEBUG" and kept as the line "env
        // LIBGL_DEBUG=verbose".
        if (countsForTheDriver(entry.substr(0, entry.find('='))))
            vars.push_back("env " + oneLine(entry) + "\n");
    }
    std::sort(vars.begin(), vars.end());
    for (const std::string& v : vars)
        key += v;
    // These lines keep the caller's order. Each part of the key ends in a line break, which lets
    // keptVerdict and keepVerdict put "verdict " straight after it.
    for (const std::string& x : extra)
        key += oneLine(x) + "\n";
    return key;
}

std::vector<std::string> driverFiles(const std::string& sdlLibrary) {
    std::vector<std::string> files = {"/etc/ld.so.cache", "/usr/share/glvnd/egl_vendor.d",
                                      "/etc/glvnd/egl_vendor.d"};
    size_t slash = sdlLibrary.rfind('/');
    // With no folder in the path, or only the root, there is nowhere to look beside the library,
    // and just the fixed files count.
    if (slash == std::string::npos || slash == 0)
        return files;
    std::string dir = sdlLibrary.substr(0, slash);
    files.push_back(sdlLibrary);
    // The folder's own times change when an entry is added, removed or renamed in it.
    files.push_back(dir);
    for (const char* lib :
         {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLX_nvidia.so.0",
          "libGLdispatch.so.0", "libOpenGL.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
          "libEGL_nvidia.so.0", "libGLESv2.so.2", "libglapi.so.0"}) {
        // Added whether it exists or not: a "missing" line turns into numbers once the library is
        // installed, which changes the key.
        files.push_back(dir + "/" + lib);
    }
    std::string dri = dir + "/dri";
    files.push_back(dri);
    for (const std::string& name : namesIn(dri.c_str(), {""})) {
        if (name != "." && name != "..")
            files.push_back(dri + "/" + name);
    }
    return files;
}

RendererVerdict keptVerdict(const std::string& path, const std::string& key) {
    std::string text;
    if (host::readRegularFile(path.c_str(), MaxCacheBytes, text) != host::ReadResult::Ok)
        return RendererVerdict::Unknown;
    // Title, key and "verdict " must match byte for byte from the start of the file, so one
    // changed size or time anywhere in the key makes the answer Unknown.
    std::string expected = std::string(CacheTitle) + key + "verdict ";
    if (text.compare(0, expected.size(), expected) != 0)
        return RendererVerdict::Unknown;
    // The word must end in a line break, so a file cut off inside it counts as no answer. From
    // "verdict cpu-gl\ngl ..." the word is "cpu-gl"; the gl line is not read.
    size_t end = text.find('\n', expected.size());
    if (end == std::string::npos)
        return RendererVerdict::Unknown;
    return verdictFromWord(text.substr(expected.size(), end - expected.size()));
}

bool keepVerdict(const std::string& path, const std::string& key, RendererVerdict verdict,
                 const std::string& glRenderer) {
    size_t slash = path.rfind('/');
    // A path with no slash, or with its only slash at the front, has no folder to make.
    if (slash != std::string::npos && slash > 0 && !host::makeFolders(path.substr(0, slash)))
        return false;
    std::string text = std::string(CacheTitle) + key + "verdict " + verdictWord(verdict) + "\ngl " +
                       oneLine(glRenderer) + "\n";
    return host::replaceFile(path, text.data(), text.size());
}

} // namespace sdl
