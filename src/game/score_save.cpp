// score_save.cpp — the locked, checked, one-write save of fin.slf's image 16.
#include "game/score_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "game/results.h"
#include "game/score_carrier.h"
#include "scene/scene_check.h"
#include "scene/scene_contract.h"

namespace {

namespace fin = contract::fin;

constexpr int LockTries = 40;             // another game's save holds the lock for a moment only
constexpr long LockPauseNanos = 50000000; // 50 ms between tries: two seconds in all

struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd); // also lets go of the lock
    }
};

bool readAt(int fd, uint8_t* to, size_t n, uint32_t position) {
    while (n > 0) {
        ssize_t got = ::pread(fd, to, n, off_t(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        n -= size_t(got);
        position += uint32_t(got);
    }
    return true;
}

bool writeAt(int fd, const uint8_t* from, size_t n, uint32_t position) {
    ssize_t put;
    do {
        put = ::pwrite(fd, from, n, off_t(position));
    } while (put < 0 && errno == EINTR);
    return put == ssize_t(n);
}

bool lockFile(int fd) {
    for (int i = 0; i < LockTries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        struct timespec pause = {0, LockPauseNanos};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

// The file's bytes at [position, position + n) equal the loaded ones.
bool sameAsLoaded(int fd, const Scene& scene, uint32_t position, uint32_t n) {
    uint8_t onDisk[slf::HeaderBytes];
    if (n > sizeof onDisk || !readAt(fd, onDisk, n, position))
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
    // An existing regular file only: never created, truncated or waited on.
    OpenFile file;
    file.fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return false;
    struct stat st;
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        uint64_t(st.st_dev) != scene.fileDevice || uint64_t(st.st_ino) != scene.fileInode ||
        uint64_t(st.st_size) != scene.fileLength)
        return false;
    if (!lockFile(file.fd))
        return false;
    // Under the lock: the layout that says where the record lies must still be the loaded one.
    SceneLayout l = sceneLayout(scene.area);
    uint32_t entry = uint32_t(l.imageTable) + uint32_t(ScoreImage) * slf::ImageEntryBytes;
    if (!sameAsLoaded(file.fd, scene, 0, slf::HeaderBytes) ||
        !sameAsLoaded(file.fd, scene, entry, slf::ImageEntryBytes) ||
        !sameAsLoaded(file.fd, scene, carrier.record, slf::ImageHeaderBytes))
        return false;
    uint8_t* table = scene.area + carrier.table;
    uint8_t now[ScoreTableBytes];
    if (!readAt(file.fd, now, sizeof now, carrier.table))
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
    if (!writeAt(file.fd, scene.area + carrier.record, carrier.recordLength, carrier.record))
        return false;
    return ::fdatasync(file.fd) == 0;
}
