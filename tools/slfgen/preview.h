// preview.h — sheets for the artist's eye, written on request, never part of the game's data.
#pragma once

namespace gen {
void writePoseSheet(const char* dir);
// The results screen with the default table and a sample fight written into its fields.
void writeResultsPreview(const char* dir);
// Every step of one sequence through the game's own player, as PNGs in dir.
bool renderSequence(const char* file, int number, const char* dir);
} // namespace gen
