// vorlune export-art DIR: writes the ten embedded pictures as PNG files named
// after their arrays, the alpha picture as grey, for people to look at.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assets/images.h"
#include "host/headless/commands.h"
#include "host/headless/png_writer.h"
#include "host/native/options.h"

int RunExportArt(const Arguments& args) {
    if (args.empty()) throw UsageError{"export-art: a folder is required"};
    if (args[0].empty() || args[0][0] == '-') throw UsageError{"export-art: unknown option '" + args[0] + "'"};
    if (args.size() > 1) throw UsageError{"export-art: unexpected argument '" + args[1] + "'"};
    const std::string& folder = args[0];
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "vorlune: cannot create %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    for (const EmbeddedImage& image : kEmbeddedImages) {
        const std::string path = folder + "/" + image.name + ".png";
        if (!WritePng(path, image.width, image.height, image.channels, reinterpret_cast<const uint8_t*>(image.pixels))) {
            std::fprintf(stderr, "vorlune: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::printf("vorlune: 10 pictures in %s\n", folder.c_str());
    return 0;
}
