// scene_fuzzer — any bytes as a scene file: the loader either refuses them or gives a scene whose
// every sequence can be started and stepped, and whose every image drawn, without a read or write
// outside the scene area, the work buffer or the screen.
#include <cstring>
#include <memory>

#include "gfx/screen_draw.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "scene/sequence_player.h"

namespace {

uint8_t* area = new uint8_t[slf::SceneAreaBytes];
Scene* scene = new Scene;
uint8_t* work = new uint8_t[320 * 133];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > slf::SceneAreaBytes)
        return 0;
    std::memcpy(area, data, size);
    LoadReport r = resolveScene(*scene, area, uint32_t(size));
    if (r.result != LoadResult::Ok)
        return 0;
    if (scene->backgroundLength == 0)
        std::memset(scene->background, 0, 320 * 133);
    SequencePlayer player{};
    player.workBuffer = work;
    int16_t count = scene->sequenceCount < 64 ? scene->sequenceCount : 64;
    for (int16_t n = 0; n < count; ++n) {
        stopAllSequences(player, *scene);
        startSequence(player, *scene, n, int16_t(n * 37 - 300), int16_t(n * 13 - 100), n);
        for (int step = 0; step < 8 && player.activeCount > 0; ++step)
            stepSequences(player, *scene);
    }
    // Up to four at once, as the player allows.
    stopAllSequences(player, *scene);
    for (int16_t n = 0; n < count && n < 4; ++n)
        startSequence(player, *scene, n, 0, 0, 0);
    stepSequences(player, *scene);
    int16_t images = scene->imageCount < 32 ? scene->imageCount : 32;
    for (int16_t i = 0; i < images; ++i) {
        Image img = sceneImage(*scene, i);
        drawImage(img, int16_t(i * 17 - 40), int16_t(i * 11 - 30));
        drawCell(img, int16_t(i * 9), int16_t(i * 7), i, 6);
    }
    drawClock(sceneImageOrNone(*scene, 12), 754);
    char name[16] = "fuzz me please";
    drawName(sceneImageOrNone(*scene, 12), name, 10, 10);
    drawTwoDigits(sceneImageOrNone(*scene, 11), 42, 100, 100);
    return 0;
}
