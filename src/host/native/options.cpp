/*
 * Strict command-line value parsing, all built on ParseDecimal, which accepts only 1 to 12 ASCII
 * digits, so signs, blanks and trailing text are refused before strtoull runs. ParseSize,
 * ParseCount and ParseTick add their ranges on top of it. ParseSeconds splits at the dot and works
 * in whole milliseconds before turning them into frames. Printable escapes control bytes for
 * one-line messages.
 */
#include "host/native/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {
bool ParseDecimal(const std::string& text, unsigned long long* value) {
    // Twelve digits keep any accepted value below 10^12, far inside unsigned long long, so the
    // errno check below is only a backstop.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    errno = 0;
    *value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}
}  // namespace

bool ParseSize(const std::string& text, int* width, int* height) {
    // The first x or X splits the text: "1920x1080" gives 1920 and 1080, while "10x20x30" fails
    // because "20x30" is not all digits.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    unsigned long long w = 0, h = 0;
    if (!ParseDecimal(text.substr(0, x), &w) || !ParseDecimal(text.substr(x + 1), &h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = int(w);
    *height = int(h);
    return true;
}

bool ParseCount(const std::string& text, long long max, long long* value) {
    unsigned long long v = 0;
    if (!ParseDecimal(text, &v) || v < 1 || v > static_cast<unsigned long long>(max)) return false;
    *value = static_cast<long long>(v);
    return true;
}

bool ParseTick(const std::string& text, uint32_t* value) {
    unsigned long long v = 0;
    if (!ParseDecimal(text, &v) || v > 0xFFFFFFFFull) return false;
    *value = uint32_t(v);
    return true;
}

bool ParseSeconds(const std::string& text, long long fps, long long* frames) {
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot), fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    long long seconds = 0;
    // A whole part of "0", or an empty one before a dot as in ".5", leaves seconds at 0; any other
    // whole part must be 1 to 86400.
    if (whole != "0" && !(whole.empty() && dot != std::string::npos) && !ParseCount(whole, 86400, &seconds)) return false;
    if (dot != std::string::npos &&
        (fraction.empty() || fraction.size() > 3 || fraction.find_first_not_of("0123456789") != std::string::npos))
        return false;
    // The fraction is padded to three digits: "1.25" becomes "250", so 1250 ms, and at 30 fps 1250
    // * 30 / 1000 gives 37 frames, with 37.5 rounded down. "0" yields 0 frames.
    const long long milliseconds = seconds * 1000 + (fraction.empty() ? 0 : std::stoll((fraction + "00").substr(0, 3)));
    *frames = milliseconds * fps / 1000;
    return true;
}

std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through unchanged, so UTF-8 stays readable; a newline becomes
        // "\x0a".
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        static const char kHex[] = "0123456789abcdef";
        shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
    return shown;
}
