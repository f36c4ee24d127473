/*
 * Turns a screen-saver command line into a SaverArgs. ParseSaverCommandLine drops the program's
 * name, quoted or bare, and ParseSaverArgs reads one switch letter after / or -, an optional
 * colon, and for /p and /c a decimal window number. Input it cannot read gives mode Settings with
 * recognised false.
 */
#include "host/win32/saver_args.h"

#include <cctype>

namespace {
const char* SkipSpaces(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// A window handle in decimal, as the system passes it; nothing may follow.
bool ParseWindow(const char* p, uintptr_t* window) {
    p = SkipSpaces(p);
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    uintptr_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        const uintptr_t next = value * 10 + uintptr_t(*p - '0');
        // Undoing the multiply shows a wrap past the top of uintptr_t.
        if (next / 10 != value) return false;  // overflow
        value = next;
    }
    // Text after the digits rejects the whole number, so "/p 12x" leaves haswindow false.
    if (*SkipSpaces(p) != '\0') return false;
    *window = value;
    return true;
}

// The command line after the program's own name, quoted or not.
const char* ArgumentsOf(const char* commandline) {
    const char* p = commandline;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
        // A quote that is never closed consumes the line, leaving no arguments.
        if (*p == '"') ++p;
    } else {
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    }
    return p;
}
}  // namespace

SaverArgs ParseSaverArgs(const char* arguments) {
    SaverArgs args;
    const char* p = SkipSpaces(arguments ? arguments : "");
    if (*p == '\0') return args;  // no argument: settings
    if (*p != '/' && *p != '-') {
        args.recognised = false;
        return args;
    }
    if (p[1] == '\0') {  // a switch character alone
        args.recognised = false;
        return args;
    }
    const char letter = char(std::tolower(static_cast<unsigned char>(p[1])));
    const char* rest = p + 2;
    // The letter must stand alone: "/s:", "/s 5" and "/s" pass, "/sx" is unrecognised.
    const bool separated = *rest == ':' || *rest == ' ' || *rest == '\t' || *rest == '\0';
    if (!separated) {
        args.recognised = false;
        return args;
    }
    if (*rest == ':') ++rest;
    switch (letter) {
        case 's':
            args.mode = SaverMode::FullScreen;
            break;
        case 'a':
            args.mode = SaverMode::Password;
            break;
        case 'p':
            args.mode = SaverMode::Preview;
            // With no valid number haswindow stays false, and WinMain then exits with 1.
            args.haswindow = ParseWindow(rest, &args.window);
            break;
        case 'c':
            args.mode = SaverMode::Settings;
            // An empty or malformed number both leave haswindow false.
            if (*SkipSpaces(rest) != '\0') args.haswindow = ParseWindow(rest, &args.window);
            break;
        default:
            args.recognised = false;
            break;
    }
    return args;
}

SaverArgs ParseSaverCommandLine(const char* commandline) {
    return ParseSaverArgs(ArgumentsOf(commandline != nullptr ? commandline : ""));
}
