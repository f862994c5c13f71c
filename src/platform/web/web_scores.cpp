// web_scores.cpp — the game's side of the page's high-score store (web/index.html): checking a
// table the browser kept, carrying it into the served fin.slf before the game loads it, and
// merging a fight's row into the stored table by the table's own rule.
//
// The browser keeps the table alone, with the note of the build it was saved in
// (game/table_note.h), never the whole fin.slf: a new build's art and layout then come with the
// player's records, as `slftool install` carries a table into a new build's file. The page hands
// tables over through the exchange buffers below and reads the answers there.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "common/scene_contract.h"
#include "scene/scene_check.h"
#include "scene/scene_format.h"
#include "scene/score_carrier.h"
#include "scene/score_rule.h"
#include "scene/table_note.h"

namespace {

namespace fin = contract::fin;
using fin::ScoreEntryBytes;
using fin::ScoreTableBytes;

const char* const ServedPath = "/game/fin.slf";

struct Exchange {
    uint8_t table[ScoreTableBytes]; // a stored table; the merge's base and its result
    uint8_t fight[ScoreTableBytes]; // the table the game wrote after a fight
    uint8_t note[TableNoteBytes];   // the build a table was saved in
    char problem[160];              // why a table cannot be used
};

Exchange exchange;
uint8_t file[slf::SceneAreaBytes]; // a whole fin.slf being read

// The fin.slf at path into `file`, when the loader's checks find nothing wrong with it.
uint32_t readChecked(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    size_t length = std::fread(file, 1, sizeof file, f);
    bool whole = std::fgetc(f) == EOF;
    std::fclose(f);
    if (!whole || checkSceneBytes(file, uint32_t(length), nullptr, nullptr) != 0)
        return 0;
    return uint32_t(length);
}

void say(const char* problem) {
    std::snprintf(exchange.problem, sizeof exchange.problem, "%s", problem);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE uint8_t* web_scoreTable() {
    return exchange.table;
}
EMSCRIPTEN_KEEPALIVE uint8_t* web_scoreFight() {
    return exchange.fight;
}
EMSCRIPTEN_KEEPALIVE uint8_t* web_scoreNote() {
    return exchange.note;
}
EMSCRIPTEN_KEEPALIVE const char* web_scoreProblem() {
    return exchange.problem;
}
EMSCRIPTEN_KEEPALIVE uint32_t web_scoreNoteBytes() {
    return TableNoteBytes;
}

// Whether the stored table in exchange.table can be used; if not, exchange.problem says why.
EMSCRIPTEN_KEEPALIVE int web_scoreCheckTable() {
    return scoreTableSound(exchange.table, exchange.problem, sizeof exchange.problem) ? 1 : 0;
}

// Reads the served fin.slf: its build's note (with the table it came with) into exchange.note.
// Returns where its table lies, or 0 when the game could not save into it (the game says so
// itself when it loads the file).
EMSCRIPTEN_KEEPALIVE uint32_t web_scoreServed() {
    uint32_t length = readChecked(ServedPath);
    TableNote note{};
    if (length == 0 || !makeTableNote(file, length, note))
        return 0;
    writeTableNote(note, exchange.note);
    return note.tableAt;
}

// Whether the table in exchange.table is the default of the build whose note (noteLength bytes)
// is in exchange.note: a table a build made, no player's.
EMSCRIPTEN_KEEPALIVE int web_scoreIsDefault(uint32_t noteLength) {
    TableNote note{};
    return readTableNote(exchange.note, noteLength, note) &&
           std::memcmp(note.table, exchange.table, ScoreTableBytes) == 0;
}

// Writes exchange.table into the served fin.slf's table, before the game loads the file.
EMSCRIPTEN_KEEPALIVE int web_scoreCarry() {
    uint32_t length = readChecked(ServedPath);
    if (length == 0 || findScoreCarrier(file, length).state != CarrierState::Ok)
        return 0;
    ScoreCarrier carrier = findScoreCarrier(file, length);
    std::FILE* f = std::fopen(ServedPath, "r+b");
    if (!f)
        return 0;
    bool ok = std::fseek(f, long(carrier.table), SEEK_SET) == 0 &&
              std::fwrite(exchange.table, 1, ScoreTableBytes, f) == size_t(ScoreTableBytes);
    return std::fclose(f) == 0 && ok ? 1 : 0;
}

// The table in a whole fin.slf an earlier page stored (bytes, length), into exchange.table when
// it is sound. Else exchange.problem says why not.
EMSCRIPTEN_KEEPALIVE int web_scoreFromFile(const uint8_t* bytes, uint32_t length) {
    if (length > sizeof file || checkSceneBytes(bytes, length, nullptr, nullptr) != 0) {
        say("the stored fin.slf is damaged");
        return 0;
    }
    ScoreCarrier carrier = findScoreCarrier(bytes, length);
    if (carrier.state == CarrierState::Missing) {
        say("the stored fin.slf has no table");
        return 0;
    }
    std::memcpy(exchange.table, bytes + carrier.table, ScoreTableBytes);
    return web_scoreCheckTable();
}

// This fight's row of exchange.fight into exchange.table, where it beats the row there. Returns
// whether it did.
EMSCRIPTEN_KEEPALIVE int web_scoreMerge(int row) {
    if (row < 0 || row >= fin::ScoreRows)
        return 0;
    uint8_t* theirs = exchange.table + row * ScoreEntryBytes;
    const uint8_t* ours = exchange.fight + row * ScoreEntryBytes;
    if (!fightTakesRow(
            slf::readS16(theirs + fin::ScoreSecondsAt), slf::readS16(theirs + fin::ScoreDamageAt),
            slf::readS16(ours + fin::ScoreSecondsAt), slf::readS16(ours + fin::ScoreDamageAt)))
        return 0;
    std::memcpy(theirs, ours, ScoreEntryBytes);
    return 1;
}

} // extern "C"
