// temporary_path: the hidden name an output file is written under, in the
// same folder, before it is renamed into place whole: ".NAME.part". Hidden,
// so that a glob for the finished files never sees one half-written.
#pragma once
#include <string>

inline std::string TemporaryPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + "." + path.substr(name) + ".part";
}
