// options_draw.cpp — the options screen's picture: a panel over the dimmed picture, the value
// rows, the keys table (two keys and two pad inputs an action) with the chosen row and cell lit,
// the note line with its answers, and how to move.
#include "platform/port/options_draw.h"

#include <cstdio>

#include "platform/port/glyph_font.h"
#include "platform/port/options_rows.h"

namespace port {

namespace {

// Paints the screen back to front from a view and a settings record, changing neither. The dimming
// and the panel go first, then one pass over the rows, where each row is a button, a value or an
// action with its cells, and last the note line with its answers and the help. Rows and cells are
// placed by rowTop and CellX, which the pointer's hit test uses too.
const Colour gold{252, 200, 64, 255}, light{220, 220, 232, 255}, dim{150, 156, 184, 255};
const Colour lit{64, 76, 140, 255}, cell{36, 40, 70, 255}, waiting{140, 60, 20, 255};

// The box starts two pixels above y and is 12 high against a row step of 13, so stacked rows keep
// a one-pixel gap between their boxes.
void drawButton(Canvas& c, int x, int y, int w, const char* text, bool chosen) {
    fillBox(c, x, y - 2, w, RowHeight - 1, chosen ? lit : cell);
    drawText(c, x + (w - textWidth(text, 1)) / 2, y + 1, 1, text, chosen ? gold : light);
}

} // namespace

void drawOptionsPicture(Canvas& c, const OptionsView& v, const Settings& s) {
    fillBox(c, 0, 0, OverlayWidth, OverlayHeight, {0, 0, 0, 170});
    fillBox(c, PanelX, PanelY, PanelW, PanelH, {10, 12, 30, 235});
    const char* title = "OPTIONS";
    // The shadow, one pixel right and down, has to be drawn before the gold title or it would
    // cover it.
    drawText(c, (OverlayWidth - textWidth(title, 2)) / 2 + 1, PanelY + 7, 2, title,
             {40, 24, 0, 255});
    drawText(c, (OverlayWidth - textWidth(title, 2)) / 2, PanelY + 6, 2, title, gold);
    char text[96];
    // A swap question counts as waiting too, so the cell it is about stays marked while the player
    // decides.
    bool waitingCell = v.mode == OptionsView::WaitKey || v.mode == OptionsView::WaitPad ||
                       v.mode == OptionsView::AskSwap;
    for (int r = 0; r < RowCount; ++r) {
        int y = rowTop(r);
        bool chosen = r == v.row;
        // The header goes in the line rowTop leaves free above the first binding: that row's top
        // is 183, so the header's text is at 172.
        if (r == int(Row::FirstBinding)) {
            static const char* const heads[BindingColumns] = {"KEY", "KEY", "PAD", "PAD"};
            drawText(c, LabelX, y - RowHeight + 2, 1, "ACTION", dim);
            for (int k = 0; k < BindingColumns; ++k)
                drawText(c, CellX[k] + 2, y - RowHeight + 2, 1, heads[k], dim);
        }
        if (isButtonRow(r)) {
            drawButton(c, LabelX, y, 200, rowLabel(r), chosen);
            continue;
        }
        if (chosen)
            fillBox(c, PanelX + 6, y - 2, PanelW - 12, RowHeight - 1, {28, 32, 64, 255});
        drawText(c, LabelX, y + 1, 1, rowLabel(r), chosen ? gold : light);
        if (!isBindingRow(r)) {
            rowValue(r, s, text, sizeof text);
            drawText(c, ValueX, y + 1, 1, text, chosen ? gold : light);
            continue;
        }
        Action a = actionOfRow(r);
        for (int k = 0; k < BindingColumns; ++k) {
            bool here = chosen && k == v.column;
            fillBox(c, CellX[k], y - 2, CellW, RowHeight - 1,
                    here && waitingCell ? waiting
                    : here              ? lit
                                        : cell);
            // Dots replace the binding only while an input is awaited. During a swap question the
            // cell shows its present binding, since nothing has been changed yet.
            if (here && (v.mode == OptionsView::WaitKey || v.mode == OptionsView::WaitPad)) {
                std::snprintf(text, sizeof text, "...");
            } else {
                bindingCell(s, a, k, text, sizeof text);
            }
            drawText(c, CellX[k] + 3, y + 1, 1, text, here ? gold : light);
        }
    }
    if (v.note[0])
        drawText(c, LabelX, NoteY + 1, 1, v.note, gold);
    if (v.mode == OptionsView::AskSwap) {
        drawButton(c, AnswerX[0], NoteY, AnswerW, "SWAP", true);
        drawButton(c, AnswerX[1], NoteY, AnswerW, "KEEP", false);
    } else if (waitingCell) {
        // AskSwap was taken by the branch above, so this is a key or pad input being awaited. The
        // left button is answer 0 and the right one answer 1 in optionsPointer.
        drawButton(c, AnswerX[0], NoteY, AnswerW, "EMPTY", false);
        drawButton(c, AnswerX[1], NoteY, AnswerW, "GIVE UP", false);
    }
    const char* help = v.mode == OptionsView::Browse
                           ? "ARROWS, ENTER  PAD: D-PAD, A  DEL: EMPTY A KEY  ESC: CLOSE"
                       : v.mode == OptionsView::AskSwap ? "ENTER OR A: SWAP   ESC OR B: KEEP"
                                                        : "ESC: GIVE UP   DEL: EMPTY";
    drawText(c, (OverlayWidth - textWidth(help, 1)) / 2, HelpY, 1, help, dim);
}

} // namespace port
