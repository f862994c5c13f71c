// score_save.h — writing the high-score table back into fin.slf without ever losing a record.
//
// The save rewrites image 16's record in one write, and only while it holds an advisory lock on
// the file (a game saving, or `slftool install` replacing the file, holds the same lock). Into the
// very file that was loaded it writes only when the header, image 16's entry and its record header
// are still the loaded ones and the record overlaps nothing else; when another game saved since
// this one loaded the file, this fight's row is recorded into the table as it now stands, by the
// table's own rules, so neither record wipes the other. When the path names another file by then
// (an install renamed a new fin.slf into place), that file is read under the lock, must pass the
// scene checks and carry a table that can be written, and this fight's row is recorded into its
// table by the same rules. Whatever stops a save is reported in a few words, for the player.
#pragma once

#include <cstdint>

#include "scene/scene.h"

struct ScoreSaveResult {
    bool ok;
    const char* reason; // "" when ok; else a few words, such as "the disk refused the write"
};

// Saves the loaded scene's table into the file at path. tableAtLoad: the 51 bytes of the table
// as they were read, before this fight changed them; row: the row this fight may have taken.
// On success the table in memory is the one written.
ScoreSaveResult saveScoreRecord(const char* path, Scene& scene, const uint8_t* tableAtLoad,
                                int row);
