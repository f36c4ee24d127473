/*
 * Checks ParseSaverArgs on bare argument strings and ParseSaverCommandLine on whole command lines
 * that start with the program's path. Each returns a SaverArgs holding a mode, an optional window
 * handle (haswindow, window) and a recognised flag. An empty line means Settings. The switch
 * letter may be upper or lower case after "/" or "-", and a handle follows after blanks or a
 * colon. A bad or overflowing handle keeps the mode and leaves haswindow false. An unknown switch
 * falls back to Settings and clears recognised.
 */
#include "host/win32/saver_args.h"

#include <gtest/gtest.h>

TEST(SaverArgs, EveryFormTheSystemUses) {
    struct Case {
        const char* line;
        SaverMode mode;
        bool haswindow;
        // The handle the case expects, compared only when haswindow is true.
        uintptr_t window;
        bool recognised;
    };
    const Case cases[] = {
        {"", SaverMode::Settings, false, 0, true},
        {"   ", SaverMode::Settings, false, 0, true},
        {" /s", SaverMode::FullScreen, false, 0, true},
        {" /S", SaverMode::FullScreen, false, 0, true},
        {" -s", SaverMode::FullScreen, false, 0, true},
        {" /p 1234", SaverMode::Preview, true, 1234, true},
        {" /p:1234", SaverMode::Preview, true, 1234, true},
        {" -P   98765 ", SaverMode::Preview, true, 98765, true},
        {" /p", SaverMode::Preview, false, 0, true},
        {" /p:abc", SaverMode::Preview, false, 0, true},
        {" /p 12x", SaverMode::Preview, false, 0, true},
        {" /p 99999999999999999999999", SaverMode::Preview, false, 0, true},
        {" /c", SaverMode::Settings, false, 0, true},
        {" /C:4242", SaverMode::Settings, true, 4242, true},
        {" /c 77", SaverMode::Settings, true, 77, true},
        {" /a 5", SaverMode::Password, false, 0, true},
        {" /x", SaverMode::Settings, false, 0, false},
        {" /save", SaverMode::Settings, false, 0, false},
        {" hello", SaverMode::Settings, false, 0, false},
        {" /", SaverMode::Settings, false, 0, false},
        {"-", SaverMode::Settings, false, 0, false},
    };
    for (const Case& c : cases) {
        const SaverArgs args = ParseSaverArgs(c.line);
        EXPECT_EQ(args.mode, c.mode) << "'" << c.line << "'";
        EXPECT_EQ(args.haswindow, c.haswindow) << "'" << c.line << "'";
        // With no handle expected, window's value is left unchecked here; only haswindow must be
        // false.
        if (c.haswindow) {
            EXPECT_EQ(args.window, c.window) << "'" << c.line << "'";
        }
        EXPECT_EQ(args.recognised, c.recognised) << "'" << c.line << "'";
    }
}

// The whole line as the system starts a program: its path first, quoted
// when it holds spaces, then the arguments, with or without a blank between.
TEST(SaverArgs, TheProgramsPathIsSkipped) {
    struct Case {
        const char* line;
        SaverMode mode;
        uintptr_t window;
        bool recognised;
    };
    // An unclosed quote runs to the end of the line and takes "/s" with it, leaving no arguments:
    // Settings, recognised. A lone "/" after the path is refused as in the bare form.
    const Case cases[] = {
        {"\"C:\\Program Files\\Vorlune\\Vorlune.scr\" /p 1234", SaverMode::Preview, 1234, true},
        {"\"C:\\Program Files\\Vorlune\\Vorlune.scr\"/s", SaverMode::FullScreen, 0, true},
        {"C:\\WINDOWS\\system32\\VORLUNE.SCR /c:4242", SaverMode::Settings, 4242, true},
        {"C:\\WINDOWS\\system32\\VORLUNE.SCR", SaverMode::Settings, 0, true},
        {"\"C:\\unclosed quote\\Vorlune.scr /s", SaverMode::Settings, 0, true},
        {"Vorlune.scr /", SaverMode::Settings, 0, false},
        {"", SaverMode::Settings, 0, true},
    };
    for (const Case& c : cases) {
        const SaverArgs args = ParseSaverCommandLine(c.line);
        EXPECT_EQ(args.mode, c.mode) << c.line;
        EXPECT_EQ(args.window, c.window) << c.line;
        EXPECT_EQ(args.recognised, c.recognised) << c.line;
    }
}
