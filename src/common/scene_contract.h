// scene_contract.h — what the game asks of its six scene files, in one place: the files' names,
// which image and sequence number means what in each, where the game draws each picture straight
// onto the screen, where fin.slf carries the high-score table, and the view the sequences play in.
// The game, the toolkit's check and install, the content generator and the test fixtures all read
// these, so a change to what the game asks of its files is one change here.
//
// Plain numbers only: nothing here knows the platform, the loader or the game.
#pragma once

#include <cstdint>

namespace contract {

// The 320 x 200 screen the game draws its panels, bars and tables straight onto.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;

// The work buffer the sequences are composed in, a scene's background (a picture of the view),
// and the view: the screen rows the work buffer is shown in, 33 to 165, repainted every frame.
constexpr int WorkWidth = ScreenWidth;
constexpr int WorkHeight = 133;
constexpr int WorkBytes = WorkWidth * WorkHeight;
constexpr int ViewTop = 33;
constexpr int ViewBottom = ViewTop + WorkHeight; // the first row below the view
constexpr uint32_t ViewOffset = uint32_t(ViewTop * WorkWidth);

// Each sequence named below is played to its end, so it must have frames: the game waits for that
// end. ImagesNeeded and SequencesNeeded count up to the highest number a file must have.

// start1.slf: the title, the story scroll and the menu.
namespace start1 {
constexpr const char* File = "start1.slf";
constexpr int SlideImage = 0;  // drawn SlideCount times down the screen, SlideStep rows apart
constexpr int SlideCount = 20; // each drawing with a chirp
constexpr int SlideStep = 10;
constexpr int TopPanelImage = 11;    // at (0, 0), above the view
constexpr int BottomPanelImage = 12; // at (0, BottomPanelY), below the view
constexpr int BottomPanelY = ViewBottom;
constexpr int OpeningSequence = 0;
constexpr int ScrollSequence = 4; // the story, moved up through the view one row a pass
constexpr int ScrollFirstDy = WorkHeight;
constexpr int ScrollEndDy = -100; // the scroll stops before this offset: the story is gone by then
constexpr int MenuBoardSequence = 3; // after the scroll; its last picture is the menu's ground
constexpr int MenuEntries = 4;
constexpr int InformationEntry = 3; // the entry that shows the information screen
inline constexpr int16_t MenuSequences[MenuEntries] = {5, 2, 1, 6}; // each entry lit
constexpr int InformationSequence = 7;
constexpr int ImagesNeeded = BottomPanelImage + 1;
constexpr int SequencesNeeded = 8;
} // namespace start1

// start2.slf: the introductions, played over the last menu picture.
namespace start2 {
constexpr const char* File = "start2.slf";
inline constexpr int16_t IntroSequences[3] = {0, 2, 3}; // of opponent 0, 1 and 2
constexpr int FightCallSequence = 1;                    // after every introduction
constexpr int SequencesNeeded = 4;
} // namespace start2

// drn.slf, rck.slf and brg.slf: the fights against opponent 0, 1 and 2.
namespace fight {
inline constexpr const char* Files[3] = {"drn.slf", "rck.slf", "brg.slf"}; // in menu order
// The energy bars: EnergyCells cells a side in two rows of EnergyRowCells, the player's on the
// left. A knocked-out cell is painted over with the gap picture, whose size is the cell's; the
// second row lies the gap's height and EnergyRowGap rows below the first.
constexpr int OpponentBarImage = 9;
constexpr int PlayerBarImage = 10;
constexpr int CellGapImage = 11;
constexpr int BarTop = 170;
constexpr int PlayerBarX = 8;
constexpr int OpponentBarX = 178;
constexpr int EnergyCells = 32;
constexpr int EnergyRowCells = 16;
constexpr int EnergyRowGap = 4;
// The clock: mm:ss in cells of a strip of ten digits, each ClockDigitWidth wide, below a frame.
constexpr int ClockDigitImage = 12;
constexpr int ClockDigitWidth = 10;
constexpr int ClockDigits = 10;
inline constexpr int16_t ClockDigitX[4] = {272, 283, 299, 310};
constexpr int ClockY = 2;
constexpr int ClockFrameImage = 18;
constexpr int ClockFrameX = 247;
constexpr int ClockFrameY = 11;
// Sequences 0 to LastMoveSequence are the moves the rules start (move_rules.cpp names them).
constexpr int LastMoveSequence = 11;
constexpr int IdleSequence = 9;
constexpr int OpeningSequence = 12; // the opening of the fight, and the guard
constexpr int DefeatSequence = 13;  // ends with the play-again question
constexpr int ImagesNeeded = ClockFrameImage + 1;
constexpr int SequencesNeeded = DefeatSequence + 1;
} // namespace fight

// fin.slf: the victory, the results screen with the high-score table, and the closings.
namespace fin {
constexpr const char* File = "fin.slf";
constexpr int FinaleSequence = 0;                       // the victory, over the won fight's arena
inline constexpr int16_t AgainSequences[3] = {1, 2, 3}; // the closing for opponent 0, 1 and 2
constexpr int ResultsImage = 14; // revealed column by column over the whole screen
constexpr int CursorImage = 15;  // the name entry's cursor, CursorDx right of the name
constexpr int CursorDx = 2;
// Two glyph strips of GlyphWidth cells: the digits 0 to 9, and a space then A to Z.
constexpr int DigitImage = 11;
constexpr int LetterImage = 12;
constexpr int GlyphWidth = 6;
constexpr int DigitCells = 10;
constexpr int LetterCells = 27;
constexpr int DigitStep = 7; // a two-digit field: tens at x, units at x + DigitStep
constexpr int NameLetters = 12;
// The table's rows, one column each, ColumnStep apart: the name, the time, the cells lost.
constexpr int ColumnStep = 105;
constexpr int NameX = 19;
constexpr int NameY = 110;
constexpr int MinutesX = 30;
constexpr int SecondsX = 60;
constexpr int TimeY = 122;
constexpr int DamageX = 29;
constexpr int DamageY = 143;
// This fight's time and cells lost, below the table.
constexpr int FightMinutesX = 122;
constexpr int FightSecondsX = 164;
constexpr int FightDamageX = 227;
constexpr int FightY = 180;
// The high-score table has no file of its own: it is the first ScoreTableBytes pixel bytes of
// image ScoreImage, ScoreRows rows of ScoreEntryBytes (a ScoreNameBytes name ended by a zero,
// then the time in seconds and the cells lost, 16-bit little-endian), one per opponent in menu
// order. A save rewrites that image's record in place.
constexpr int ScoreImage = 16;
constexpr int ScoreRows = 3;
constexpr int ScoreEntryBytes = 17;
constexpr int ScoreTableBytes = ScoreRows * ScoreEntryBytes;
constexpr int ScoreNameBytes = 13; // up to NameLetters letters and a zero
constexpr int ScoreSecondsAt = 13;
constexpr int ScoreDamageAt = 15;
constexpr int ImagesNeeded = ScoreImage + 1;
constexpr int SequencesNeeded = 4;
} // namespace fin

// The six files, in the order the toolkit builds, lists and installs them.
constexpr int SceneFileCount = 6;
inline constexpr const char* SceneFiles[SceneFileCount] = {
    start1::File, start2::File, fight::Files[0], fight::Files[1], fight::Files[2], fin::File};
constexpr int FinIndex = 5; // fin.slf's place in SceneFiles

} // namespace contract
