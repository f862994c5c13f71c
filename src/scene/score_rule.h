// score_rule.h — the high-score table's one rule, shared by the results screen, which records a
// fight into the loaded table, and the save, which records it into the table found in the file.
#pragma once

#include <cstdint>

// A fight of these seconds and lost cells takes a row holding rowSeconds and rowDamage: a shorter
// fight does, and at equal time the fight that lost fewer cells; an empty row (seconds 0) takes
// any.
inline bool fightTakesRow(int32_t rowSeconds, int16_t rowDamage, int32_t seconds, int16_t damage) {
    return rowSeconds == 0 || rowSeconds > seconds || (rowSeconds == seconds && damage < rowDamage);
}
