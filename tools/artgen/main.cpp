// artgen: draws the ten embedded pictures and writes each as a raw file
// named after its array (textleftdata.raw ...) into the given folder. Run at
// build time; the same bytes on every run.
#include <cstdio>
#include <string>

#include "pictures.h"

namespace {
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    const Bytes glass = DrawGlass();
    const Bytes readout1 = DrawReadout1();
    const Bytes electron = DrawElectron();
    bool ok = Write(out, "textleftdata", glass, 786432);
    ok = ok && Write(out, "textrightdata", MirrorLeftRight(glass, 512, 512), 786432);
    ok = ok && Write(out, "textelectrondata", electron, 49152);
    ok = ok && Write(out, "textelectronalphadata", Brightness(electron), 16384);
    ok = ok && Write(out, "texttext1data", readout1, 786432);
    ok = ok && Write(out, "texttext2data", DrawReadout2(), 786432);
    ok = ok && Write(out, "texttext3data", LeftHalf(readout1, 512, 512), 393216);
    ok = ok && Write(out, "textgarbagedata", DrawGarbageMenu(), 1572864);
    ok = ok && Write(out, "textfloordata", DrawFloor(), 786432);
    ok = ok && Write(out, "textsmileydata", DrawSmileys(), 98304);
    return ok ? 0 : 1;
}
