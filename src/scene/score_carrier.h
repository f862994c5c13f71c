// score_carrier.h — where fin.slf's high-score table lies in the file, and whether the game may
// write it back there.
//
// The table is the first 51 pixel bytes of image 16, and a save rewrites image 16's whole record.
// That is only safe when the record lies inside the data section and shares no byte with any
// other picture: a record whose bytes are also a frame table or another picture would be damaged
// by every saved win. Such a file still loads and shows its table; it is never written.
#pragma once

#include <cstdint>

enum class CarrierState {
    Ok,       // the table can be read and saved
    Missing,  // no image 16, or fewer than 51 pixels
    Overlaps, // readable, but its record leaves the data section or overlaps another picture
};

struct ScoreCarrier {
    CarrierState state;
    uint32_t record;       // file position of image 16's record (header, then pixels)
    uint32_t recordLength; // its 4 header bytes and its pixels
    uint32_t table;        // file position of the table: the first pixel
    char problem[240];     // why it cannot be saved into, for Overlaps and Missing
};

// For the bytes of a file that passes the loader's checks (checkSceneBytes finds no problem).
ScoreCarrier findScoreCarrier(const uint8_t* bytes, uint32_t length);

// Whether 51 table bytes that come from outside a scene file (a browser's store) hold rows as the
// game writes them: each name letters and spaces ended by a zero within its 13 bytes, a time
// that is not negative and 0 to 32 cells lost. If not, says which row is wrong and how.
bool scoreTableSound(const uint8_t* table, char* problem, uint32_t problemBytes);
