/*
 * Draws a one-line progress bar on stderr, and only when it was asked for and stderr is a
 * terminal. Update redraws at most every 100 ms and works out the rate and time left from the time
 * since construction. End erases the line, and only if Update drew it.
 */
#include "host/headless/progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

Progress::Progress(long long total, bool quiet)
    : total_(total), shown_(!quiet && isatty(STDERR_FILENO)), start_(Clock::now()), last_(start_) {}

void Progress::Update(long long done) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    // The last update, where done reaches total, is never skipped, so the bar always ends full.
    if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? double(done) / seconds : 0.0;
    const double left = rate > 0 ? double(total_ - done) / rate : 0.0;
    constexpr int kWidth = 30;
    // With 250 of 1000 frames done, 30 * 250 / 1000 gives 7 '#' and 23 '.'. A total of 0 shows a
    // full bar.
    const int filled = total_ > 0 ? int(kWidth * done / total_) : kWidth;
    const std::string bar = std::string(size_t(filled), '#') + std::string(size_t(kWidth - filled), '.');
    // \033[K erases whatever an earlier, longer line left to the right.
    std::fprintf(stderr, "\r[%s] %lld/%lld frames, %.1f frames/s, %.0f s left \033[K", bar.c_str(), done, total_, rate,
                 left);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::End() {
    // A quiet or non-terminal run drew nothing, so nothing is erased.
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}
