// Fuzzes the editor of XScreenSaver's programs list with any text as the
// user's ~/.xscreensaver, and checks on every input what the user relies on:
//   - an accepted edit changes nothing outside the `programs` setting;
//   - after adding, the entry is there exactly once and the file parses
//     again (adding once more finds nothing to do);
//   - adding and then removing gives back, byte for byte, a file that had a
//     list without our entry;
//   - the command itself never touches a file it refuses (run on a real
//     file in a private home folder).
// A broken property aborts, which libFuzzer reports as a finding.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/native/xscreensaver_command.h"
#include "host/native/xscreensaver_list.h"

namespace {
// What XScreenSaver would use without a programs setting: a short list in
// its app-defaults' form.
const std::string kDefaults = "*programs:\t\\\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n  GL: \t\t\t\tgears --root\t\t\t\t    \\n\n";

void Require(bool holds, const char* property, const std::string& input) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\ninput (%zu bytes):\n%s\n", property, input.size(), input.c_str());
    std::abort();
}

bool ContinuesOnNextLine(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && line[line.size() - 1 - n] == '\\') ++n;
    return n % 2 == 1;
}

// Blanks as the editor trims them: what isspace takes in the C locale, so
// a form feed before a name is a blank too.
const char* const kBlanks = " \t\n\v\f\r";

// The text less its programs setting, found the plain way: a line that
// starts (after blanks) with "programs" or "*programs", blanks and a colon,
// with the lines it continues into. Comments never continue.
std::string WithoutPrograms(const std::string& text) {
    std::string kept;
    bool inprograms = false, continued = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!continued) {
            size_t p = line.find_first_not_of(kBlanks);
            const bool comment = p == std::string::npos || line[p] == '#' || line[p] == '!';
            inprograms = false;
            if (!comment) {
                if (line[p] == '*') ++p;
                if (line.compare(p, 8, "programs") == 0) {
                    p = line.find_first_not_of(kBlanks, p + 8);
                    inprograms = p != std::string::npos && line[p] == ':';
                }
            }
            continued = !comment && ContinuesOnNextLine(line);
        } else {
            continued = ContinuesOnNextLine(line);
        }
        if (!inprograms) kept += line + (last ? "" : "\n");
        start = end + 1;
    }
    return kept;
}

std::string WithoutFinalNewline(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

std::string Home() {
    static const std::string home = [] {
        char folder[] = "/tmp/vorlune-fuzz-home-XXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        setenv("HOME", folder, 1);
        return std::string(folder);
    }();
    return home;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The command on a real file: a refused file stays as it was, with no
// backup or temporary file beside it.
void CheckCommandLeavesRefusedFile(const std::string& input, bool add) {
    const std::string path = Home() + "/.xscreensaver";
    std::remove((path + ".before-vorlune").c_str());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    // Its one-line messages would bury libFuzzer's: they go to /dev/null.
    std::fflush(stdout);
    std::fflush(stderr);
    const int quiet = open("/dev/null", O_WRONLY), out = dup(1), err = dup(2);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const int code = RunXScreenSaverEdit(add);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    close(quiet);
    struct stat info {};
    Require(code != 0, "the command refuses what the editor refuses", input);
    Require(ReadAll(path) == input, "a refused file is never changed", input);
    Require(stat((path + ".before-vorlune").c_str(), &info) != 0, "a refused file gets no backup", input);
    Require(stat((path + ".vorlune-new").c_str(), &info) != 0, "no temporary file is left", input);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const ListEdit added = AddVorlune(input, kDefaults);
    const ListEdit removed = RemoveVorlune(input);
    // The command, on a real file, for what the editor refuses (the
    // command's reading of the machine's defaults matters only to a file
    // without a list, which is never refused).
    if (!added.ok) CheckCommandLeavesRefusedFile(input, true);
    if (!removed.ok) CheckCommandLeavesRefusedFile(input, false);

    if (added.ok && added.changed) {
        const std::string& out = added.text;
        Require(WithoutFinalNewline(WithoutPrograms(out)) == WithoutFinalNewline(WithoutPrograms(input)),
                "adding changes only the programs setting", input);
        const ListEdit again = AddVorlune(out, kDefaults);
        Require(again.ok && !again.changed, "after adding, the file parses and holds the entry", input);
        const bool hadprograms = AddVorlune(input, "").text == AddVorlune(input, kDefaults).text;
        if (Occurrences(input, "vorlune") == 0) {
            Require(Occurrences(out, "vorlune") == 1 && Occurrences(WithoutPrograms(out), "vorlune") == 0,
                    "the entry is added exactly once, into the list", input);
            const ListEdit back = RemoveVorlune(out);
            Require(back.ok && back.changed, "an added entry can be removed", input);
            if (hadprograms) Require(back.text == input, "adding then removing gives back the file", input);
        }
    }
    if (added.ok && !added.changed)
        Require(Occurrences(input, "vorlune") > 0, "nothing to add only where the entry is", input);
    if (removed.ok && removed.changed) {
        Require(WithoutFinalNewline(WithoutPrograms(removed.text)) == WithoutFinalNewline(WithoutPrograms(input)),
                "removing changes only the programs setting", input);
        const ListEdit again = RemoveVorlune(removed.text);
        Require(again.ok && !again.changed, "after removing, no entry is left", input);
    }
    return 0;
}
