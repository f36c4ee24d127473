// pictures: one drawing function per embedded picture, each returning raw
// bytes in the embedded layout (3 bytes a texel, row 0 the top; the electron
// alpha 1 byte a texel), and the program's icon.
#pragma once
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes DrawReadout1();   // texttext1data, 512 x 512
Bytes DrawReadout2();   // texttext2data, 512 x 512
Bytes LeftHalf(const Bytes& rgb, int width, int height);  // texttext3data from text1
Bytes DrawGarbageMenu();  // textgarbagedata, 512 x 1024
Bytes DrawFloor();        // textfloordata, 512 x 512
Bytes DrawSmileys();      // textsmileydata, 256 x 128
Bytes DrawElectron();     // textelectrondata, 128 x 128
Bytes Brightness(const Bytes& rgb);  // textelectronalphadata from the electron
Bytes DrawGlass();                   // textleftdata, 512 x 512
Bytes MirrorLeftRight(const Bytes& rgb, int width, int height);  // textrightdata
Bytes DrawIcon(int size);  // the icon, size x size, 4 bytes a texel (RGBA), transparent outside its tile
