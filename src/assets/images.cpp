/*
 * Pairs each embedded array with its name, width, height and bytes a texel, in the order the
 * header declares them.
 */
#include "assets/images.h"

// Bytes() gives each array's length, for example 512 × 1024 × 3 = 1,572,864 for the garbage
// picture.
const EmbeddedImage kEmbeddedImages[10] = {
    {"textleftdata", textleftdata, 512, 512, 3},
    {"textrightdata", textrightdata, 512, 512, 3},
    {"textelectrondata", textelectrondata, 128, 128, 3},
    {"textelectronalphadata", textelectronalphadata, 128, 128, 1},
    {"texttext1data", texttext1data, 512, 512, 3},
    {"texttext2data", texttext2data, 512, 512, 3},
    {"texttext3data", texttext3data, 256, 512, 3},
    {"textgarbagedata", textgarbagedata, 512, 1024, 3},
    {"textfloordata", textfloordata, 512, 512, 3},
    {"textsmileydata", textsmileydata, 256, 128, 3},
};
