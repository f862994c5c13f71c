// screenshot.cpp — the screenshot's two pictures and their PNGs.
#include "platform/port/screenshot.h"

#include <cstdio>

#include "platform/pc/machine.h"
#include "platform/port/port_state.h"

namespace port {

// Makes a screenshot in three steps: the video state is rendered to palette indices, enlarged by
// repeating pixels, and both sizes are encoded with the same palette before the backend gets them.
void screenshotPictures(const pc::VideoState& video, ScreenshotPictures& p) {
    pc::renderIndexedPicture(video, p.small);
    for (int y = 0; y < ShotBigHeight; ++y) {
        // With 200 rows made into 960, y 0 to 4 take row 0 (4 * 200 / 960 = 0) and y 20 to 23 take
        // row 4, so rows come out 5 or 4 tall.
        const uint8_t* row =
            p.small.indices + (y * platform::ScreenHeight / ShotBigHeight) * platform::ScreenWidth;
        for (int x = 0; x < ShotBigWidth; ++x)
            p.big[y * ShotBigWidth + x] = row[x * platform::ScreenWidth / ShotBigWidth];
    }
}

bool encodeScreenshot(const pc::VideoState& video, PngEncoder encode, std::vector<uint8_t>& small,
                      std::vector<uint8_t>& big) {
    static ScreenshotPictures pictures; // 1.3 MB: not on the stack
    screenshotPictures(video, pictures);
    // A null encoder gives false, and a failed small picture skips the big one, so the buffers
    // count only on true.
    return encode &&
           encode(small, platform::ScreenWidth, platform::ScreenHeight, pictures.small.indices,
                  pictures.small.palette8) &&
           encode(big, ShotBigWidth, ShotBigHeight, pictures.big, pictures.small.palette8);
}

void takeScreenshot() {
    static std::vector<uint8_t> small, big;
    char what[4400];
    if (!backend().keepScreenshot) {
        std::snprintf(what, sizeof what, "no screenshot: nowhere to keep it");
    } else if (!encodeScreenshot(pc::lastPresented(), backend().encodePng, small, big)) {
        std::snprintf(what, sizeof what, "no screenshot: out of memory");
    } else {
        // The backend writes its own outcome into what, which is then reported like the port's
        // messages.
        backend().keepScreenshot(small, big, what, sizeof what);
    }
    std::fprintf(stderr, "shiftfight: %s\n", what);
    if (backend().notice)
        backend().notice(what);
}

} // namespace port
