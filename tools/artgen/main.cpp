// artgen: draws the ten embedded pictures and writes each as a raw file
// named after its array (textleftdata.raw ...) into the given folder. With
// --c-source it also writes images_data.c, the arrays as C source, for
// compilers without an assembler that can include binary files (MSVC). Run
// at build time; the same bytes on every run. `artgen --icons FOLDER` draws
// the program's icon instead (icon_files.h).
#include <cstdio>
#include <string>
#include <vector>

#include "icon_files.h"
#include "pictures.h"

namespace {
struct Named {
    const char* name;
    Bytes bytes;
};

// The arrays as C source: slow to compile, so only where .incbin is missing.
bool WriteCSource(const std::string& folder, const std::vector<Named>& images) {
    const std::string path = folder + "/images_data.c";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "/* Made by artgen: the embedded pictures. */\n");
    for (const Named& image : images) {
        std::fprintf(f, "const char %s[%zu] = {", image.name, image.bytes.size());
        for (size_t i = 0; i < image.bytes.size(); ++i)
            std::fprintf(f, "%s%d,", i % 32 == 0 ? "\n" : "", int(static_cast<signed char>(image.bytes[i])));
        std::fprintf(f, "};\n");
    }
    return std::fclose(f) == 0;
}

bool Write(const std::string& folder, const char* name, const Bytes& bytes, size_t expected) {
    if (bytes.size() != expected) {
        std::fprintf(stderr, "artgen: %s has %zu bytes, expected %zu\n", name, bytes.size(), expected);
        return false;
    }
    const std::string path = folder + "/" + name + ".raw";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") return WriteIconFiles(argv[2]) ? 0 : 1;
    const bool csource = argc == 3 && std::string(argv[2]) == "--c-source";
    if (argc != 2 && !csource) {
        std::fprintf(stderr, "usage: artgen OUTPUT-FOLDER [--c-source]\n       artgen --icons OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    const Bytes glass = DrawGlass();
    const Bytes readout1 = DrawReadout1();
    const Bytes electron = DrawElectron();
    const std::vector<Named> images = {
        {"textleftdata", glass},
        {"textrightdata", MirrorLeftRight(glass, 512, 512)},
        {"textelectrondata", electron},
        {"textelectronalphadata", Brightness(electron)},
        {"texttext1data", readout1},
        {"texttext2data", DrawReadout2()},
        {"texttext3data", LeftHalf(readout1, 512, 512)},
        {"textgarbagedata", DrawGarbageMenu()},
        {"textfloordata", DrawFloor()},
        {"textsmileydata", DrawSmileys()},
    };
    const size_t expected[10] = {786432, 786432, 49152, 16384, 786432, 786432, 393216, 1572864, 786432, 98304};
    bool ok = true;
    for (size_t i = 0; i < images.size(); ++i) ok = ok && Write(out, images[i].name, images[i].bytes, expected[i]);
    if (ok && csource) ok = WriteCSource(out, images);
    return ok ? 0 : 1;
}
