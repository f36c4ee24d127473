// progress: a one-line progress bar on stderr, redrawn in place, when stderr
// is a terminal (frames done of total, frames per second, time left); else
// nothing. At most ten redraws a second.
#pragma once
#include <chrono>

class Progress {
public:
    Progress(long long total, bool quiet);
    void Update(long long done);
    // Clears the bar, so that the summary line can take its place.
    void End();

private:
    using Clock = std::chrono::steady_clock;
    long long total_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_, last_;
};
