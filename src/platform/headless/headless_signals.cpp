// headless_signals.cpp — stop signals noted for the backend's next poll.
#include "platform/headless/headless_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caught = 0;

void onStop(int signal) {
    caught = signal;
}

} // namespace

namespace headless {

void catchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND; // the second one is not caught
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int stopSignal() {
    return int(caught);
}

} // namespace headless
