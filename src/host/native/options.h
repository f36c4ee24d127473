// options: strict parsing of the command-line values that the native program
// takes. Each returns false for anything malformed, out of range or with
// trailing characters; callers turn that into one clear line and exit 2.
#pragma once
#include <cstdint>
#include <string>

bool ParseSize(const std::string& text, int* width, int* height);  // "WxH", 1 to 16384 each
bool ParseCount(const std::string& text, long long max, long long* value);  // 1 to max
bool ParseTick(const std::string& text, uint32_t* value);            // 0 to 2^32 - 1

// Thrown for a usage error; main prints "vorlune: <what>" and exits 2.
struct UsageError {
    std::string what;
};
