// options: strict parsing of the command-line values that the native program
// takes. Each returns false for anything malformed, out of range or with
// trailing characters; callers turn that into one clear line and exit 2.
#pragma once
#include <cstdint>
#include <string>

bool ParseSize(const std::string& text, int* width, int* height);  // "WxH", 1 to 16384 each
bool ParseCount(const std::string& text, long long max, long long* value);  // 1 to max
bool ParseTick(const std::string& text, uint32_t* value);            // 0 to 2^32 - 1
// Whole or decimal seconds ("2", "0.5", "1.25": up to three decimals, at most
// a day) as a whole number of frames at `fps`, rounded down.
bool ParseSeconds(const std::string& text, long long fps, long long* frames);

// `text` with control characters (a newline in an argument, say) written as
// \xNN, so that a message quoting it stays one line.
std::string Printable(const std::string& text);

// Thrown for a usage error; main prints "vorlune: <what>" and exits 2.
struct UsageError {
    std::string what;
};
