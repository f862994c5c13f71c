// sfx_play_main.cpp — sfx-play: plays the tune or an effect through the SDL audio device, in a
// small window that can be closed to stop it. Takes the same arguments as sfx, with --play.
#include <cinttypes>
#include <cstdio>

#include "platform/pc/speaker.h"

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
    pc::SpeakerStats stats = pc::speakerStats();
    if (stats.samplesPlayed == 0) {
        std::fputs("sfx-play: no sound device; nothing was heard\n", stderr);
    } else {
        std::fprintf(stderr,
                     "sfx-play: %" PRIu64 " samples played, %" PRIu64 " writes late, %" PRIu64
                     " lost\n",
                     stats.samplesPlayed, stats.lateWrites, stats.lostWrites);
    }
    return 0;
}
