// lsan_suppressions.cpp — built into every program that links the window backend when it is
// built with the address sanitizer: the system libraries under SDL keep some memory to the end of
// the process on purpose (libdbus's connection and type caches, the X and GL drivers' tables),
// which the leak checker would report at every orderly exit. Only those libraries are excused; a
// leak in the game's own code still fails the run.
#include <dlfcn.h>

// The sanitizer's runtime looks this name up: it cannot be one of ours.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libfontconfig.so\n";
}

namespace {

// The GL library loads the GL driver and unloads it again when the window closes; by the time the
// leak checker runs its frames have no name left to match. Loaded once more here and never
// unloaded, the driver keeps its name. (Mesa's drivers are one file under many names.)
struct KeepTheGlDriverLoaded {
    KeepTheGlDriverLoaded() {
        const char* const drivers[] = {
#if defined(__x86_64__)
            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
#elif defined(__aarch64__)
            "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
#endif
            "/usr/lib64/dri/swrast_dri.so",
            "/usr/lib/dri/swrast_dri.so",
        };
        for (const char* driver : drivers) {
            if (dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
                break;
        }
    }
} keepTheGlDriverLoaded;

} // namespace
