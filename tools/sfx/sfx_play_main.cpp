// sfx_play_main.cpp — sfx-play: plays the tune or an effect through the SDL audio device, in a
// small window that can be closed to stop it. Takes the same arguments as sfx, with --play.
#include <cstdio>

#include "sfx_run.h"

int main(int argc, char** argv) {
    SfxRequest request;
    if (!parseSfxArgs(argc, argv, request))
        return 2;
    if (!request.play) {
        std::fputs("sfx-play: plays only (--play); sfx writes files\n", stderr);
        return 2;
    }
    if (runSfx(request) == 0) {
        std::fputs("sfx-play: the window could not be opened\n", stderr);
        return 1;
    }
    return 0;
}
