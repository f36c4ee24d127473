#include "host/native/xscreensaver_list.h"

#include <cctype>
#include <vector>

namespace {
// Our entry as a line of the list, spaced like XScreenSaver's own; `more`
// when other entries follow it.
std::string EntryLine(bool more) {
    return std::string("  GL: \t\t\t\t") + kVorluneCommand + "\t\t\t\t    \\n" + (more ? "\\" : "");
}

struct Text {
    std::vector<std::string> lines;  // without their line ends
    bool finalnewline = true;
};

Text SplitLines(const std::string& file) {
    Text text;
    size_t start = 0;
    while (start < file.size()) {
        const size_t end = file.find('\n', start);
        if (end == std::string::npos) {
            text.lines.push_back(file.substr(start));
            text.finalnewline = false;
            break;
        }
        text.lines.push_back(file.substr(start, end - start));
        start = end + 1;
    }
    return text;
}

std::string JoinLines(const Text& text) {
    std::string file;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        file += text.lines[i];
        if (i + 1 < text.lines.size() || text.finalnewline) file += '\n';
    }
    return file;
}

// An odd run of backslashes at the end: the value goes on in the next line.
bool Continues(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && line[line.size() - 1 - n] == '\\') ++n;
    return n % 2 == 1;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

struct Setting {
    size_t first = 0, last = 0;  // its lines
    size_t colon = 0;            // in its first line
};

// Finds the `programs` setting; false (with the reason) if the text is not
// resource text. `found` says whether there is one.
bool FindPrograms(const Text& text, Setting* programs, bool* found, std::string* error) {
    *found = false;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const std::string& line = text.lines[i];
        const std::string lineno = std::to_string(i + 1);
        if (line.find('\0') != std::string::npos) {
            *error = "line " + lineno + " holds a NUL byte";
            return false;
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == '!') continue;
        const size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? "" : Trim(line.substr(0, colon));
        bool valid = !name.empty();
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '*' && c != '-') valid = false;
        if (!valid) {
            *error = "line " + lineno + " is neither a comment nor a setting";
            return false;
        }
        Setting setting;
        setting.first = i;
        setting.colon = colon;
        while (Continues(text.lines[i])) {
            if (++i == text.lines.size()) {
                *error = "the setting on line " + lineno + " goes on past the end of the file";
                return false;
            }
        }
        setting.last = i;
        if (name == "programs" || name == "*programs") {
            if (*found) {
                *error = "programs is set twice, on lines " + std::to_string(programs->first + 1) + " and " + lineno;
                return false;
            }
            *programs = setting;
            *found = true;
        }
    }
    return true;
}

// The program an entry line runs, if the line holds exactly one entry.
std::string EntryProgram(std::string text) {
    text = Trim(text);
    if (Continues(text)) text.pop_back();
    text = Trim(text);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0) text.resize(text.size() - 2);
    if (text.find("\\n") != std::string::npos) return "";  // several entries on one line
    text = Trim(text);
    if (!text.empty() && text[0] == '-') text = Trim(text.substr(1));
    const size_t colon = text.find(':');
    if (colon != std::string::npos && text.find_first_of(" \t\"") > colon) text = Trim(text.substr(colon + 1));
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        text = close == std::string::npos ? "" : Trim(text.substr(close + 1));
    }
    const std::string command = text.substr(0, text.find_first_of(" \t"));
    return command.substr(command.rfind('/') == std::string::npos ? 0 : command.rfind('/') + 1);
}

bool IsOurs(const std::string& line) { return EntryProgram(line) == "vorlune"; }
}  // namespace

std::string DefaultProgramsResource(const std::string& appdefaults) {
    const Text text = SplitLines(appdefaults);
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (text.lines[i].rfind("*programs:", 0) != 0) continue;
        std::string resource = text.lines[i] + "\n";
        while (Continues(text.lines[i]) && i + 1 < text.lines.size()) resource += text.lines[++i] + "\n";
        return resource;
    }
    return "";
}

namespace {
// The file as lines and its `programs` setting, if any; edit.ok says
// whether it could be parsed (with edit.error why not).
struct ParsedFile {
    Text text;
    Setting programs;
    bool found = false;
};
ParsedFile Parse(const std::string& file, ListEdit* edit) {
    ParsedFile parsed;
    parsed.text = SplitLines(file);
    edit->ok = FindPrograms(parsed.text, &parsed.programs, &parsed.found, &edit->error);
    return parsed;
}
}  // namespace

ListEdit AddVorlune(const std::string& file, const std::string& defaultprograms) {
    ListEdit edit;
    ParsedFile parsed = Parse(file, &edit);
    if (!edit.ok) return edit;
    Text& text = parsed.text;
    const Setting& programs = parsed.programs;
    const bool found = parsed.found;
    if (!found) {
        // XScreenSaver would use its default list: that list, with ours.
        std::string list = defaultprograms.empty() ? "programs:\t\\\n" + EntryLine(false) + "\n"
                                                   : defaultprograms.substr(defaultprograms[0] == '*' ? 1 : 0);
        std::string start = file;
        if (!start.empty() && start.back() != '\n') start += '\n';
        if (defaultprograms.empty()) {
            edit.changed = true;
            edit.text = start + list;
            return edit;
        }
        const ListEdit withdefaults = AddVorlune(start + list, "");
        if (!withdefaults.ok) return withdefaults;
        edit.changed = true;
        edit.text = withdefaults.changed ? withdefaults.text : start + list;
        return edit;
    }
    for (size_t i = programs.first; i <= programs.last; ++i) {
        const std::string value = i == programs.first ? text.lines[i].substr(programs.colon + 1) : text.lines[i];
        if (IsOurs(value)) return edit;  // already there
    }
    std::string& header = text.lines[programs.first];
    const auto at = text.lines.begin() + std::ptrdiff_t(programs.first) + 1;
    if (Continues(header)) {
        text.lines.insert(at, EntryLine(true));
    } else {
        // A one-line list becomes a continued one, ours first, written so
        // that removing ours gives back the line as it was: an empty value
        // keeps its blanks before the backslash, a value moves whole, with
        // its blanks, to the line after ours.
        const std::string value = header.substr(programs.colon + 1);
        if (Trim(value).empty()) {
            header += "\\";
            text.lines.insert(at, EntryLine(false));
        } else {
            header = header.substr(0, programs.colon + 1) + "\\";
            text.lines.insert(at, {EntryLine(true), value});
        }
    }
    edit.changed = true;
    edit.text = JoinLines(text);
    return edit;
}

ListEdit RemoveVorlune(const std::string& file) {
    ListEdit edit;
    ParsedFile parsed = Parse(file, &edit);
    if (!edit.ok || !parsed.found) return edit;
    Text& text = parsed.text;
    Setting& programs = parsed.programs;
    if (IsOurs(text.lines[programs.first].substr(programs.colon + 1))) {
        edit.ok = false;
        edit.error = "Vorlune's entry shares line " + std::to_string(programs.first + 1) + " with the name programs";
        return edit;
    }
    // From the bottom up, so that the line numbers above stay right.
    for (size_t i = programs.last; i > programs.first; --i) {
        if (!IsOurs(text.lines[i])) continue;
        if (i == programs.last) {
            // The list's last line: the one before it now ends the list.
            std::string& before = text.lines[i - 1];
            if (Continues(before)) before.pop_back();
        }
        text.lines.erase(text.lines.begin() + std::ptrdiff_t(i));
        --programs.last;
        edit.changed = true;
    }
    // A list that was one line before ours came first is one line again.
    std::string& header = text.lines[programs.first];
    if (edit.changed && programs.last == programs.first + 1 && header.size() == programs.colon + 2 &&
        header.back() == '\\') {
        header.pop_back();
        header += text.lines[programs.last];
        text.lines.erase(text.lines.begin() + std::ptrdiff_t(programs.last));
    }
    if (edit.changed) edit.text = JoinLines(text);
    return edit;
}
