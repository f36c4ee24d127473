// program_run: runs the built program as a person would (fork and exec,
// no shell) and reads what it leaves: exit code, output, folders, the frame
// log of `render`.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Outcome {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err;
};

// Runs the program with the given arguments, any extra environment
// variables, and `inchild` run in the child before the program starts (to
// set limits).
Outcome RunVorlune(const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& environment = {},
                   const std::function<void()>& inchild = nullptr);

// The same for another copy of the program.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& environment = {},
                   const std::function<void()>& inchild = nullptr);

// A path under the test folder that does not exist (yet).
std::string FreshFolder(const std::string& name);
std::vector<std::string> FolderEntries(const std::string& folder);  // sorted, without . and ..
bool Exists(const std::string& path);

struct LogLine {
    long frame, call;
    unsigned long tick;
    int state, state_i;
};
std::vector<LogLine> ReadLog(const std::string& folder);  // render's frames.tsv
std::string FramePath(const std::string& folder, long frame);
// The last frame render presented in timer message `call` (a call may
// present a fade frame and a scene's first frame), or 0 if none.
long LastFrameOfCall(const std::vector<LogLine>& log, long call);
