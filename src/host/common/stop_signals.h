// stop_signals: SIGTERM and SIGINT end a saver cleanly (exit code 0) at its
// next turn of the loop, instead of killing it. Our own handlers, installed
// whatever the parent left: a shell starts background programs with SIGINT
// ignored. POSIX only.
#pragma once

void CatchStopSignals();
// True once either signal has arrived.
bool StopSignalArrived();
