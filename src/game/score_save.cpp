// score_save.cpp — the locked, checked, one-write save of fin.slf's image 16.
#include "game/score_save.h"

#include <cstring>

#include "common/scene_contract.h"
#include "game/results.h"
#include "game/score_carrier.h"
#include "platform/platform.h"
#include "scene/scene_check.h"

namespace {

namespace fin = contract::fin;

struct OpenFile {
    int handle = platform::NoFile;
    ~OpenFile() { platform::closeFile(handle); } // also lets go of the lock
};

// The file's bytes at [position, position + n) equal the loaded ones.
bool sameAsLoaded(int handle, const Scene& scene, uint32_t position, uint32_t n) {
    uint8_t onDisk[slf::HeaderBytes];
    if (n > sizeof onDisk || !platform::readFileAt(handle, position, onDisk, n))
        return false;
    return std::memcmp(onDisk, scene.area + position, n) == 0;
}

} // namespace

bool saveScoreRecord(const char* path, Scene& scene, const uint8_t* tableAtLoad, int row) {
    if (scene.fileInode == 0 || row < 0 || row >= fin::ScoreRows)
        return false;
    ScoreCarrier carrier = findScoreCarrier(scene.area, scene.fileLength);
    if (carrier.state != CarrierState::Ok)
        return false;
    // The very file that was loaded, and only while this game holds its lock.
    OpenFile file;
    file.handle = platform::openLockedFile(
        path, platform::FileIdentity{scene.fileDevice, scene.fileInode, scene.fileLength});
    if (file.handle == platform::NoFile)
        return false;
    // Under the lock: the layout that says where the record lies must still be the loaded one.
    SceneLayout l = sceneLayout(scene.area);
    uint32_t entry = uint32_t(l.imageTable) + uint32_t(ScoreImage) * slf::ImageEntryBytes;
    if (!sameAsLoaded(file.handle, scene, 0, slf::HeaderBytes) ||
        !sameAsLoaded(file.handle, scene, entry, slf::ImageEntryBytes) ||
        !sameAsLoaded(file.handle, scene, carrier.record, slf::ImageHeaderBytes))
        return false;
    uint8_t* table = scene.area + carrier.table;
    uint8_t now[ScoreTableBytes];
    if (!platform::readFileAt(file.handle, carrier.table, now, sizeof now))
        return false;
    if (std::memcmp(now, tableAtLoad, ScoreTableBytes) != 0) {
        // Another game saved meanwhile: its table stands, and this fight's row goes in only
        // where it beats the row found there.
        uint8_t ours[ScoreEntryBytes];
        std::memcpy(ours, table + row * ScoreEntryBytes, ScoreEntryBytes);
        std::memcpy(table, now, ScoreTableBytes);
        const uint8_t* theirs = now + row * ScoreEntryBytes;
        if (fightTakesRow(slf::readS16(theirs + fin::ScoreSecondsAt),
                          slf::readS16(theirs + fin::ScoreDamageAt),
                          slf::readS16(ours + fin::ScoreSecondsAt),
                          slf::readS16(ours + fin::ScoreDamageAt)))
            std::memcpy(table + row * ScoreEntryBytes, ours, ScoreEntryBytes);
    }
    return platform::writeFileAt(file.handle, carrier.record, scene.area + carrier.record,
                                 carrier.recordLength);
}
