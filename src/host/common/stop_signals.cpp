/*
 * Installs one handler for SIGTERM and SIGINT that only sets a flag, which the loop polls.
 */
#include "host/common/stop_signals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t stopsignal = 0;
void NoteStopSignal(int) { stopsignal = 1; }
}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    // No other signals are blocked while the handler runs.
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignalArrived() { return stopsignal != 0; }
