// results.h — the results screen after a won fight and the high-score table.
//
// The table has no file of its own: it lives in the first 51 pixel bytes of image 16 of fin.slf,
// three rows of 17 bytes (a 13-byte name, then the time in seconds and the cells lost, 16-bit
// little-endian), one per opponent in menu order (common/scene_contract.h). A better result takes
// its opponent's row, the player types a name, and image 16's record is written back into fin.slf
// in place.
#pragma once

#include <cstdint>

#include "common/scene_contract.h"
#include "scene/score_rule.h"

using contract::fin::ScoreEntryBytes;
using contract::fin::ScoreImage;
using contract::fin::ScoreTableBytes;

// One row of the table, read from and written to its bytes.
struct ScoreEntry {
    char* name;      // 13 bytes: up to 12 characters and a zero
    uint8_t* fields; // seconds (int16) then damage (int16)
    int16_t seconds() const;
    int16_t damage() const;
    void setSeconds(int16_t s);
    void setDamage(int16_t d);
};

// The table in the loaded fin.slf; false when image 16 is missing or too small to carry it.
bool scoreTableRow(int row, ScoreEntry& entry);

// Whether this fight takes its opponent's row; if so writes the time and damage into it. Notes
// the table as loaded first, for the save.
bool recordResult();
void showScoreTable();
// The blinking cursor and the name typed for the new record.
void enterName();
// Writes image 16's record back into fin.slf, in place, when fin.slf is still the file loaded;
// a failure is silent. Returns whether the record was written.
bool saveScoreTable();

// From a victory to the play-again question. Returns true for "y", with the opponent's scene
// loaded again; false for any other key.
bool showResults();
