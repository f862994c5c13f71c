// options_rows.cpp — the options' entries and their places.
#include "platform/port/options_rows.h"

#include <cstdio>

#include "platform/port/bindings.h"
#include "platform/port/places.h"

namespace {

// Turns a row number into its words, its effect on a settings record and its place on the overlay.
// Rows run in Row's order: values first, then one for each action, then the two buttons, and most
// functions here first sort a row into one of these groups. The functions keep no state: changeRow
// alters the record it is given, and applying it is left to the caller. These labels are indexed
// by row, so their order must follow Row.
const char* const labels[] = {"VOLUME",           "MUTE",     "PICTURE",
                              "FULLSCREEN",       "VGA LOOK", "TRAINING",
                              "TRAINING SHOWS",   "GUARD",    "PAUSE WHEN THE KEYBOARD GOES",
                              "KEYS FOR ONE HAND"};
// Catches a value row added without a label, or the reverse, but not two labels in the wrong
// order.
static_assert(sizeof labels / sizeof *labels == size_t(port::Row::FirstBinding), "labels");

constexpr int VolumeStep = 10;

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

} // namespace

namespace port {

bool isBindingRow(int row) {
    return row >= int(Row::FirstBinding) && row < int(Row::Reset);
}

// Action::Count stands for no action, the answer for value rows, buttons and numbers out of range.
Action actionOfRow(int row) {
    return isBindingRow(row) ? Action(row - int(Row::FirstBinding)) : Action::Count;
}

bool isButtonRow(int row) {
    return row == int(Row::Reset) || row == int(Row::Close);
}

const char* rowLabel(int row) {
    if (row >= 0 && row < int(Row::FirstBinding))
        return labels[row];
    if (isBindingRow(row))
        return actionLabel(actionOfRow(row));
    return row == int(Row::Reset) ? "RESET TO DEFAULTS" : row == int(Row::Close) ? "CLOSE" : "";
}

// Size must be at least 1, as the default case writes the terminator itself. Binding and button
// rows have no single value and come out empty.
void rowValue(int row, const Settings& s, char* out, size_t size) {
    switch (Row(row)) {
    case Row::Volume:
        std::snprintf(out, size, "< %d %% >", s.volume);
        return;
    case Row::Mute:
        std::snprintf(out, size, "%s", onOff(s.mute));
        return;
    case Row::Picture: {
        static const char* const names[] = {"SHARP 4:3", "INTEGER 4:3", "SQUARE PIXELS"};
        int m = int(s.picture);
        // A mode past the three named here falls back to its settings name instead of reading
        // beyond the array.
        std::snprintf(out, size, "%s", m < 3 ? names[m] : pictureModeName(s.picture));
        return;
    }
    case Row::Fullscreen:
        std::snprintf(out, size, "%s", onOff(s.fullscreen));
        return;
    case Row::VgaLook:
        std::snprintf(out, size, "%s", onOff(s.vgaLook));
        return;
    case Row::Training:
        std::snprintf(out, size, "%s", onOff(s.training));
        return;
    case Row::TrainingLevel:
        std::snprintf(out, size, "%s",
                      s.trainingLevel == TrainingLevel::Keys ? "KEYS IN WORDS" : "RULES, FRAMES");
        return;
    case Row::GuardToggle:
        std::snprintf(out, size, "%s", s.guardToggle ? "PRESS: ON, PRESS: OFF" : "HOLD");
        return;
    case Row::PauseOnFocusLoss:
        std::snprintf(out, size, "%s", onOff(s.pauseOnFocusLoss));
        return;
    case Row::Preset:
        std::snprintf(out, size, "%s", presetName(presetOf(s)));
        return;
    default:
        out[0] = 0;
        return;
    }
}

// Switches flip whatever the direction; only the volume, picture and preset heed it. A direction
// of 0 counts as forward.
void changeRow(int row, Settings& s, int direction) {
    int step = direction < 0 ? -1 : 1;
    switch (Row(row)) {
    case Row::Volume: {
        // Worked out as an int and clamped before narrowing: from 5 a step down gives -5 and so 0,
        // where a uint8_t would have wrapped to 251.
        int v = s.volume + step * VolumeStep;
        s.volume = uint8_t(v < 0 ? 0 : v > MaxVolume ? MaxVolume : v);
        return;
    }
    case Row::Mute:
        s.mute = !s.mute;
        return;
    case Row::Picture: {
        int count = int(PictureMode::Count);
        // Adding count keeps the remainder from going negative: a step back from mode 0 gives
        // count - 1, the last mode.
        s.picture = PictureMode((int(s.picture) + step + count) % count);
        return;
    }
    case Row::Fullscreen:
        s.fullscreen = !s.fullscreen;
        return;
    case Row::VgaLook:
        s.vgaLook = !s.vgaLook;
        return;
    case Row::Training:
        s.training = !s.training;
        return;
    case Row::TrainingLevel:
        s.trainingLevel =
            s.trainingLevel == TrainingLevel::Keys ? TrainingLevel::Frames : TrainingLevel::Keys;
        return;
    case Row::GuardToggle:
        s.guardToggle = !s.guardToggle;
        return;
    case Row::PauseOnFocusLoss:
        s.pauseOnFocusLoss = !s.pauseOnFocusLoss;
        return;
    case Row::Preset: {
        int count = int(Preset::Count);
        Preset now = presetOf(s);
        // Preset::Count means the present keys match no preset, so there is no neighbour to step
        // to and either direction starts at the first.
        int next = now == Preset::Count ? 0 : (int(now) + step + count) % count;
        applyPreset(s, Preset(next));
        return;
    }
    default:
        return;
    }
}

// Columns below BindingsPerAction are key slots, the rest pad slots. With two of each, column 3 is
// pad slot 1, and an action with one pad input shows "-" there.
void bindingCell(const Settings& s, Action action, int column, char* out, size_t size) {
    if (column < BindingsPerAction) {
        // The remainder keeps an action past the last one from indexing outside keys.
        placeLabel(s.keys[int(action) % ActionCount][column], out, size);
        return;
    }
    PadInput inputs[BindingsPerAction];
    int n = padInputsOf(s, action, inputs);
    int k = column - BindingsPerAction;
    std::snprintf(out, size, "%s", k < n ? padInputLabel(inputs[k]) : "-");
}

int rowTop(int row) {
    // The binding rows come after a header line.
    return RowsTop + (row + (row >= int(Row::FirstBinding) ? 1 : 0)) * RowHeight;
}

// Searches with rowTop so the two cannot disagree. Row 9 covers 157 to 169 and row 10 starts at
// 183, so a press at 175, on the header, gives -1.
int rowAt(int y) {
    for (int r = 0; r < RowCount; ++r) {
        if (y >= rowTop(r) && y < rowTop(r) + RowHeight)
            return r;
    }
    return -1;
}

// The gaps between cells belong to no column: the first ends at 283 and the second starts at 290,
// so 286 gives -1.
int columnAt(int x) {
    for (int c = 0; c < BindingColumns; ++c) {
        if (x >= CellX[c] && x < CellX[c] + CellW)
            return c;
    }
    return -1;
}

} // namespace port
