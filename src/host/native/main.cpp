// vorlune: the native program. With no command it shows the saver (SDL2,
// or our own Wayland host for full screen in a Wayland session);
// `render`, `bench` and `export-art` run the headless renderer (EGL).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "host/desktop/desktop_host.h"
#include "host/headless/commands.h"
#include "host/native/options.h"
#include "host/native/version.h"
#include "host/native/xscreensaver_command.h"
#include "host/wayland/wayland_host.h"
#include "scene/director.h"

namespace {
const char* const kUsage =
    "usage: vorlune [--size WxH] [--fullscreen] [--fps]     the saver in a window, or full screen\n"
    "       vorlune --root | --window-id ID [--fps]       as an XScreenSaver hack\n"
    "       vorlune --settings                            the settings dialog\n"
    "       vorlune render --frames N --out DIR [--size WxH] [--every K] [--start-tick T] [--interval MS] [--reference] [--quiet]\n"
    "       vorlune bench [--size WxH] [--frames N] [--scene tower|smiley|cycle] [--reference] [--one-pixel]\n"
    "       vorlune export-art DIR\n"
    "       vorlune record OUT.mp4|.webm|.webp|.gif [--seconds S | --frames N] [--size WxH] [--fps F] [--start-tick T]\n"
    "                      [--quality low|medium|high|lossless] [--quiet]\n"
    "       vorlune --xscreensaver-add | --xscreensaver-remove  puts Vorlune into XScreenSaver's list, or takes it out\n"
    "       vorlune --version\n"
    "Everything that draws takes --renderer fixed|gles: OpenGL 1.x (the default) or our shaders on OpenGL ES 3.0.\n";
}  // namespace

int main(int argc, char** argv) {
    const Arguments all(argv + 1, argv + argc);
    const std::string command = all.empty() ? "" : all[0];
    const Arguments rest(all.empty() ? all.end() : all.begin() + 1, all.end());
    try {
        if (command == "render") return RunRender(rest);
        if (command == "bench") return RunBench(rest);
        if (command == "export-art") return RunExportArt(rest);
        if (command == "record") return RunRecord(rest);
        if (command == "--help" || command == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (command == "--xscreensaver-add" || command == "--xscreensaver-remove") {
            if (!rest.empty()) throw UsageError{command + ": unexpected argument '" + rest[0] + "'"};
            return RunXScreenSaverEdit(command == "--xscreensaver-add");
        }
        if (command == "--version") {
            if (!rest.empty()) throw UsageError{"--version: unexpected argument '" + rest[0] + "'"};
            std::fputs("vorlune " VORLUNE_VERSION "\n"
                       "Copyright (c) 2026 The Vorlune developers\n"
                       "MIT License: free to use, copy, change and share, with no warranty.\n",
                       stdout);
            return 0;
        }
        if (!command.empty() && command[0] != '-') throw UsageError{"unknown command '" + command + "'"};
        // Full screen in a Wayland session runs on the compositor's own
        // protocols; everything else on SDL and X11 (XWayland there).
        const DesktopOptions options = ParseDesktopOptions(all);
        // For benchmarks of the hosts: the first scene (the towers) stays,
        // so that runs of different sizes or hosts draw the same work.
        const char* hold = std::getenv("VORLUNE_HOLD_SCENE");
        holdscene = hold != nullptr && std::strcmp(hold, "1") == 0;
        if (options.mode == DesktopMode::FullScreen && WaylandSessionNamed()) return RunWayland(options.renderer, options.fps);
        return RunDesktop(options);
    } catch (const UsageError& usage) {
        std::fprintf(stderr, "vorlune: %s (vorlune --help)\n", Printable(usage.what).c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        // The last resort: the commands catch what they can name themselves.
        std::fputs("vorlune: not enough memory\n", stderr);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlune: %s\n", error.what());
        return 1;
    }
}
