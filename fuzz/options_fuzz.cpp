// Fuzzes the parsers of the native program's option values (sizes, counts,
// ticks, seconds, window ids) and of the desktop program's whole argument
// list. Checked on every input: an accepted value is in its range, is made
// only of what its form allows, and reads back the same from its plain
// decimal (or hexadecimal) writing; a refused argument list is a usage
// error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/desktop/desktop_options.h"
#include "host/native/options.h"

namespace {
void Require(bool holds, const char* property, const std::string& input) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\ninput: '%s'\n", property, input.c_str());
    std::abort();
}

bool OnlyOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

std::string WithoutLeadingZeros(const std::string& digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

void CheckSize(const std::string& text) {
    int width = 0, height = 0;
    if (!ParseSize(text, &width, &height)) return;
    Require(width >= 1 && height >= 1 && width <= 16384 && height <= 16384, "a size is 1 to 16384 a side", text);
    Require(OnlyOf(text, "0123456789xX") && text.find_first_of("xX") == text.find_last_of("xX"),
            "a size is digits, one x, digits", text);
    int w2 = 0, h2 = 0;
    Require(ParseSize(std::to_string(width) + "x" + std::to_string(height), &w2, &h2) && w2 == width && h2 == height,
            "a size reads back from its writing", text);
}

void CheckCount(const std::string& text) {
    for (const long long max : {1LL, 120LL, 86400LL, 100000000LL}) {
        long long value = 0;
        if (!ParseCount(text, max, &value)) continue;
        Require(value >= 1 && value <= max, "a count is 1 to its maximum", text);
        Require(OnlyOf(text, "0123456789") && std::to_string(value) == WithoutLeadingZeros(text),
                "a count is the decimal number written", text);
    }
}

void CheckTick(const std::string& text) {
    uint32_t tick = 0;
    if (!ParseTick(text, &tick)) return;
    Require(OnlyOf(text, "0123456789") && std::to_string(tick) == WithoutLeadingZeros(text),
            "a tick is the decimal number written", text);
}

void CheckSeconds(const std::string& text) {
    for (const long long fps : {1LL, 50LL, 120LL}) {
        long long frames = -1;
        if (!ParseSeconds(text, fps, &frames)) continue;
        Require(OnlyOf(text, "0123456789.") && text.find('.') == text.rfind('.'), "seconds are digits and a point",
                text);
        Require(frames >= 0 && frames <= (86400 + 1) * fps, "seconds are at most a day", text);
        // Whole seconds are exactly fps frames each.
        if (text.find('.') == std::string::npos)
            Require(frames == std::stoll(text) * fps, "whole seconds make whole frame counts", text);
    }
}

void CheckWindowId(const std::string& text) {
    unsigned long id = 0;
    if (!ParseWindowId(text, &id)) return;
    Require(id >= 1 && id <= 0xFFFFFFFFul, "a window id is 1 to 2^32 - 1", text);
    unsigned long decimal = 0, hex = 0;
    char written[32];
    std::snprintf(written, sizeof written, "0x%lx", id);
    Require(ParseWindowId(std::to_string(id), &decimal) && decimal == id, "an id reads back from decimal", text);
    Require(ParseWindowId(written, &hex) && hex == id, "an id reads back from hexadecimal", text);
}

// The input as an argument list: NUL bytes separate the arguments.
std::vector<std::string> Arguments(const std::string& input) {
    std::vector<std::string> args;
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = input.find('\0', start);
        args.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return args;
}

void CheckDesktopOptions(const std::string& input) {
    try {
        const DesktopOptions options = ParseDesktopOptions(Arguments(input));
        Require(options.width >= 1 && options.height >= 1 && options.width <= 16384 && options.height <= 16384,
                "the window's size is in range", input);
        if (options.mode == DesktopMode::WindowId) Require(options.windowid != 0, "a window id is never 0", input);
    } catch (const UsageError& error) {
        Require(!error.what.empty(), "a usage error says what is wrong", input);
        const std::string shown = Printable(error.what);
        for (const char c : shown)
            Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a usage error is shown on one line", input);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // --root reads the window from here; the fuzzer gives it on the command line.
    unsetenv("XSCREENSAVER_WINDOW");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckSize(input);
    CheckCount(input);
    CheckTick(input);
    CheckSeconds(input);
    CheckWindowId(input);
    CheckDesktopOptions(input);
    return 0;
}
