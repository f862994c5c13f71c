// table_note.h — the note of a build's default high-score table, kept beside a fin.slf.
//
// A fin.slf alone cannot say whether the table in it is the one its build came with or one the
// player saved. slfgen writes this note beside the files it draws, and `slftool install` writes
// it beside the files it installs: "the fin.slf of this build holds this default table". The
// build is named by fin.slf's length, where its table lies and a fingerprint of every byte but the
// table's, so a note beside another build's fin.slf (a file copied over, an older note) is told
// apart, and a note only ever holds a table a build made, never a player's.
//
// The note's bytes: "SFDT", then the fin.slf length, the table's position and the fingerprint's
// low and high halves (32-bit little-endian each), then the 51 table bytes.
#pragma once

#include <cstdint>

#include "common/scene_contract.h"

constexpr uint32_t TableNoteBytes = 4 + 4 * 4 + contract::fin::ScoreTableBytes;

struct TableNote {
    uint32_t finLength;   // the build's fin.slf, in bytes
    uint32_t tableAt;     // where its table lies in it
    uint64_t fingerprint; // of every byte of it but the table's
    uint8_t table[contract::fin::ScoreTableBytes];
};

// The note of this fin.slf with the table it holds as the default, as slfgen writes it for the
// files it draws. False when the file has no table the game can save into.
bool makeTableNote(const uint8_t* fin, uint32_t length, TableNote& note);
// The same build's note with another table: the default a build made, kept for its files.
bool makeTableNote(const uint8_t* fin, uint32_t length, const uint8_t* table, TableNote& note);

void writeTableNote(const TableNote& note, uint8_t out[TableNoteBytes]);
// False for anything but a whole note (an older 51-byte note included).
bool readTableNote(const uint8_t* bytes, uint32_t length, TableNote& note);

// The fin.slf is of the note's build: the same everywhere but in its table.
bool noteIsOf(const TableNote& note, const uint8_t* fin, uint32_t length);
