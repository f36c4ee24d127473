// Fuzzes the Windows saver's command line, the same source as Vorlune.scr
// builds, with any bytes as the line after the program's name. Checked on
// every input:
//   - a window is only ever read for /p and /c, and then it is the number
//     written in the line;
//   - "-" reads as "/", and the letter in either case;
//   - the line behind a quoted or unquoted program path reads the same.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/win32/saver_args.h"

namespace {
void Require(bool holds, const char* property, const std::string& input) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\ninput: '%s'\n", property, input.c_str());
    std::abort();
}

bool Same(const SaverArgs& a, const SaverArgs& b) {
    return a.mode == b.mode && a.haswindow == b.haswindow && a.window == b.window && a.recognised == b.recognised;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The system's command line is a C string: it ends at the first NUL.
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.c_str();
    const SaverArgs args = ParseSaverArgs(line.c_str());

    if (args.haswindow) {
        Require(args.mode == SaverMode::Preview || args.mode == SaverMode::Settings, "a window only for /p and /c",
                line);
        Require(line.find(std::to_string(args.window)) != std::string::npos, "the window is the number in the line",
                line);
    }
    if (!args.recognised) Require(args.mode == SaverMode::Settings && !args.haswindow, "unknown means settings", line);

    // The switch character and the letter's case do not matter.
    const size_t at = line.find_first_not_of(" \t");
    if (at != std::string::npos && (line[at] == '/' || line[at] == '-') && at + 1 < line.size()) {
        std::string other = line;
        other[at] = line[at] == '/' ? '-' : '/';
        const unsigned char letter = static_cast<unsigned char>(other[at + 1]);
        other[at + 1] = char(std::isupper(letter) ? std::tolower(letter) : std::toupper(letter));
        Require(Same(ParseSaverArgs(other.c_str()), args), "'-' and '/', upper and lower case read the same", line);
    }

    // As the system starts it: the program's path first, quoted when it
    // holds spaces; arguments after a blank.
    const std::string quoted = "\"C:\\Program Files\\Vorlune\\Vorlune.scr\" " + line;
    const std::string bare = "C:\\WINDOWS\\system32\\VORLUNE.SCR " + line;
    Require(Same(ParseSaverCommandLine(quoted.c_str()), args), "a quoted program path is skipped", line);
    Require(Same(ParseSaverCommandLine(bare.c_str()), args), "a bare program path is skipped", line);
    // Any command line at all, whatever it starts with, is read without fault.
    (void)ParseSaverCommandLine(line.c_str());
    return 0;
}
