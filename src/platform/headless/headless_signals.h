// headless_signals.h — the headless runner stopped from outside (Ctrl-C, kill, a closed
// terminal): SIGINT, SIGTERM and SIGHUP close the window at the next moment the game looks, so
// the run ends in order and every output file is finished. A second signal of the same kind ends
// the program at once.
#pragma once

namespace headless {

// Installs the handlers; the runner calls it once before the run.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

} // namespace headless
