// table_note.cpp — making, reading and matching the note of a build's default high-score table.
#include "scene/table_note.h"

#include <cstring>

#include "common/fnv1a.h"
#include "common/little_endian.h"
#include "scene/score_carrier.h"

namespace {

using contract::fin::ScoreTableBytes;

// Pairs a default high-score table with the build it belongs to, converts that note to bytes and
// back, and tells whether a given fin.slf is of the same build. Making a note goes through
// findScoreCarrier, so a file whose table cannot be saved gets none. Making and matching share
// fingerprintOf and must go on doing so, or stored notes would stop matching their files.
const uint8_t Magic[4] = {'S', 'F', 'D', 'T'};

// FNV-1a over the file with the table's bytes left out: it names the build, not the scores.
uint64_t fingerprintOf(const uint8_t* fin, uint32_t length, uint32_t tableAt) {
    uint64_t before = tableAt < length ? tableAt : length;
    // Widened so that a large tableAt cannot wrap. With length 1000 and the table at 200, the hash
    // takes bytes 0 to 199, then carries on from 251 to 999.
    uint64_t after = uint64_t(tableAt) + ScoreTableBytes;
    uint64_t hash = fnv1a(fin, before);
    return after < length ? fnv1a(fin + after, length - after, hash) : hash;
}

} // namespace

bool makeTableNote(const uint8_t* fin, uint32_t length, const uint8_t* table, TableNote& note) {
    ScoreCarrier carrier = findScoreCarrier(fin, length);
    // Tested before the first assignment, so a refused file leaves note as it was.
    if (carrier.state != CarrierState::Ok)
        return false;
    note.finLength = length;
    note.tableAt = carrier.table;
    note.fingerprint = fingerprintOf(fin, length, carrier.table);
    std::memcpy(note.table, table, ScoreTableBytes);
    return true;
}

bool makeTableNote(const uint8_t* fin, uint32_t length, TableNote& note) {
    ScoreCarrier carrier = findScoreCarrier(fin, length);
    return carrier.state == CarrierState::Ok &&
           makeTableNote(fin, length, fin + carrier.table, note);
}

void writeTableNote(const TableNote& note, uint8_t out[TableNoteBytes]) {
    std::memcpy(out, Magic, 4);
    le::write32(out + 4, note.finLength);
    le::write32(out + 8, note.tableAt);
    le::write32(out + 12, uint32_t(note.fingerprint));
    le::write32(out + 16, uint32_t(note.fingerprint >> 32));
    std::memcpy(out + 20, note.table, ScoreTableBytes);
}

bool readTableNote(const uint8_t* bytes, uint32_t length, TableNote& note) {
    // The length goes first so that memcmp never reads past a short input.
    if (length != TableNoteBytes || std::memcmp(bytes, Magic, 4) != 0)
        return false;
    note.finLength = le::read32(bytes + 4);
    note.tableAt = le::read32(bytes + 8);
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    note.fingerprint = le::read32(bytes + 12) | uint64_t(le::read32(bytes + 16)) << 32;
    std::memcpy(note.table, bytes + 20, ScoreTableBytes);
    return true;
}

bool noteIsOf(const TableNote& note, const uint8_t* fin, uint32_t length) {
    // tableAt may have been read from a note's bytes and can hold any value. Testing it against
    // length first keeps the subtraction from wrapping.
    if (length != note.finLength || note.tableAt > length ||
        length - note.tableAt < uint32_t(ScoreTableBytes)) {
        return false;
    }
    return fingerprintOf(fin, length, note.tableAt) == note.fingerprint;
}
