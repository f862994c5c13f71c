// options_screen.cpp — the options screen's state and what each key, pad input and pointer press
// does to it. The picture is options_draw.cpp's, the entries options_rows.cpp's.
#include "platform/port/options_screen.h"

#include <cstdio>

#include "platform/port/options_draw.h"
#include "platform/port/options_rows.h"
#include "platform/port/overlay.h"
#include "platform/port/pause.h"
#include "platform/port/places.h"
#include "platform/port/port_apply.h"
#include "platform/port/port_state.h"

namespace {

using port::Action;
using port::BindResult;
using port::OptionsView;

// The keys the screen itself reads, by HID usage.
enum Usage : uint8_t {
    KeyN = 0x11,
    // A usage names a place, so on a German layout this is the key that prints Z.
    KeyY = 0x1C,
    Enter = 0x28,
    Esc = 0x29,
    Backspace = 0x2A,
    Space = 0x2C,
    Delete = 0x4C,
    Right = 0x4F,
    Left = 0x50,
    Down = 0x51,
    Up = 0x52,
    // The Enter of the numeric keypad, not a game pad's button.
    PadEnter = 0x58,
};

// Everything the screen remembers while open. The mode in view decides what the next input means:
// Browse moves and changes, WaitKey and WaitPad take an input for the chosen cell, and AskSwap
// takes a yes or no. A binding goes from Browse to waiting, then back to Browse, or first through
// AskSwap when the input is another action's. The pending fields count only in AskSwap.
struct Screen {
    bool open;
    bool pausedHere; // the screen held the clock itself (it was not opened from the pause)
    OptionsView view;
    uint8_t pendingKey; // AskSwap: the key that is another action's, or 0 for a pad input
    port::PadInput pendingPad;
};

Screen screen;

// The overlay calls this when it repaints, not when the state changes, so whatever alters the view
// or the settings must also call overlayChanged.
void draw(port::Canvas& canvas) {
    port::drawOptionsPicture(canvas, screen.view, port::settings());
}

// Text too long for the line is cut, and an empty text hides it. No repaint is asked for here; the
// callers do that.
void note(const char* text) {
    std::snprintf(screen.view.note, sizeof screen.view.note, "%s", text);
}

// The common way out of waiting and asking: it ends the mode, sets the line and asks for a
// repaint.
void browse(const char* text) {
    screen.view.mode = OptionsView::Browse;
    note(text);
    port::overlayChanged();
}

Action chosenAction() {
    return port::actionOfRow(screen.view.row);
}

// Needs a binding row to be chosen already, since the prompt names its action. The column alone
// decides which device is awaited: 0 and 1 a key, 2 and 3 a pad input.
void startWaiting(int column) {
    screen.view.column = column;
    char text[96];
    const char* what = port::actionLabel(chosenAction());
    if (column < port::BindingsPerAction) {
        screen.view.mode = OptionsView::WaitKey;
        std::snprintf(text, sizeof text, "PRESS THE KEY FOR %s", what);
    } else {
        screen.view.mode = OptionsView::WaitPad;
        std::snprintf(text, sizeof text, "PRESS THE PAD BUTTON FOR %s", what);
    }
    note(text);
    port::overlayChanged();
}

// Direction matters only to value rows. A binding row starts waiting at the column last chosen,
// and the buttons simply act.
void activate(int direction) {
    int row = screen.view.row;
    if (port::isBindingRow(row)) {
        startWaiting(screen.view.column);
    } else if (row == int(port::Row::Reset)) {
        port::applySettings(port::defaultSettings());
        browse("EVERY SETTING AS THE GAME CAME");
    } else if (row == int(port::Row::Close)) {
        port::closeOptions();
    } else {
        // The change is made on a copy and handed over whole through applySettings, the same path
        // every other change on this screen takes.
        port::Settings s = port::settings();
        port::changeRow(row, s, direction);
        port::applySettings(s);
        browse("");
    }
}

// What a binding's answer was: kept, refused, or a question.
void answered(const BindResult& r, port::Settings& s, uint8_t key, port::PadInput input) {
    char text[96], label[16];
    // A key of 0 marks a pad input, here and in pendingKey.
    if (key) {
        port::placeLabel(key, label, sizeof label);
    } else {
        std::snprintf(label, sizeof label, "%s", port::padInputLabel(input));
    }
    switch (r.kind) {
    case BindResult::Bound:
        // Only this outcome applies the caller's copy. After a conflict or a refusal the copy is
        // dropped and the settings stay as they were.
        port::applySettings(s);
        browse("");
        return;
    case BindResult::Conflict:
        screen.view.mode = OptionsView::AskSwap;
        screen.view.conflict = r;
        // The input is kept so that answerSwap can make the same request again with the swap
        // allowed.
        screen.pendingKey = key;
        screen.pendingPad = input;
        std::snprintf(text, sizeof text, "%s IS ALREADY %s. SWAP THEM?", label,
                      port::actionLabel(r.other));
        note(text);
        port::overlayChanged();
        return;
    case BindResult::Refused:
        if (key == Esc) {
            std::snprintf(text, sizeof text, "ESC GIVES THE FIGHT UP: NOT FREE");
        } else if (r.other != Action::Count) {
            std::snprintf(text, sizeof text, "THE SWAP WOULD GIVE %s A KEY THAT TYPES: KEPT",
                          port::actionLabel(r.other));
        } else if (key) {
            std::snprintf(text, sizeof text, "%s TYPES NAMES: NOT FOR %s", label,
                          port::actionLabel(chosenAction()));
        } else {
            // With no key and no other action involved, what was refused is a pad input.
            std::snprintf(text, sizeof text, "TWO PAD BUTTONS ALREADY: CHOOSE ONE TO CHANGE");
        }
        browse(text);
        return;
    }
}

// Tried first with swap false, so that a taken key leads to a question, and again with true once
// the player agrees. Each try starts from a fresh copy of the settings.
void bindChosenKey(uint8_t usage, bool swap) {
    port::Settings s = port::settings();
    int slot = screen.view.column;
    // The pad input is only a filler, which answered ignores for a key other than 0.
    answered(port::bindKey(s, chosenAction(), slot, usage, swap), s, usage, port::PadInput(0));
}

void bindChosenPad(port::PadInput input, bool swap) {
    port::Settings s = port::settings();
    // Pad columns follow the key columns, so column 2 is pad slot 0 and column 3 is slot 1.
    int slot = screen.view.column - port::BindingsPerAction;
    answered(port::bindPad(s, chosenAction(), slot, input, swap), s, 0, input);
}

// Serves both a waiting cell and a cell merely chosen in Browse; either way it ends in Browse. The
// chosen row must be a binding row.
void emptyChosen() {
    port::Settings s = port::settings();
    int column = screen.view.column;
    if (column < port::BindingsPerAction) {
        port::clearKey(s, chosenAction(), column);
    } else {
        port::clearPad(s, chosenAction(), column - port::BindingsPerAction);
    }
    port::applySettings(s);
    browse("");
}

// Saying yes can still end in a refusal, which answered then explains on the note line.
void answerSwap(bool swap) {
    if (!swap) {
        browse("KEPT AS IT WAS");
    } else if (screen.pendingKey) {
        bindChosenKey(screen.pendingKey, true);
    } else {
        bindChosenPad(screen.pendingPad, true);
    }
}

void move(int rows, int columns) {
    OptionsView& v = screen.view;
    // Adding RowCount makes the list a ring: up from row 0 gives RowCount - 1, the close button.
    if (rows)
        v.row = (v.row + rows + port::RowCount) % port::RowCount;
    // Sideways means another cell on a binding row, a changed value on a value row, and nothing on
    // a button.
    if (columns && port::isBindingRow(v.row)) {
        v.column = (v.column + columns + port::BindingColumns) % port::BindingColumns;
    } else if (columns && !port::isButtonRow(v.row)) {
        activate(columns);
        // activate has already cleared the note and asked for a repaint.
        return;
    }
    note("");
    port::overlayChanged();
}

} // namespace

namespace port {

bool optionsOpen() {
    return screen.open;
}

void openOptions() {
    // A second opening would find the game paused by the first and clear pausedHere, and closing
    // would then leave the game held.
    if (screen.open)
        return;
    screen = Screen{};
    screen.open = true;
    // Must be read before pauseGame. Opened from the pause, it is false, and closing goes back to
    // the pause.
    screen.pausedHere = !paused();
    if (screen.pausedHere)
        pauseGame();
    overlayShowOptions(draw);
}

void closeOptions() {
    if (!screen.open)
        return;
    // Copied out first because the reset on the next line clears it.
    bool resume = screen.pausedHere;
    screen = Screen{};
    overlayShowOptions(nullptr);
    if (resume)
        resumeGame();
}

void optionsKey(uint8_t usage, bool down, bool repeat) {
    if (!screen.open || !down)
        return;
    OptionsView& v = screen.view;
    if (v.mode == OptionsView::WaitKey) {
        // The Enter that chose the cell may still be held, and its repeats would otherwise be
        // bound as the new key.
        if (repeat)
            return;
        // These three keys are commands while a key is awaited, so they never reach bindChosenKey
        // from here.
        if (usage == Esc) {
            browse("");
        } else if (usage == Backspace || usage == Delete) {
            emptyChosen();
        } else {
            bindChosenKey(usage, false);
        }
        return;
    }
    if (v.mode == OptionsView::WaitPad) {
        if (usage == Esc)
            browse("");
        return;
    }
    if (v.mode == OptionsView::AskSwap) {
        // Repeats are ignored, so a key still held from raising the question cannot also answer
        // it.
        if (!repeat && (usage == Enter || usage == PadEnter || usage == KeyY)) {
            answerSwap(true);
        } else if (!repeat && (usage == Esc || usage == KeyN)) {
            answerSwap(false);
        }
        return;
    }
    switch (usage) {
    case Up:
        move(-1, 0);
        return;
    case Down:
        move(1, 0);
        return;
    case Left:
        move(0, -1);
        return;
    case Right:
        move(0, 1);
        return;
    case Enter:
    case PadEnter:
    case Space:
        // The arrows may repeat, to run through rows or the volume, but a held Enter would flip a
        // switch back and forth.
        if (!repeat)
            activate(1);
        return;
    case Backspace:
    case Delete:
        if (isBindingRow(v.row))
            emptyChosen();
        return;
    case Esc:
        closeOptions();
        return;
    default:
        // The key that opened the screen may still be held; without the repeat test it would close
        // the screen again at once.
        if (!repeat && actionOfKey(settings(), usage) == Action::Options)
            closeOptions();
        return;
    }
}

void optionsPad(PadInput input, bool down) {
    if (!screen.open || !down)
        return;
    OptionsView& v = screen.view;
    switch (v.mode) {
    case OptionsView::WaitPad:
        // Every input is offered as a binding here, B and Start included, so none of them serves
        // as a way out.
        bindChosenPad(input, false);
        return;
    case OptionsView::WaitKey:
        browse("");
        return;
    case OptionsView::AskSwap:
        // Any other input leaves the question standing.
        if (input == PadA || input == PadB)
            answerSwap(input == PadA);
        return;
    case OptionsView::Browse:
        break;
    }
    switch (input) {
    case PadDpadUp:
    case PadStickUp:
        move(-1, 0);
        return;
    case PadDpadDown:
    case PadStickDown:
        move(1, 0);
        return;
    case PadDpadLeft:
    case PadStickLeft:
        move(0, -1);
        return;
    case PadDpadRight:
    case PadStickRight:
        move(0, 1);
        return;
    case PadA:
        activate(1);
        return;
    case PadX:
        if (isBindingRow(v.row))
            emptyChosen();
        return;
    case PadB:
    case PadStart:
    case PadBack:
        closeOptions();
        return;
    default:
        return;
    }
}

void optionsPointer(int x, int y, bool down) {
    if (!screen.open || !down)
        return;
    OptionsView& v = screen.view;
    // The band starts two pixels above NoteY, where drawButton starts the answers' boxes.
    bool onAnswer = y >= NoteY - 2 && y < NoteY + RowHeight;
    int answer = -1;
    for (int i = 0; onAnswer && i < 2; ++i) {
        if (x >= AnswerX[i] && x < AnswerX[i] + AnswerW)
            answer = i;
    }
    if (v.mode == OptionsView::AskSwap) {
        // Anything but a press on SWAP keeps the bindings, a press away from both buttons
        // included.
        answerSwap(answer == 0);
        return;
    }
    if (v.mode == OptionsView::WaitKey || v.mode == OptionsView::WaitPad) {
        if (answer == 0) {
            emptyChosen();
        } else {
            browse("");
        }
        return;
    }
    int row = rowAt(y);
    // The header line, the space outside the rows and the picture beside the panel do nothing.
    if (row < 0 || x < PanelX || x >= PanelX + PanelW)
        return;
    // Set before anything else, since startWaiting and activate both work on the chosen row.
    v.row = row;
    if (isBindingRow(row)) {
        int column = columnAt(x);
        // A press on the action's name or between cells only chooses the row.
        if (column < 0) {
            note("");
            overlayChanged();
            return;
        }
        startWaiting(column);
        return;
    }
    // A value's left half steps it back (the volume down), anything else on the row goes on.
    activate(row == int(Row::Volume) && x < ValueX + ValueW / 2 ? -1 : 1);
}

// Returned by value, so a caller's record does not follow later changes.
OptionsView optionsView() {
    return screen.view;
}

} // namespace port
