/*
 * Runs a program with fork and execv, sending the child's stdout and stderr to temporary files and
 * reading them back after waitpid, together with the exit code. The other helpers inspect what a
 * run leaves behind: folder listings, render's frames.tsv log and its frame file names.
 */
#include "support/program_run.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

Outcome RunVorlune(const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::function<void()>& inchild) {
    return RunProgram(VORLUNE_PROGRAM, args, environment, inchild);
}

// Runs the program with the given arguments (no shell involved), any extra
// environment variables, and `inchild` run in the child before the program
// starts (to set limits).
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::function<void()>& inchild) {
    // The pid in the name keeps separate test processes apart, and the counter keeps runs within
    // this process apart.
    static int counter = 0;
    const std::string base = ::testing::TempDir() + "/vorlune-run-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const pid_t pid = fork();
    if (pid == 0) {
        // Output is redirected before exec so the program's output lands in the files; exit code
        // 126 marks a failed redirect and 127 a failed exec.
        if (!std::freopen((base + ".out").c_str(), "w", stdout) || !std::freopen((base + ".err").c_str(), "w", stderr))
            _exit(126);
        // setenv runs only in the child, so the test process's own environment is left unchanged.
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        if (inchild) inchild();
        // argv[0] is the program path; the strings outlive the execv call, and the const_cast only
        // satisfies its char* signature.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the parent's atexit handlers and the flushing of copied stdio buffers in the
        // child.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    // For example, a child killed by signal 9 gives code 137.
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream out(base + ".out"), err(base + ".err");
    std::stringstream o, e;
    o << out.rdbuf();
    e << err.rdbuf();
    outcome.out = o.str();
    outcome.err = e.str();
    return outcome;
}

std::string FreshFolder(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/vorlune-" + name + "-" + std::to_string(getpid());
    // rm -rf succeeds on a path that does not exist; the folder is only cleared, not created.
    if (std::system(("rm -rf '" + path + "'").c_str()) != 0) ADD_FAILURE() << "cannot clear " << path;
    return path;
}

// A folder that cannot be opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::vector<LogLine> ReadLog(const std::string& folder) {
    std::ifstream in(folder + "/frames.tsv");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "frame\tcall\ttick\tstate\tstate_i");
    std::vector<LogLine> lines;
    LogLine l{};
    while (in >> l.frame >> l.call >> l.tick >> l.state >> l.state_i) lines.push_back(l);
    return lines;
}

long LastFrameOfCall(const std::vector<LogLine>& log, long call) {
    long frame = 0;
    for (const LogLine& line : log)
        if (line.call == call) frame = line.frame;
    return frame;
}

std::string FramePath(const std::string& folder, long frame) {
    char name[32];
    // Frame 42 gives "/frame-000042.png".
    std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
    return folder + name;
}

