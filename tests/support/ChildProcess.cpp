/*
 * Starts a program with posix_spawn, blocks until it ends, and gives back its exit status with
 * what it wrote to its two output streams. The streams go to files instead of pipes, so a child
 * that prints a lot cannot stall on a full pipe while the parent waits. Arguments and environment
 * are copied first, then handed over as null-terminated pointer arrays.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> environmentFor(const ProcessOptions& options) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool removed = std::find(options.unsetEnv.begin(), options.unsetEnv.end(), name) != options.unsetEnv.end();
        // The '=' is part of the match: setting PATH=/x drops the inherited PATH but keeps a
        // variable named PAT.
        const bool replaced = std::any_of(options.setEnv.begin(), options.setEnv.end(),
                                          [&](const std::string& s) { return s.rfind(name + "=", 0) == 0; });
        if (!removed && !replaced) env.push_back(entry);
    }
    env.insert(env.end(), options.setEnv.begin(), options.setEnv.end());
    return env;
}

// The pointers reach into `strings`, which must outlive the result and stay unchanged while it is
// in use.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                         const ProcessOptions& options) {
    std::vector<std::string> args = argv, env = environmentFor(options);
    auto argp = pointersTo(args), envp = pointersTo(env);
    const std::string outFile = (scratch / "stdout.txt").string(), errFile = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so a relative scratch path is opened before the child
    // changes folder.
    if (!options.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&fa, options.workingDir.c_str());
    ProcessResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, argp[0], &fa, nullptr, argp.data(), envp.data()) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        // exit(3) gives 3; a child killed by a signal gives -1.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = readAll(outFile);
    r.err = readAll(errFile);
    return r;
}

}  // namespace testsupport
