#include "host/headless/png_writer.h"

#include "host/headless/temporary_path.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

namespace {
// libpng's own handlers print to stderr; the caller says what went wrong,
// once, so these stay quiet.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Writes the whole picture to an open file; false on any libpng error.
bool WriteRows(std::FILE* file, int width, int height, int channels, const uint8_t* rows, int compression) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        errno = ENOMEM;
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (errno == 0) errno = EIO;
        return false;
    }
    errno = 0;
    png_init_io(png, file);
    png_set_compression_level(png, compression);
    const int type = channels == 4 ? PNG_COLOR_TYPE_RGBA : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rows + size_t(y) * size_t(width) * size_t(channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* rows, int compression) {
    const std::string temporary = TemporaryPath(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    // fflush and fclose report what the stream could not write (a full disk,
    // a file-size limit); the first error is the one worth naming.
    bool whole = WriteRows(file, width, height, channels, rows, compression);
    int error = whole ? 0 : errno;
    if (std::fflush(file) != 0 && whole) whole = false, error = errno;
    if (std::fclose(file) != 0 && whole) whole = false, error = errno;
    if (whole) {
        if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
        error = errno;
    }
    std::remove(temporary.c_str());
    errno = error != 0 ? error : EIO;
    return false;
}
