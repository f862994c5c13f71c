// sdl_render_choice.cpp — the window's renderer, or none where the CPU draws the picture better.
//
// An OpenGL renderer that the GL library draws on the CPU (a machine or a virtual one without a
// GPU: Mesa's llvmpipe, softpipe, swrast) costs several times what drawing into the window's
// surface does, and looks the same; unless a driver was asked for by name, the window draws into
// its surface there. Making such a renderer to find out would load the GL driver (LLVM, its
// threads, tens of megabytes) into the game for good, so the answer is kept between starts
// (sdl_render_cache.h). With nothing kept, a machine with no GPU device asks a child process
// (sdl_probe_child.h) while the window opens; a machine with one makes the renderer and looks,
// which is what it would make anyway. A kept answer that turns out wrong is mended on the spot.
#include "platform/sdl/sdl_render_choice.h"

#include <cstring>
#include <string>

#include "platform/sdl/sdl_render_cache.h"

#ifndef _WIN32
// Keeping the answer and asking a child: not on Windows, where the window makes its renderer and
// looks at it each time (no Mesa on the CPU to be feared there).
#include <dlfcn.h>
#include <unistd.h>

#include "platform/host/host_folders.h"
#include "platform/sdl/sdl_probe_child.h"

extern char** environ;
#define SHIFTFIGHT_KEEPS_RENDERER_ANSWER 1
#endif

namespace {

struct Choice {
    bool lookedAhead = false; // rendererLookAhead ran for the window about to open
#ifdef SHIFTFIGHT_KEEPS_RENDERER_ANSWER
    sdl::ProbeChild probe;
#endif
    std::string path; // where the answer is kept; empty: nowhere
    std::string key;
    sdl::RendererVerdict kept = sdl::RendererVerdict::Unknown;
    // What this start found out, to keep when the window closes.
    sdl::RendererVerdict found = sdl::RendererVerdict::Unknown;
    std::string foundGl;
};

Choice choice;

bool softwareAskedFor() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

bool driverNamed() {
    return SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
}

// GL_RENDERER of the renderer's context, or nullptr for a renderer that is not OpenGL's.
const char* glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    return getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
}

sdl::RendererVerdict verdictOf(SDL_Renderer* renderer) {
    if (!renderer)
        return sdl::RendererVerdict::None;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return sdl::RendererVerdict::Accelerated;
    return sdl::namesCpuGl(info.name, glRendererName(renderer)) ? sdl::RendererVerdict::CpuGl
                                                                : sdl::RendererVerdict::Accelerated;
}

#ifdef SHIFTFIGHT_KEEPS_RENDERER_ANSWER
// A probe takes a few tens of milliseconds; one that has not answered in this time never will.
constexpr uint64_t ProbeTimeoutMicros = 3000000;

// The path SDL's library was loaded from.
std::string sdlLibrary() {
    Dl_info info;
    void* init = dlsym(RTLD_DEFAULT, "SDL_Init");
    return init && dladdr(init, &info) && info.dli_fname ? info.dli_fname : "";
}

std::string currentKey() {
    SDL_version v;
    SDL_GetVersion(&v);
    std::vector<std::string> extra = {"sdl " + std::to_string(v.major) + "." +
                                      std::to_string(v.minor) + "." + std::to_string(v.patch)};
    extra.push_back(std::string("gpu-nodes ") + (sdl::hasGpuNodes("/dev/dri") ? "yes" : "no") +
                    (sdl::hasNvidiaNodes("/dev") ? " nvidia" : ""));
    return sdl::driverKey(sdl::driverFiles(sdlLibrary()), environ, extra);
}

// The probe, in the child: SDL's own choice of an accelerated renderer for a window like the
// game's (never shown), and what it turned out to be, as "verdict\nGL_RENDERER\n".
void askInChild(int fd) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        _exit(1);
    SDL_Window* window = SDL_CreateWindow(
        "", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        _exit(1);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    const char* gl = renderer ? glRendererName(renderer) : nullptr;
    std::string answer =
        std::string(sdl::verdictWord(verdictOf(renderer))) + "\n" + (gl ? gl : "") + "\n";
    ssize_t written = write(fd, answer.data(), answer.size());
    _exit(written == ssize_t(answer.size()) ? 0 : 1);
}

sdl::RendererVerdict probeVerdict(const std::string& answer, std::string& gl) {
    size_t end = answer.find('\n');
    if (end == std::string::npos)
        return sdl::RendererVerdict::Unknown;
    size_t glEnd = answer.find('\n', end + 1);
    gl = answer.substr(end + 1, glEnd == std::string::npos ? std::string::npos : glEnd - end - 1);
    return sdl::verdictFromWord(answer.substr(0, end));
}

void lookUpKept() {
    choice.path = host::xdgFolder("XDG_CACHE_HOME", ".cache");
    if (choice.path.empty())
        return;
    choice.path += "/renderer";
    choice.key = currentKey();
    choice.kept = sdl::keptVerdict(choice.path, choice.key);
}

// The probe's answer, when one was asked: its verdict (Unknown for none) and GL_RENDERER.
sdl::RendererVerdict answerAsked(std::string& gl) {
    if (choice.probe.pid < 0)
        return sdl::RendererVerdict::Unknown;
    return probeVerdict(sdl::finishProbe(choice.probe, ProbeTimeoutMicros), gl);
}

void forgetProbe() {
    sdl::finishProbe(choice.probe, 0);
}

#else
void lookUpKept() {}
sdl::RendererVerdict answerAsked(std::string&) {
    return sdl::RendererVerdict::Unknown;
}
void forgetProbe() {}
#endif

} // namespace

namespace sdl {

void rendererLookAhead() {
    forgetProbe(); // one left by a window that never opened
    choice = Choice{};
    choice.lookedAhead = true;
    if (driverNamed())
        return;
    lookUpKept();
#ifdef SHIFTFIGHT_KEEPS_RENDERER_ANSWER
    if (choice.kept != RendererVerdict::Unknown)
        return;
    // Where a GPU may answer, the renderer this start makes anyway is the quickest way to ask.
    if (hasGpuNodes("/dev/dri") || hasNvidiaNodes("/dev"))
        return;
    choice.probe = startProbe(askInChild);
#endif
}

SDL_Renderer* chooseRenderer(SDL_Window* window) {
    if (softwareAskedFor())
        return nullptr;
    if (driverNamed())
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!choice.lookedAhead)
        lookUpKept();
    choice.lookedAhead = false;
    RendererVerdict expected = choice.kept;
    if (expected == RendererVerdict::Unknown) {
        std::string gl;
        expected = answerAsked(gl);
        if (expected == RendererVerdict::CpuGl || expected == RendererVerdict::None) {
            choice.found = expected;
            choice.foundGl = gl;
            return nullptr;
        }
    }
    if (expected == RendererVerdict::CpuGl || expected == RendererVerdict::None)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    RendererVerdict found = verdictOf(renderer);
    if (found != choice.kept) {
        const char* gl = renderer ? glRendererName(renderer) : nullptr;
        choice.found = found;
        choice.foundGl = gl ? gl : "";
    }
    if (found == RendererVerdict::CpuGl) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

void rendererKeepAnswer() {
    forgetProbe();
#ifdef SHIFTFIGHT_KEEPS_RENDERER_ANSWER
    if (choice.found != RendererVerdict::Unknown && !choice.path.empty())
        keepVerdict(choice.path, choice.key, choice.found, choice.foundGl);
#endif
    choice.found = RendererVerdict::Unknown;
}

} // namespace sdl
