// scene_fuzzer — any bytes as a scene file, through the whole read path: written to a file and
// read by the loader as the game reads it (the same verdict as for the bytes in memory), then
// every sequence started and stepped, every image drawn, the glyph text drawn, the score table
// located and the toolkit's checks of what the game needs of each of its six files, without a
// read or write outside the scene area, the work buffer or the screen.
#include <cstring>
#include <memory>

#include "fuzz/fuzz_files.h"
#include "gfx/screen_draw.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "scene/scene_check.h"
#include "scene/score_carrier.h"
#include "scene/sequence_player.h"
#include "tools/slftool/game_needs.h"

namespace {

uint8_t* area = new uint8_t[slf::SceneAreaBytes];
uint8_t* copy = new uint8_t[slf::SceneAreaBytes];
Scene* scene = new Scene;
Scene* fromMemory = new Scene;
uint8_t* work = new uint8_t[320 * 133];

void countProblem(void* context, const char*) {
    ++*static_cast<int*>(context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzFolder() + "/scene.slf";
    fuzzWrite(path, data, size);
    LoadReport r = readScene(*scene, area, path.c_str());
    // The file and the bytes get the same verdict.
    if (size <= slf::SceneAreaBytes) {
        std::memcpy(copy, data, size);
        LoadReport m = resolveScene(*fromMemory, copy, uint32_t(size));
        FUZZ_CHECK(m.result == r.result);
        int problems = 0;
        checkSceneBytes(data, uint32_t(size), countProblem, &problems);
        FUZZ_CHECK((problems == 0) == (r.result == LoadResult::Ok));
    } else {
        FUZZ_CHECK(r.result == LoadResult::NoMemory);
    }
    if (r.result != LoadResult::Ok)
        return 0;
    FUZZ_CHECK(std::memcmp(area, data, size) == 0); // the loader never writes into the bytes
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
    // Where a save would write: inside the file, or nowhere.
    ScoreCarrier carrier = findScoreCarrier(area, scene->fileLength);
    if (carrier.state != CarrierState::Missing)
        FUZZ_CHECK(uint64_t(carrier.record) + carrier.recordLength <= scene->fileLength);
    for (const char* file : {"start1.slf", "start2.slf", "drn.slf", "fin.slf"}) {
        NeedsReport needs;
        checkGameValues(*scene, needs);
        checkGameNeeds(file, *scene, needs);
    }
    return 0;
}
