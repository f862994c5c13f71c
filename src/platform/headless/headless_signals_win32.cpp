// headless_signals_win32.cpp — the headless runner stopped from outside on Windows: Ctrl-C,
// Ctrl-Break, the console closed, the player logging off or the machine shutting down come as
// console control events, noted as SIGINT, SIGTERM or SIGHUP for the backend's next poll, so the
// run ends in order as on other systems. Windows ends the program when the handler returns from
// a close, log-off or shutdown event, so for those the handler waits (a few seconds at most,
// which Windows allows) for the run to finish its files.
#include <windows.h>

#include <csignal>
#include <cstdlib>

#include "platform/headless/headless_signals.h"

namespace {

volatile LONG caught = 0;
volatile LONG finished = 0;
constexpr int SignalHangUp = 1;

BOOL WINAPI onControl(DWORD event) {
    LONG signal = event == CTRL_C_EVENT       ? SIGINT
                  : event == CTRL_BREAK_EVENT ? SIGTERM
                                              : SignalHangUp;
    // A second event of the same kind ends the program at once, as a second signal does.
    if (InterlockedCompareExchange(&caught, signal, 0) == signal)
        return FALSE;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    for (int i = 0; i < 400 && !finished; ++i)
        Sleep(10);
    return TRUE;
}

void atExit() {
    finished = 1;
}

} // namespace

namespace headless {

void catchStopSignals() {
    SetConsoleCtrlHandler(onControl, TRUE);
    std::atexit(atExit);
}

int stopSignal() {
    return int(caught);
}

} // namespace headless
