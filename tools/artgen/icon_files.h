// icon_files: writes the program's icon into a folder, as vorlune-N.png for
// N = 16, 24, 32, 48, 64, 128, 256 and 512, and as vorlune.ico (16 to 256)
// for the Windows resources. False, with a line on stderr, if it cannot.
#pragma once
#include <string>

bool WriteIconFiles(const std::string& folder);
