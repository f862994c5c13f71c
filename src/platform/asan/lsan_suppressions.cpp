// lsan_suppressions.cpp — built into every program that links the window backend when it is
// built with the address sanitizer: the system libraries under SDL keep some memory to the end of
// the process on purpose (libdbus's connection and type caches, the X and GL drivers' tables),
// which the leak checker would report at every orderly exit. Only those libraries are excused; a
// leak in the game's own code still fails the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:dri.so\n"
           "leak:libfontconfig.so\n";
}
