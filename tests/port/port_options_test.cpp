// port_options_test.cpp — the options screen through neutral events: opened by F1 it holds the
// clock as the pause does and takes every key (the one that closes it reaches nobody); the keys,
// a pad and a pointer move through it and change what they are on, at once and kept; a binding
// chosen on it, with a conflicting key refused and then swapped; Start and Back together open it
// and press neither key; it opens over the pause and goes back to it; reset to defaults.
#include <gtest/gtest.h>

#include <vector>

#include "platform/port/options_rows.h"
#include "platform/port/options_screen.h"
#include "platform/port/overlay.h"
#include "platform/port/pad.h"
#include "platform/port/pause.h"
#include "port/port_fixture.h"

namespace {

using namespace porttest;
using port::Action;
using port::OptionsView;
using port::Row;

int rowOf(Action a) {
    return int(Row::FirstBinding) + int(a);
}

// Moves the chosen row down to row.
void goTo(int row) {
    while (port::optionsView().row != row) {
        port::key({UsageDown, nullptr, true, false, 0});
        port::key({UsageDown, nullptr, false, false, 0});
    }
}

// A pointer press and release at the middle of a row, at x.
void tap(int x, int row) {
    int y = port::rowTop(row) + port::RowHeight / 2;
    port::pointer({x, y, true});
    port::pointer({x, y, false});
}

TEST_F(PortTest, F1OpensTheOptionsOverTheHeldGameAndTheirKeysReachNobody) {
    fight();
    key(UsageF1, true);
    ASSERT_TRUE(port::optionsOpen());
    EXPECT_TRUE(port::paused()) << "the clock is held as in a pause";
    EXPECT_EQ(asked().audioPauses, 1);
    uint32_t serial = 0;
    EXPECT_NE(port::overlayPixels(serial), nullptr);
    key(UsageF1, false);
    press(UsageSpace); // the game's guard key: the options' now
    press(UsageLeftShift);
    EXPECT_EQ(take(), std::vector<uint8_t>{});
    key(UsageEsc, true);
    EXPECT_FALSE(port::optionsOpen());
    EXPECT_FALSE(port::paused()) << "closing goes on with the game";
    key(UsageEsc, false);
    EXPECT_EQ(take(), std::vector<uint8_t>{}) << "the Esc that closed them gave nothing up";
    press(UsageLeftShift);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x2A, 0xAA}));
}

TEST_F(PortTest, KeysMoveAndChangeEntriesAtOnceAndKeepThem) {
    press(UsageF1);
    EXPECT_EQ(port::optionsView().row, 0);
    press(UsageUp);
    EXPECT_EQ(port::optionsView().row, int(Row::Close)) << "up from the top wraps";
    press(UsageDown);
    EXPECT_EQ(port::optionsView().row, int(Row::Volume));
    press(UsageLeft);
    EXPECT_EQ(asked().kept.volume, 90) << "kept at once";
    goTo(int(Row::Picture));
    press(UsageEnter);
    EXPECT_EQ(asked().mode, port::PictureMode::Integer43) << "applied through the backend";
    goTo(int(Row::Fullscreen));
    press(UsageRight);
    EXPECT_TRUE(asked().fullscreen);
    goTo(int(Row::GuardToggle));
    press(UsageEnter);
    EXPECT_TRUE(asked().kept.guardToggle);
    goTo(int(Row::Training));
    press(UsageEnter);
    EXPECT_TRUE(asked().kept.training);
    EXPECT_TRUE(port::overlayShown());
    goTo(int(Row::Reset));
    press(UsageEnter);
    EXPECT_TRUE(port::sameSettings(asked().kept, port::defaultSettings()));
    EXPECT_FALSE(asked().fullscreen) << "reset is applied too";
    goTo(int(Row::Close));
    press(UsageEnter);
    EXPECT_FALSE(port::optionsOpen());
}

TEST_F(PortTest, AKeyIsBoundOnTheScreenAndAConflictAsked) {
    press(UsageF1);
    goTo(rowOf(Action::Guard));
    press(UsageEnter);
    EXPECT_EQ(port::optionsView().mode, OptionsView::WaitKey);
    press(UsageK);
    EXPECT_EQ(port::optionsView().mode, OptionsView::Browse);
    EXPECT_EQ(asked().kept.keys[int(Action::Guard)][0], UsageK);
    // Strike left on K: guard's now. Refused first, then swapped when the player says so.
    press(UsageUp);
    press(UsageEnter);
    press(UsageK);
    OptionsView v = port::optionsView();
    ASSERT_EQ(v.mode, OptionsView::AskSwap);
    EXPECT_EQ(v.conflict.other, Action::Guard);
    EXPECT_STREQ(v.note, "K IS ALREADY GUARD. SWAP THEM?");
    EXPECT_EQ(asked().kept.keys[int(Action::StrikeLeft)][0], UsageLeftShift) << "not yet";
    press(UsageEsc);
    EXPECT_EQ(asked().kept.keys[int(Action::StrikeLeft)][0], UsageLeftShift) << "kept";
    EXPECT_TRUE(port::optionsOpen()) << "Esc answered the question; the screen stays";
    press(UsageEnter);
    press(UsageK);
    press(UsageEnter);
    EXPECT_EQ(asked().kept.keys[int(Action::StrikeLeft)][0], UsageK);
    EXPECT_EQ(asked().kept.keys[int(Action::Guard)][0], UsageLeftShift);
    // Esc while waiting gives the choice up; Backspace empties the cell.
    press(UsageRight);
    press(UsageEnter);
    press(UsageEsc);
    EXPECT_EQ(port::optionsView().mode, OptionsView::Browse);
    press(UsageBackspace);
    EXPECT_EQ(asked().kept.keys[int(Action::StrikeLeft)][1], 0);
    press(UsageLeft);
    press(UsageBackspace);
    EXPECT_EQ(asked().kept.keys[int(Action::StrikeLeft)][0], 0);
}

TEST_F(PortTest, APointerChoosesWhatItPresses) {
    port::showOptions(); // the page's gear button
    ASSERT_TRUE(port::optionsOpen());
    tap(port::ValueX + 5, int(Row::Volume)); // the value's left half: down
    EXPECT_EQ(asked().kept.volume, 90);
    tap(port::ValueX + port::ValueW - 5, int(Row::Volume));
    EXPECT_EQ(asked().kept.volume, 100);
    tap(port::ValueX, int(Row::Mute));
    EXPECT_TRUE(asked().kept.mute);
    tap(port::CellX[1] + 4, rowOf(Action::Pause));
    OptionsView v = port::optionsView();
    EXPECT_EQ(v.mode, OptionsView::WaitKey);
    EXPECT_EQ(v.row, rowOf(Action::Pause));
    EXPECT_EQ(v.column, 1);
    press(0x3B); // F2
    EXPECT_EQ(asked().kept.keys[int(Action::Pause)][1], 0x3B);
    tap(port::CellX[2] + 4, rowOf(Action::Guard)); // a pad cell: waits for a pad button
    EXPECT_EQ(port::optionsView().mode, OptionsView::WaitPad);
    int answerY = port::NoteY + 2;
    port::pointer({port::AnswerX[1] + 4, answerY, true}); // give up
    EXPECT_EQ(port::optionsView().mode, OptionsView::Browse);
    tap(port::LabelX + 4, int(Row::Close));
    EXPECT_FALSE(port::optionsOpen());
    EXPECT_FALSE(port::pointer({10, 10, true})) << "outside the options and the pause: not ours";
}

TEST_F(PortTest, StartAndBackTogetherOpenTheOptionsAndAPadGoesThroughThem) {
    port::padPlugged(3, "pad");
    port::padButton(3, port::PadStart, true);
    asked().wallMillis += 40;
    port::poll();
    port::padButton(3, port::PadBack, true);
    ASSERT_TRUE(port::optionsOpen());
    port::padButton(3, port::PadBack, false);
    port::padButton(3, port::PadStart, false);
    EXPECT_TRUE(port::optionsOpen()) << "letting the chord go closes nothing";
    EXPECT_EQ(typed(), std::vector<uint8_t>{}) << "neither Enter nor Esc was pressed";
    port::padButton(3, port::PadDpadDown, true);
    port::padButton(3, port::PadDpadDown, false);
    EXPECT_EQ(port::optionsView().row, int(Row::Mute));
    port::padButton(3, port::PadA, true);
    EXPECT_TRUE(asked().kept.mute);
    port::padButton(3, port::PadA, false);
    // Guard's first pad button: press A's cell, then the pad's X.
    while (port::optionsView().row != rowOf(Action::Guard)) {
        port::padButton(3, port::PadDpadDown, true);
        port::padButton(3, port::PadDpadDown, false);
    }
    for (int i = 0; i < 2; ++i) {
        port::padButton(3, port::PadDpadRight, true);
        port::padButton(3, port::PadDpadRight, false);
    }
    port::padButton(3, port::PadA, true);
    port::padButton(3, port::PadA, false);
    EXPECT_EQ(port::optionsView().mode, OptionsView::WaitPad);
    port::padButton(3, port::PadX, true);
    port::padButton(3, port::PadX, false);
    EXPECT_EQ(asked().kept.fightPad[port::PadX], port::PadKey::Space);
    EXPECT_EQ(asked().kept.fightPad[port::PadA], port::PadKey::None) << "X took A's place";
    port::padButton(3, port::PadB, true);
    EXPECT_FALSE(port::optionsOpen());
    port::padButton(3, port::PadB, false);
    // Start alone still presses Enter, a moment late.
    port::padButton(3, port::PadStart, true);
    EXPECT_EQ(typed(), std::vector<uint8_t>{});
    asked().wallMillis += 200;
    port::poll();
    port::padButton(3, port::PadStart, false);
    EXPECT_EQ(typed(), std::vector<uint8_t>{13});
}

TEST_F(PortTest, TheOptionsOpenOverThePauseAndGoBackToIt) {
    press(UsagePause);
    ASSERT_TRUE(port::paused());
    int x = 0, y = 0, w = 0, h = 0;
    port::pauseOptionsButton(x, y, w, h);
    EXPECT_TRUE(port::pointer({x + w / 2, y + h / 2, true}));
    ASSERT_TRUE(port::optionsOpen());
    press(UsageEsc);
    EXPECT_FALSE(port::optionsOpen());
    EXPECT_TRUE(port::paused()) << "back to the pause";
    press(UsageF1);
    EXPECT_TRUE(port::optionsOpen()) << "F1 in a pause opens them too";
    press(UsageF1);
    EXPECT_TRUE(port::paused());
    EXPECT_TRUE(port::pointer({5, 5, true})) << "a press elsewhere on the pause goes on";
    EXPECT_FALSE(port::paused());
}

} // namespace
