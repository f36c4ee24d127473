// commands: the headless renderer's sub-commands. Each takes the arguments
// after its name and returns the process exit code: 0 done, 1 failed (one
// line on stderr), 2 usage error (nothing written).
#pragma once
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int RunRender(const Arguments& args);
int RunBench(const Arguments& args);
int RunExportArt(const Arguments& args);
int RunRecord(const Arguments& args);
