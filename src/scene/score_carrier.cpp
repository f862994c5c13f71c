// score_carrier.cpp — finds image 16's record in fin.slf and checks that a save can rewrite it
// without touching anything else of the file.
#include "scene/score_carrier.h"

#include <cstdio>

#include "common/scene_contract.h"
#include "scene/scene_check.h"
#include "scene/scene_format.h"

namespace {

using contract::fin::ScoreImage;
using contract::fin::ScoreTableBytes;

// Finds where the high-score table lies in a loaded fin.slf and decides whether a save may rewrite
// its record in place. findScoreCarrier follows the image table to the record, stores its
// positions, then tests pixel count, data section end and overlap with other pictures, leaving
// through refuse at the first failure. refuse works on a copy of the carrier, so positions found
// before a failure are still reported. scoreTableSound is independent of this path and judges 51
// bare table bytes.
ScoreCarrier refuse(ScoreCarrier c, CarrierState state, const char* why, unsigned long a = 0,
                    unsigned long b = 0) {
    c.state = state;
    std::snprintf(c.problem, sizeof c.problem, why, a, b);
    return c;
}

// The record of the Image at this offset, as file positions [from, to).
void recordSpan(const uint8_t* bytes, const SceneLayout& l, uint32_t offset, uint64_t& from,
                uint64_t& to) {
    from = l.data + offset;
    // The size comes from the record's own two 16-bit fields, read without a bounds check, so the
    // offset must come from a file that passed the loader's checks. One factor is widened first so
    // that the product cannot overflow: a 10 x 6 image gives 60 pixels.
    to = from + slf::ImageHeaderBytes +
         uint64_t(slf::read16(bytes + from)) * slf::read16(bytes + from + 2);
}

} // namespace

ScoreCarrier findScoreCarrier(const uint8_t* bytes, uint32_t length) {
    ScoreCarrier c{CarrierState::Ok, 0, 0, 0, {}};
    SceneLayout l = sceneLayout(bytes);
    if (length < slf::HeaderBytes || l.end > length)
        return refuse(c, CarrierState::Missing, "the file's tables cannot be read");
    // Image numbers count from zero, so image 16 needs at least 17 records.
    if (l.imageRecords <= uint32_t(ScoreImage))
        return refuse(c, CarrierState::Missing, "there is no image 16 to carry the table");
    uint32_t offset = slf::read32(bytes + l.imageTable + ScoreImage * slf::ImageEntryBytes +
                                  slf::ImageEntryImage);
    uint64_t from = 0, to = 0;
    recordSpan(bytes, l, offset, from, to);
    c.record = uint32_t(from);
    c.recordLength = uint32_t(to - from);
    c.table = uint32_t(from + slf::ImageHeaderBytes);
    // Only the pixel count matters, not the shape: 10 x 5 falls one short, 17 x 3 just fits.
    if (to - from - slf::ImageHeaderBytes < uint64_t(ScoreTableBytes)) {
        return refuse(c, CarrierState::Missing, "image 16 has %lu pixels; the table needs 51",
                      (unsigned long)(to - from - slf::ImageHeaderBytes));
    }
    uint64_t dataEnd = l.data + slf::read32(bytes + slf::DataLength);
    // to is exclusive, so a record that ends exactly at the section's end passes.
    if (to > dataEnd) {
        return refuse(c, CarrierState::Overlaps,
                      "image 16 (the high-score table) ends at file offset %lu, past the data "
                      "section's end at %lu: a save would overwrite the tables",
                      (unsigned long)to, (unsigned long)dataEnd);
    }
    // Every other picture: sharing the very record is harmless, sharing some of its bytes is not.
    auto clash = [&](uint32_t other) {
        // Image 16's own table entry comes through here too; without this test it would clash with
        // itself.
        if (other == offset)
            return false;
        uint64_t a = 0, b = 0;
        recordSpan(bytes, l, other, a, b);
        // Both spans are half-open, so neighbours that merely touch do not clash: [100, 160) and
        // [160, 200) share no byte.
        return a < to && from < b;
    };
    for (uint32_t i = 0; i < l.imageRecords; ++i) {
        uint32_t other =
            slf::read32(bytes + l.imageTable + i * slf::ImageEntryBytes + slf::ImageEntryImage);
        if (clash(other)) {
            return refuse(c, CarrierState::Overlaps,
                          "image 16 (the high-score table) overlaps image %lu: a save would "
                          "change that picture",
                          i);
        }
    }
    // Placements name their pictures by offset, not by image number, so they can reach a record
    // the image table does not list.
    for (uint32_t i = 0; i < l.placementRecords; ++i) {
        uint32_t other =
            slf::read32(bytes + l.placementTable + i * slf::PlacementBytes + slf::PlacementImage);
        if (clash(other)) {
            return refuse(c, CarrierState::Overlaps,
                          "image 16 (the high-score table) overlaps the picture of placement "
                          "%lu: a save would change that picture",
                          i);
        }
    }
    return c;
}

// Stops at the first bad row, numbered from 1 in the message; problem is left alone when all rows
// pass.
bool scoreTableSound(const uint8_t* table, char* problem, uint32_t problemBytes) {
    namespace fin = contract::fin;
    for (int row = 0; row < fin::ScoreRows; ++row) {
        const uint8_t* r = table + row * fin::ScoreEntryBytes;
        int end = 0;
        // An empty name stops at 0 and passes. Bytes behind the zero are not looked at.
        while (end < fin::ScoreNameBytes && r[end] != 0)
            ++end;
        const char* why = nullptr;
        if (end == fin::ScoreNameBytes)
            why = "its name has no end";
        for (int i = 0; i < end && !why; ++i) {
            if (!(r[i] == ' ' || (r[i] >= 'A' && r[i] <= 'Z') || (r[i] >= 'a' && r[i] <= 'z')))
                why = "its name holds a character the game never writes";
        }
        int16_t damage = slf::readS16(r + fin::ScoreDamageAt);
        if (!why && slf::readS16(r + fin::ScoreSecondsAt) < 0)
            why = "its time is negative";
        if (!why && (damage < 0 || damage > contract::fight::EnergyCells))
            why = "its cells lost are out of range";
        if (why) {
            std::snprintf(problem, problemBytes, "row %d: %s", row + 1, why);
            return false;
        }
    }
    return true;
}
