// xscreensaver_list: adds Vorlune's entry to, or takes it out of, the
// `programs` list in the text of an XScreenSaver preferences file
// (~/.xscreensaver), changing no other line.
//
// The file is X-resource text: comment lines (# or !), blank lines, and
// settings "name: value", where a line ending in a backslash goes on in the
// next one. In `programs` each entry ends with the two characters "\n";
// an entry may start with "-" (disabled), a visual ("GL:") and a quoted name.
// Pure text in, text out: no files, no GL.
#pragma once
#include <string>

struct ListEdit {
    bool ok = false;       // false: the text could not be parsed; nothing to write
    bool changed = false;  // false with ok: there was nothing to do
    std::string text;      // the new file, when changed
    std::string error;     // why it could not be parsed
};

// The entry as added: a GL hack drawing into XScreenSaver's window.
constexpr const char* kVorluneCommand = "vorlune --root";

// Adds the entry at the head of the list. A file without a `programs`
// setting would have XScreenSaver use its default list: that list
// (`defaultprograms`, the value lines of its `*programs` resource, header
// line included, or empty if unknown) is appended with the entry.
ListEdit AddVorlune(const std::string& file, const std::string& defaultprograms);
ListEdit RemoveVorlune(const std::string& file);

// The `*programs:` resource of XScreenSaver's app-defaults file, header and
// continuation lines as they stand; empty if there is none.
std::string DefaultProgramsResource(const std::string& appdefaults);
