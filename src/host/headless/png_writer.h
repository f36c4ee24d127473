// png_writer: writes 8-bit RGB, RGBA or grey pictures as PNG files.
#pragma once
#include <cstdint>
#include <string>

// `rows` holds height rows of width * channels bytes, top row first.
// Returns false (and leaves errno's story to the caller) when it cannot write.
bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* rows, int compression = 6);
