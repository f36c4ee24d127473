/*
 * Finds the recorder module beside the program or in its installed folder, loads it with dlopen
 * and accepts it only if its entry exists and its version string matches the program's. The
 * remaining methods forward to the module's function table and copy its fixed-size error buffer
 * into a string. Load must succeed before Open, and Open before Write or Finish, because they
 * dereference api_ and encoder_.
 */
#include "host/headless/recorder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <initializer_list>

#include "host/native/version.h"

namespace {
constexpr const char* kModule = "vorlune-record.so";
constexpr size_t kErrorSize = 512;

// The folder the running program lies in, with its links resolved (the
// XScreenSaver hack is a link to the program).
std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the returned length is used directly. If it fails, the
    // current folder is searched instead.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string program(path, size_t(length));
    // /usr/bin/vorlune gives /usr/bin.
    return program.substr(0, program.rfind('/'));
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
}  // namespace

Recorder::~Recorder() {
    // Only an encoder that opened is closed; per the API, close removes a file that was never
    // finished.
    if (encoder_ != nullptr) api_->close(encoder_);
    // The module stays loaded: FFmpeg's libraries are not made to be unloaded.
}

bool Recorder::Load(std::string* error) {
    // Beside the program in a build tree; in the library folder once installed.
    const std::string folder = ProgramFolder();
    std::string module;
    // The first candidate found is kept, so a build-tree copy wins over the installed one.
    for (const std::string& candidate : {folder + "/" + kModule, folder + "/" VORLUNE_RECORDER_FOLDER "/" + kModule})
        if (module.empty() && Exists(candidate)) module = candidate;
    if (module.empty()) {
        *error = "record needs the recorder, which is not installed: install the vorlune-record package";
        return false;
    }
    // RTLD_NOW resolves every symbol at load time, so a module with a missing library fails here
    // rather than partway through a recording. RTLD_LOCAL keeps its symbols out of later lookups.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        *error = "cannot load the recorder: " + std::string(why != nullptr ? why : module);
        return false;
    }
    // The entry's name carries the interface version, so a module built for another interface has
    // no such symbol and gets the error below.
    const auto entry = reinterpret_cast<RecorderEntry>(dlsym(handle, VORLUNE_RECORDER_ENTRY));
    const RecorderApi* api = entry != nullptr ? entry() : nullptr;
    if (api == nullptr) {
        *error = "the recorder " + module + " is not one this program can use: install vorlune-record " VORLUNE_VERSION;
        return false;
    }
    // The interface matching is not enough: the version string must also be exactly the program's.
    if (std::string(api->version) != VORLUNE_VERSION) {
        *error = "the recorder is version " + std::string(api->version) + " and the program " VORLUNE_VERSION
                 ": install vorlune-record " VORLUNE_VERSION;
        return false;
    }
    api_ = api;
    return true;
}

bool Recorder::Open(const std::string& path, int width, int height, int fps, VideoQuality quality,
                    std::string* error) {
    // Zero-filled so that the string stays terminated and empty if the module writes no message.
    char why[kErrorSize] = {};
    encoder_ = api_->open(path.c_str(), width, height, fps, static_cast<int>(quality), why, sizeof why);
    if (encoder_ == nullptr) *error = why;
    return encoder_ != nullptr;
}

bool Recorder::Write(const uint8_t* rgb, std::string* error) {
    char why[kErrorSize] = {};
    if (api_->write(encoder_, rgb, why, sizeof why)) return true;
    *error = why;
    return false;
}

bool Recorder::Finish(std::string* error) {
    char why[kErrorSize] = {};
    if (api_->finish(encoder_, why, sizeof why)) return true;
    *error = why;
    return false;
}

// Zero before Open, or after an Open that failed.
long long Recorder::Frames() const { return encoder_ != nullptr ? api_->frames(encoder_) : 0; }
