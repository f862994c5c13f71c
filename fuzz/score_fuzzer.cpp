// score_fuzzer — any bytes as fin.slf, and a won fight saved into it: the save writes only where
// it may (a table in the data section that overlaps nothing), the file keeps its length, differs
// at most within image 16's record and loads again with the very table the game holds; a file it
// may not write stays byte for byte as it was. The first bytes choose the row, time and cells.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "game/game_state.h"
#include "game/results.h"
#include "scene/scene.h"
#include "scene/score_carrier.h"

namespace {

uint8_t* area = new uint8_t[slf::SceneAreaBytes + 64];
Scene* again = new Scene;
uint8_t* againArea = new uint8_t[slf::SceneAreaBytes];

std::vector<uint8_t> readBack(const char* path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return out;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    std::fclose(f);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > slf::SceneAreaBytes + 4)
        return 0;
    static bool moved = chdir(fuzzFolder().c_str()) == 0; // the game saves into ./fin.slf
    FUZZ_CHECK(moved);
    int row = data[0] % 3;
    int32_t seconds = int32_t(data[1] | data[2] << 8);
    int16_t energy = int16_t(data[3] % 33);
    data += 4;
    size -= 4;
    fuzzWrite("fin.slf", data, size);
    gameState.sceneArea = area;
    if (readScene(gameState.scene, area, "fin.slf").result != LoadResult::Ok)
        return 0;
    ScoreCarrier carrier = findScoreCarrier(area, gameState.scene.fileLength);
    gameState.menuChoice = int16_t(row);
    gameState.elapsedSeconds = seconds;
    gameState.playerEnergy = energy;
    bool record = recordResult();
    FUZZ_CHECK(record == false || carrier.state != CarrierState::Missing);
    if (!record)
        return 0;
    ScoreEntry entry;
    FUZZ_CHECK(scoreTableRow(row, entry));
    std::memcpy(entry.name, "FUZZ", 5);
    bool saved = saveScoreTable();
    std::vector<uint8_t> after = readBack("fin.slf");
    FUZZ_CHECK(after.size() == size);
    if (!saved || carrier.state != CarrierState::Ok) {
        FUZZ_CHECK(!saved);
        FUZZ_CHECK(std::memcmp(after.data(), data, size) == 0);
        return 0;
    }
    for (size_t i = 0; i < size; ++i) {
        if (after[i] != data[i])
            FUZZ_CHECK(i >= carrier.record && i < uint64_t(carrier.record) + carrier.recordLength);
    }
    // It loads again, with the table the game holds.
    FUZZ_CHECK(readScene(*again, againArea, "fin.slf").result == LoadResult::Ok);
    FUZZ_CHECK(std::memcmp(againArea + carrier.table, area + carrier.table, ScoreTableBytes) == 0);
    return 0;
}
