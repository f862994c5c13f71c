// score_save.h — writing the high-score table back into fin.slf without ever losing a record.
//
// The save rewrites image 16's record in one write, as the game always has, but only into the
// very file that was loaded (same device and inode, same header, same image 16 entry and record
// header) and only when the record overlaps nothing else. It holds an advisory lock on the file
// while it reads the table back and writes it: when another game saved since this one loaded the
// file, this fight's row is recorded into the table as it now stands, by the table's own rules,
// so neither record wipes the other.
#pragma once

#include <cstdint>

#include "scene/scene.h"

// Saves the loaded scene's table into the file at path. tableAtLoad: the 51 bytes of the table
// as they were read, before this fight changed them; row: the row this fight may have taken.
// On success the table in memory is the one written. Returns whether it was written.
bool saveScoreRecord(const char* path, Scene& scene, const uint8_t* tableAtLoad, int row);
