// main_sdl.cpp — shiftfight in a window: the game on the SDL backend, with the real clock, the
// keyboard and the speaker's sound. It takes no arguments and reads its six scene files from the
// current directory. Closing the window (or SIGINT/SIGTERM) at any moment ends it in order, with
// exit status 0; a fatal "read error" or "no memory" closes the window first and ends with 10.
#include "game/flow.h"
#include "platform/platform.h"

int main() {
    if (!platform::init())
        return 1; // no display to play on; the backend has said why on standard error
    int status = runGame();
    platform::shutdown();
    return status;
}
