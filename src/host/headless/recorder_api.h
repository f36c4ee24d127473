// recorder_api: the one entry of the recorder module (vorlune-record.so),
// which holds the video encoder and is the only part of Vorlune that links
// FFmpeg's libraries. The program loads it only for `vorlune record`, so
// that the saver neither needs nor maps a codec library. Plain C types
// across the boundary; the module and the program come from one build, and
// the entry's name carries the interface's version.
#pragma once
#include <cstddef>
#include <cstdint>

#define VORLUNE_RECORDER_ENTRY "VorluneRecorderV2"

struct RecorderEncoder;  // the module's own

struct RecorderApi {
    const char* version;  // the project's version the module was built as
    // Every call that can fail writes one line (no newline) into `error`.
    // `quality` is a VideoQuality as an int.
    RecorderEncoder* (*open)(const char* path, int width, int height, int fps, int quality, char* error,
                             size_t errorsize);
    // `rgb` holds height rows of width * 3 bytes, bottom row first (as GL reads them).
    bool (*write)(RecorderEncoder* encoder, const uint8_t* rgb, char* error, size_t errorsize);
    // Drains the encoder, writes the trailer and renames the file into place.
    bool (*finish)(RecorderEncoder* encoder, char* error, size_t errorsize);
    long long (*frames)(RecorderEncoder* encoder);
    // Frees it; an unfinished file is removed.
    void (*close)(RecorderEncoder* encoder);
};

extern "C" {
typedef const RecorderApi* (*RecorderEntry)();
}
