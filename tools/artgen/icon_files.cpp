// The icon's files: vorlune-N.png at every size the desktop's icon theme
// uses, and vorlune.ico for the Windows resources. The .ico holds 32-bit
// bitmaps up to 128 pixels, which every Windows reads, and the 256-pixel
// picture as PNG, the form Windows takes for that size (a bitmap of it
// would be 256 KiB).
#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/png_writer.h"
#include "icon_files.h"
#include "pictures.h"

namespace {
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kWindowsSizes[] = {16, 24, 32, 48, 64, 128, 256};

void PutLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

bool ReadWhole(const std::string& path, Bytes& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

// An icon image as Windows' bitmap form: the header with the height of the
// colour and mask pictures together, the colour rows bottom first in BGRA,
// then the 1-bit mask (set where fully transparent, for readers that ignore
// the alpha), each mask row padded to 4 bytes.
Bytes IconBitmap(const Bytes& rgba, int size) {
    Bytes out;
    const int maskstride = (size + 31) / 32 * 4;
    PutLittle(out, 40, 4);  // the header's size
    PutLittle(out, uint32_t(size), 4);
    PutLittle(out, uint32_t(size * 2), 4);
    PutLittle(out, 1, 2);   // planes
    PutLittle(out, 32, 2);  // bits a pixel
    PutLittle(out, 0, 4);   // uncompressed
    PutLittle(out, uint32_t(size * size * 4 + maskstride * size), 4);
    for (int i = 0; i < 4; ++i) PutLittle(out, 0, 4);  // resolution and palette: unused
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(size_t(maskstride), 0);
        for (int x = 0; x < size; ++x)
            if (rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The .ico: a directory of the images (a width or height of 256 is
// written 0), then the images themselves.
bool WriteIco(const std::string& path, const std::vector<int>& sizes, const std::vector<Bytes>& images) {
    Bytes out;
    PutLittle(out, 0, 2);
    PutLittle(out, 1, 2);  // an icon, not a cursor
    PutLittle(out, uint32_t(sizes.size()), 2);
    uint32_t offset = uint32_t(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        out.push_back(uint8_t(sizes[i] & 0xff));
        out.push_back(uint8_t(sizes[i] & 0xff));
        out.push_back(0);      // no palette
        out.push_back(0);      // reserved
        PutLittle(out, 1, 2);  // planes
        PutLittle(out, 32, 2);
        PutLittle(out, uint32_t(images[i].size()), 4);
        PutLittle(out, offset, 4);
        offset += uint32_t(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}
}  // namespace

bool WriteIconFiles(const std::string& folder) {
    std::vector<int> icosizes;
    std::vector<Bytes> icoimages;
    for (int size : kThemeSizes) {
        const Bytes rgba = DrawIcon(size);
        const std::string png = folder + "/vorlune-" + std::to_string(size) + ".png";
        if (!WritePng(png, size, size, 4, rgba.data(), 9)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", png.c_str());
            return false;
        }
        for (int windows : kWindowsSizes) {
            if (windows != size) continue;
            Bytes image;
            if (size < 256) {
                image = IconBitmap(rgba, size);
            } else if (!ReadWhole(png, image)) {
                std::fprintf(stderr, "artgen: cannot read back %s\n", png.c_str());
                return false;
            }
            icosizes.push_back(size);
            icoimages.push_back(image);
        }
    }
    const std::string ico = folder + "/vorlune.ico";
    if (!WriteIco(ico, icosizes, icoimages)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", ico.c_str());
        return false;
    }
    return true;
}
