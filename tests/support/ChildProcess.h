#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int status = -1;  ///< the exit status, or -1 when it did not start or did not exit normally
    std::string out, err;
};

struct ProcessOptions {
    std::filesystem::path workingDir;  ///< empty: the test's own
    std::vector<std::string> unsetEnv; ///< variables removed from the test's environment
    std::vector<std::string> setEnv;   ///< NAME=VALUE, added after the removals
};

/// Runs argv[0] (a path) with argv, waits for it, and returns its status and what it printed
/// (captured through files in `scratch`, which must exist).
ProcessResult runProcess(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                         const ProcessOptions& options = {});

}  // namespace testsupport
