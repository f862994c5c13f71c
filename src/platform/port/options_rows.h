// options_rows.h — the options screen's entries: each row's label, its value in words and how a
// press changes it, as plain functions over a settings record, and where each row and column sits
// in the overlay (the drawing and the pointer's hit test use the same places).
#pragma once

#include <cstddef>

#include "platform/port/settings_model.h"

namespace port {

enum class Row : uint8_t {
    Volume,
    Mute,
    Picture,
    Fullscreen,
    VgaLook,
    Training,
    TrainingLevel,
    GuardToggle,
    PauseOnFocusLoss,
    Preset,
    FirstBinding, // one row an action, in Action's order
    Reset = FirstBinding + ActionCount,
    Close,
    Count
};
constexpr int RowCount = int(Row::Count);
// A binding row's columns: the two keys, then the two pad inputs.
constexpr int BindingColumns = 2 * BindingsPerAction;

bool isBindingRow(int row);
Action actionOfRow(int row);
bool isButtonRow(int row); // reset, close

const char* rowLabel(int row);
// A value row's value: "80 %", "ON", "SHARP".
void rowValue(int row, const Settings& s, char* out, size_t size);
// A value row changed one step (direction -1 or +1; presets and switches just go on).
void changeRow(int row, Settings& s, int direction);
// A binding cell in words: a key's label or a pad input's, "-" for none.
void bindingCell(const Settings& s, Action action, int column, char* out, size_t size);

// The layout, in overlay pixels.
constexpr int PanelX = 24, PanelY = 8, PanelW = 592, PanelH = 384;
constexpr int RowsTop = 40, RowHeight = 13;
constexpr int LabelX = 40, ValueX = 232, ValueW = 160;
constexpr int CellX[BindingColumns] = {200, 290, 400, 490};
constexpr int CellW = 84;
constexpr int NoteY = RowsTop + (RowCount + 1) * RowHeight + 4; // a line for questions
constexpr int HelpY = NoteY + 16;
// The answers' buttons on the note line (swap or keep a conflicting key; clear or cancel a
// binding being chosen).
constexpr int AnswerX[2] = {400, 500};
constexpr int AnswerW = 84;

// The row (0 to RowCount - 1) at an overlay row y, or -1; the binding rows' header line is the
// row above the first binding.
int rowAt(int y);
int rowTop(int row);
// The column of a binding row at x (0 to BindingColumns - 1), or -1.
int columnAt(int x);

} // namespace port
