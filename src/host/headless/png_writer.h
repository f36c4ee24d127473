// png_writer: writes 8-bit RGB, RGBA or grey pictures as PNG files, whole or
// not at all: the picture goes to a hidden temporary file beside the target
// and is renamed into place only once it is complete, so a reader never sees
// a half-written picture under the final name, whatever stops the writing.
#pragma once
#include <cstdint>
#include <string>

// `rows` holds height rows of width * channels bytes, top row first.
// Returns false with errno set when it cannot write; the temporary file is
// then removed and the target left as it was.
bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* rows, int compression = 6);
