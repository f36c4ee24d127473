/*
 * Turns the desktop program's argument list into a DesktopOptions, throwing UsageError at the
 * first argument it cannot take. Once every argument is read, it checks that at most one mode was
 * chosen and, for --root, reads the window to draw into from the environment. ParseWindowId reads
 * both --window-id and XSCREENSAVER_WINDOW, so both accept and reject the same texts.
 */
#include "host/desktop/desktop_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "host/native/options.h"

DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions options;
    // Counts every mode flag, repeats included: --root --root gives 2 and fails the check after
    // the loop, while a repeated --size or --renderer just overrides the earlier one.
    int modes = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size") {
            if (i + 1 >= args.size()) throw UsageError{"--size needs WxH"};
            if (!ParseSize(args[++i], &options.width, &options.height))
                throw UsageError{"--size takes WxH from 1x1 to 16384x16384, not '" + args[i] + "'"};
        } else if (a == "--fullscreen") {
            options.mode = DesktopMode::FullScreen, ++modes;
        } else if (a == "--root" || a == "-root") {
            options.mode = DesktopMode::Root, ++modes;
        } else if (a == "--window-id" || a == "-window-id") {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a window id"};
            options.mode = DesktopMode::WindowId, ++modes;
            options.windowname = args[++i];
            if (!ParseWindowId(options.windowname, &options.windowid))
                throw UsageError{"'" + options.windowname + "' is not a window id (hexadecimal 0x... or decimal)"};
        } else if (a == "--settings") {
            options.mode = DesktopMode::Settings, ++modes;
        } else if (a == "--renderer") {
            if (i + 1 >= args.size()) throw UsageError{"--renderer needs fixed or gles"};
            if (!ParseRenderer(args[++i], &options.renderer))
                throw UsageError{"--renderer takes fixed or gles, not '" + args[i] + "'"};
        } else if (a == "--fps" || a == "-fps") {
            options.fps = true;
        } else if (a.empty() || a[0] != '-') {
            throw UsageError{"unexpected argument '" + a + "'"};
        } else {
            throw UsageError{"unknown option '" + a + "'"};
        }
    }
    if (modes > 1) throw UsageError{"choose one of --fullscreen, --root, --window-id and --settings"};
    // Runs after the loop, so the environment is read only once the mode is settled, whatever
    // order the flags came in.
    if (options.mode == DesktopMode::Root) {
        // XScreenSaver names the window to draw into; without it, the root.
        const char* named = std::getenv("XSCREENSAVER_WINDOW");
        if (named != nullptr && *named != '\0') {
            options.windowname = named;
            if (!ParseWindowId(options.windowname, &options.windowid))
                throw UsageError{"XSCREENSAVER_WINDOW '" + options.windowname +
                                 "' is not a window id (hexadecimal 0x... or decimal)"};
        } else {
            options.windowname = "root";
        }
    }
    return options;
}

bool ParseWindowId(const std::string& text, unsigned long* id) {
    // The 20-character cap comes before conversion; twenty decimal digits can still overflow
    // strtoull, which sets errno and is refused below.
    if (text.empty() || text.size() > 20) return false;
    // The prefix needs a digit after it: "0x" alone is taken as decimal, fails the digit check and
    // returns false; "0x2A" gives 42.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    for (char c : digits)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) return false;
    // Cleared first because strtoull sets errno only on failure, such as ERANGE on overflow; zero
    // is refused too, so "0" and "0x0" are malformed.
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno != 0 || value == 0 || value > 0xFFFFFFFFull) return false;  // X ids are 29 bits
    *id = static_cast<unsigned long>(value);
    return true;
}
