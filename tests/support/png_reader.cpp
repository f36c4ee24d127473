/*
 * Reads a PNG with libpng's simplified API into a Picture, asking for 8-bit grey when the file has
 * no colour and 8-bit RGB otherwise, so any alpha or palette is converted away.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string& path, Picture* picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    const bool grey = (image.format & PNG_FORMAT_FLAG_COLOR) == 0;
    // The format is changed between begin and finish so libpng converts to it, and PNG_IMAGE_SIZE
    // below uses this format.
    image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    picture->width = int(image.width);
    picture->height = int(image.height);
    picture->channels = grey ? 1 : 3;
    picture->texels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, picture->texels.data(), 0, nullptr)) return false;
    return true;
}
