// desktop_options: the native program's options for showing the saver.
//   vorlune [--size WxH] [--fullscreen] [--fps] [--renderer fixed|gles]
//   vorlune --root | -root                 the XScreenSaver hack contract
//   vorlune --window-id ID | -window-id ID
//   vorlune --settings
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gles/renderer.h"

enum class DesktopMode { Window, FullScreen, Root, WindowId, Settings };

struct DesktopOptions {
    DesktopMode mode = DesktopMode::Window;
    int width = 1280, height = 720;
    unsigned long windowid = 0;  // --window-id or XSCREENSAVER_WINDOW; 0: the root window
    std::string windowname;      // the id as given, for messages
    bool fps = false;
    Renderer renderer = Renderer::Fixed;
};

// Throws UsageError for anything it does not understand, a malformed
// --window-id or, with --root, a malformed XSCREENSAVER_WINDOW: those are
// checked before anything else, display or not.
DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args);

// An X window id in hexadecimal (0x...) or decimal; false if malformed.
bool ParseWindowId(const std::string& text, unsigned long* id);
