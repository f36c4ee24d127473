#include "host/native/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {
bool ParseDecimal(const std::string& text, unsigned long long* value) {
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    errno = 0;
    *value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}
}  // namespace

bool ParseSize(const std::string& text, int* width, int* height) {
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
