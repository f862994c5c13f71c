// sdl_render_cache.h — what the window learnt about the machine's OpenGL driver, kept between
// starts so that a start can choose its renderer without loading the driver to ask.
//
// An answer is kept with a key: the state of the files that decide which GL driver is loaded
// (the dynamic linker's cache, the GL and EGL libraries beside SDL's, the DRI drivers), the
// environment variables SDL, Mesa and the GL loader read, and the GPU device nodes there are.
// A key that differs from the kept one (a driver updated, a variable set, a GPU added) means
// nothing is known. None of this loads a GL library. (Not built for Windows, whose window makes
// its renderer and looks: only namesCpuGl is used there.)
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sdl {

// What an accelerated renderer for the window turns out to be.
enum class RendererVerdict : uint8_t {
    Unknown,     // not known: ask by making one
    None,        // no accelerated renderer can be made
    CpuGl,       // an OpenGL one that draws on the CPU: the window draws into its surface instead
    Accelerated, // any other: the window uses it
};

// The word a verdict is written as ("none", "cpu-gl", "accelerated"); "unknown" for Unknown.
const char* verdictWord(RendererVerdict verdict);
// The verdict a word names; Unknown for anything else.
RendererVerdict verdictFromWord(const std::string& word);

// Whether a renderer of this SDL name ("opengl", "opengles2"...) whose GL_RENDERER string is
// glRenderer (nullptr: none) is drawn by the CPU: Mesa's llvmpipe, softpipe or swrast. (Here, so
// a system that keeps no answer asks the same.)
inline bool namesCpuGl(const char* rendererName, const char* glRenderer) {
    if (!rendererName || !glRenderer || std::strncmp(rendererName, "opengl", 6) != 0)
        return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (std::strstr(glRenderer, soft))
            return true;
    }
    return false;
}

// Whether the folder holds a GPU's device node (DRM's card or render nodes; "/dev/dri").
bool hasGpuNodes(const char* folder);
// NVIDIA's proprietary driver's nodes ("/dev", nvidia0...).
bool hasNvidiaNodes(const char* folder);

// The key: one line for each file (its device, inode, size and times, or "missing"), one for
// each environment variable of the given ones whose name counts (in sorted order), and the
// given extra lines.
std::string driverKey(const std::vector<std::string>& files, char* const* environment,
                      const std::vector<std::string>& extra);
// The files that decide the GL driver on this machine, found from the folder SDL's library was
// loaded from (sdlLibrary: its path; empty when not known).
std::vector<std::string> driverFiles(const std::string& sdlLibrary);

// The verdict kept at path for this key; Unknown when there is none, the file is damaged or it
// was kept for another key.
RendererVerdict keptVerdict(const std::string& path, const std::string& key);
// Keeps the verdict for the key (glRenderer for whoever reads the file), replacing the file
// whole; makes the folder. False when it could not be written.
bool keepVerdict(const std::string& path, const std::string& key, RendererVerdict verdict,
                 const std::string& glRenderer);

} // namespace sdl
