/*
 * Edits the user's ~/.xscreensaver for the add and remove commands. It finds the home folder from
 * HOME or the password database, reads the existing file, and takes the default programs resource
 * from the first readable app-defaults file. It hands both to AddVorlune or RemoveVorlune, then
 * writes the result. The old text is saved first as .before-vorlune with the same permission bits,
 * and each write goes through a temporary file that is renamed into place.
 */
#include "host/native/xscreensaver_command.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "host/native/xscreensaver_list.h"

namespace {
// Where XScreenSaver's packages put its defaults (Debian's, then upstream's).
const char* const kAppDefaults[] = {"/etc/X11/app-defaults/XScreenSaver", "/usr/share/X11/app-defaults/XScreenSaver"};

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset and falls back to the password entry.
    if (home != nullptr && *home != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    // Only a hard read error on the input stream counts as failure.
    return !in.bad();
}

// Writes `text` beside `path` and renames it into place, so that the file
// is always either the old one or the new one, whole.
bool ReplaceFile(const std::string& path, const std::string& text, mode_t mode, std::string* error) {
    const std::string temporary = path + ".vorlune-new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    // whole stays false on a failed open, a short write or a failed close; chmod and rename run
    // only when it holds.
    bool whole = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr && std::fclose(file) != 0) whole = false;
    if (whole && chmod(temporary.c_str(), mode) == 0 && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    *error = "cannot write " + path + ": " + std::strerror(errno);
    // Removes the temporary on every failure, so no .vorlune-new file is left beside the target.
    std::remove(temporary.c_str());
    return false;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "vorlune: %s\n", what.c_str());
    return 1;
}
}  // namespace

int RunXScreenSaverEdit(bool add) {
    const std::string home = HomeFolder();
    if (home.empty()) return Fail("cannot tell the home folder (HOME is not set)");
    const std::string path = home + "/.xscreensaver";

    std::string old;
    struct stat info {};
    // Any stat failure, not only a missing file, is treated as no file.
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && !ReadFile(path, &old)) return Fail("cannot read " + path + ": " + std::strerror(errno));
    std::string defaults;
    // The first candidate that can be read wins even if it has no programs resource, in which case
    // defaults stays empty.
    for (const char* candidate : kAppDefaults) {
        std::string appdefaults;
        if (ReadFile(candidate, &appdefaults)) {
            defaults = DefaultProgramsResource(appdefaults);
            break;
        }
    }
    // Without the defaults the new file's list would hold only Vorlune, which would replace
    // XScreenSaver's default list, so the add is refused.
    if (!exists && add) {
        if (defaults.empty()) return Fail("cannot find XScreenSaver's defaults: is XScreenSaver installed?");
        // The new file starts as this one comment line; AddVorlune then appends the default list
        // with the entry.
        old = "# XScreenSaver preferences, begun by vorlune --xscreensaver-add from XScreenSaver's defaults.\n";
    }
    if (!exists && !add) {
        std::printf("vorlune: there is no %s, so Vorlune is not in XScreenSaver's list\n", path.c_str());
        return 0;
    }

    const ListEdit edit = add ? AddVorlune(old, defaults) : RemoveVorlune(old);
    // A text that cannot be parsed is never written, so the file stays as it was.
    if (!edit.ok) return Fail("cannot read " + path + ": " + edit.error + " (nothing changed)");
    if (!edit.changed) {
        std::printf("vorlune: Vorlune is %s XScreenSaver's list in %s\n", add ? "already in" : "not in", path.c_str());
        return 0;
    }
    std::string error;
    if (exists) {
        const std::string backup = path + ".before-vorlune";
        // The backup is written before the list, so a failed list write still leaves the previous
        // text saved. The 07777 mask keeps permission bits and drops the file-type bits.
        if (!ReplaceFile(backup, old, info.st_mode & 07777, &error)) return Fail(error);
    }
    // A newly begun file gets mode 0644.
    if (!ReplaceFile(path, edit.text, exists ? info.st_mode & 07777 : 0644, &error)) return Fail(error);
    if (add) {
        const std::string backup = exists ? " (the previous file is " + path + ".before-vorlune)" : "";
        std::printf("vorlune: added Vorlune to XScreenSaver's list in %s%s\n", path.c_str(), backup.c_str());
    } else {
        std::printf("vorlune: took Vorlune out of XScreenSaver's list in %s (the previous file is %s.before-vorlune)\n",
                    path.c_str(), path.c_str());
    }
    return 0;
}
