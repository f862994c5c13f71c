// main_sdl.cpp — shiftfight in a window: the game on the SDL backend, with the real clock, the
// keyboard and the speaker's sound. sdl::launch answers --help and --version and picks the folder
// the six scene files are read from. Closing the window (or SIGINT/SIGTERM) at any moment ends it
// in order, with exit status 0; a fatal "read error" or "no memory" closes the window first and
// ends with 10.
#include "game/flow.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_launch.h"
#include "window_training.h"

int main(int argc, char** argv) {
    if (int status = sdl::launch(argc, argv); status >= 0)
        return status;
    registerTrainingView();
    if (!platform::init())
        return 1; // no display to play on; the backend has said why on standard error
    int status = runGame();
    platform::shutdown();
    return status;
}
