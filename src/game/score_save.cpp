// score_save.cpp — the locked, checked, one-write save of fin.slf's image 16.
#include "game/score_save.h"

#include <cstring>
#include <memory>

#include "common/scene_contract.h"
#include "platform/platform.h"
#include "scene/scene_check.h"
#include "scene/score_carrier.h"
#include "scene/score_rule.h"

namespace {

namespace fin = contract::fin;
using fin::ScoreEntryBytes;
using fin::ScoreImage;
using fin::ScoreTableBytes;

const char* const Unsaveable = "this fin.slf cannot keep high scores";
const char* const Changed = "the file changed and could not be read again";
const char* const Unusable = "the fin.slf now in its place is not one the game can save into";
const char* const Refused = "the disk refused the write";

struct OpenFile {
    int handle = platform::NoFile;
    ~OpenFile() { platform::closeFile(handle); } // also lets go of the lock
};

ScoreSaveResult failed(const char* reason) {
    return ScoreSaveResult{false, reason};
}

const char* lockProblem(platform::LockResult result) {
    switch (result) {
    case platform::LockResult::Missing:
        return "the file is gone";
    case platform::LockResult::NotAFile:
        return "fin.slf is not a regular file";
    case platform::LockResult::Busy:
        return "another program holds the file";
    case platform::LockResult::Failed:
    case platform::LockResult::Ok:
        break;
    }
    return "the file cannot be opened for writing";
}

// The file's bytes at [position, position + n) equal the loaded ones.
bool sameAsLoaded(int handle, const Scene& scene, uint32_t position, uint32_t n) {
    uint8_t onDisk[slf::HeaderBytes];
    if (n > sizeof onDisk || !platform::readFileAt(handle, position, onDisk, n))
        return false;
    return std::memcmp(onDisk, scene.area + position, n) == 0;
}

// Records this fight's row (ours) into the table found in the file (now, which becomes table):
// it goes in only where it beats the row found there.
void recordInto(uint8_t* table, const uint8_t* now, const uint8_t* ours, int row) {
    std::memcpy(table, now, ScoreTableBytes);
    const uint8_t* theirs = now + row * ScoreEntryBytes;
    if (fightTakesRow(
            slf::readS16(theirs + fin::ScoreSecondsAt), slf::readS16(theirs + fin::ScoreDamageAt),
            slf::readS16(ours + fin::ScoreSecondsAt), slf::readS16(ours + fin::ScoreDamageAt)))
        std::memcpy(table + row * ScoreEntryBytes, ours, ScoreEntryBytes);
}

// The loaded file, still under the path: written only where its layout is still the loaded one.
ScoreSaveResult saveIntoLoaded(int handle, Scene& scene, const ScoreCarrier& carrier,
                               const uint8_t* tableAtLoad, int row) {
    SceneLayout l = sceneLayout(scene.area);
    uint32_t entry = uint32_t(l.imageTable) + uint32_t(ScoreImage) * slf::ImageEntryBytes;
    if (!sameAsLoaded(handle, scene, 0, slf::HeaderBytes) ||
        !sameAsLoaded(handle, scene, entry, slf::ImageEntryBytes) ||
        !sameAsLoaded(handle, scene, carrier.record, slf::ImageHeaderBytes))
        return failed(Changed);
    uint8_t* table = scene.area + carrier.table;
    uint8_t now[ScoreTableBytes];
    if (!platform::readFileAt(handle, carrier.table, now, sizeof now))
        return failed(Changed);
    if (std::memcmp(now, tableAtLoad, ScoreTableBytes) != 0) {
        // Another game saved meanwhile: its table stands.
        uint8_t ours[ScoreEntryBytes];
        std::memcpy(ours, table + row * ScoreEntryBytes, ScoreEntryBytes);
        recordInto(table, now, ours, row);
    }
    if (!platform::writeFileAt(handle, carrier.record, scene.area + carrier.record,
                               carrier.recordLength))
        return failed(Refused);
    return ScoreSaveResult{true, ""};
}

// Another file under the path (an install replaced the loaded one): read whole under the lock,
// checked as the loader checks a scene, and this fight's row recorded into its own table.
ScoreSaveResult saveIntoReplaced(int handle, uint32_t length, Scene& scene,
                                 const ScoreCarrier& loaded, int row) {
    if (length > slf::SceneAreaBytes)
        return failed(Unusable);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length > 0 ? length : 1]);
    if (!platform::readFileAt(handle, 0, bytes.get(), length))
        return failed(Changed);
    if (checkSceneBytes(bytes.get(), length, nullptr, nullptr) != 0)
        return failed(Unusable);
    ScoreCarrier carrier = findScoreCarrier(bytes.get(), length);
    if (carrier.state != CarrierState::Ok)
        return failed(Unusable);
    uint8_t* table = bytes.get() + carrier.table;
    uint8_t now[ScoreTableBytes], ours[ScoreEntryBytes];
    std::memcpy(now, table, ScoreTableBytes);
    std::memcpy(ours, scene.area + loaded.table + row * ScoreEntryBytes, ScoreEntryBytes);
    recordInto(table, now, ours, row);
    if (!platform::writeFileAt(handle, carrier.record, bytes.get() + carrier.record,
                               carrier.recordLength))
        return failed(Refused);
    // The game goes on with the table now saved, as after any save.
    std::memcpy(scene.area + loaded.table, table, ScoreTableBytes);
    return ScoreSaveResult{true, ""};
}

} // namespace

ScoreSaveResult saveScoreRecord(const char* path, Scene& scene, const uint8_t* tableAtLoad,
                                int row) {
    if (scene.fileInode == 0 || row < 0 || row >= fin::ScoreRows)
        return failed(Unsaveable);
    ScoreCarrier carrier = findScoreCarrier(scene.area, scene.fileLength);
    if (carrier.state != CarrierState::Ok)
        return failed(Unsaveable);
    // Only while this game holds the lock of the file the path names.
    platform::LockedFile locked = platform::openLockedFile(path);
    if (locked.result != platform::LockResult::Ok)
        return failed(lockProblem(locked.result));
    OpenFile file;
    file.handle = locked.handle;
    const platform::FileIdentity& id = locked.identity;
    if (id.device == scene.fileDevice && id.inode == scene.fileInode) {
        if (id.length != scene.fileLength)
            return failed(Changed);
        return saveIntoLoaded(file.handle, scene, carrier, tableAtLoad, row);
    }
    return saveIntoReplaced(file.handle, id.length, scene, carrier, row);
}
