// vorlune: the native program. Without a command it runs the saver in a
// window; `render`, `bench` and `export-art` run the headless renderer.
#include <cstdio>
#include <string>

#include "host/headless/commands.h"
#include "host/native/options.h"

namespace {
const char* const kUsage =
    "usage: vorlune render --frames N --out DIR [--size WxH] [--every K] [--start-tick T] [--interval MS]\n"
    "       vorlune bench [--size WxH] [--frames N] [--scene tower|smiley|cycle]\n"
    "       vorlune export-art DIR\n";
}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const Arguments rest(argc > 2 ? argv + 2 : argv + argc, argv + argc);
    try {
        if (command == "render") return RunRender(rest);
        if (command == "bench") return RunBench(rest);
        if (command == "export-art") return RunExportArt(rest);
        if (command == "--help" || command == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        throw UsageError{command.empty() ? "no command given" : "unknown command '" + command + "'"};
    } catch (const UsageError& usage) {
        std::fprintf(stderr, "vorlune: %s (vorlune --help)\n", usage.what.c_str());
        return 2;
    }
}
