/*
 * Tests the options against the file system before a run and words the first fault as one line.
 * refusedOptions() goes from the headless rule to the out folder, the data folder and the
 * recording, and puts the subject in front of what folderProblem() answers; an empty string means
 * no fault. Folders created along the way stay, even when a later check refuses.
 */
#include "StartChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "MessageText.h"

namespace fs = std::filesystem;

namespace tiara {

std::string folderProblem(const std::string& dir) {
    std::error_code ec;
    const auto status = fs::status(dir, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return "is not a folder";
    // Makes missing parents too, and reports no error for a folder that already exists.
    fs::create_directories(dir, ec);
    if (ec) return "cannot be created: " + ec.message();
    // as root every permission check says yes; only a real file says whether the folder takes one
    std::string probe = (fs::path(dir) / ".tiara-write-test-XXXXXX").string();
    // mkstemp() writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(probe.begin(), probe.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(buf.data());
    return {};
}

std::string refusedOptions(const Options& o) {
    if (o.headless && o.scriptFile.empty()) {
        return "--headless needs --script FILE: a game without a window has nobody to play it";
    }
    if (!o.scriptFile.empty() || o.outDirGiven) {
        if (auto why = folderProblem(o.outDir); !why.empty()) return "the out folder " + inQuotes(o.outDir) + " " + why;
    }
    if (!o.dataDir.empty()) {
        if (auto why = folderProblem(o.dataDir); !why.empty()) return "the data folder " + inQuotes(o.dataDir) + " " + why;
    }
    if (!o.recordFile.empty()) {
        struct stat st {};
        // A failed lstat(), as for a recording not made yet, leaves only the folder to check.
        if (::lstat(o.recordFile.c_str(), &st) == 0) {
            // a link is not followed: the recording would land wherever it points, or replace
            // the link itself; neither is what the name says
            if (S_ISLNK(st.st_mode)) {
                return "the recording " + inQuotes(o.recordFile) +
                       " is a symbolic link; give the file's own path (a recording never writes through a link)";
            }
            if (!S_ISREG(st.st_mode)) {
                return "the recording " + inQuotes(o.recordFile) + " is there and is not a regular file (a folder, "
                       "a device or a pipe)";
            }
        }
        const fs::path parent = fs::path(o.recordFile).parent_path();
        // A bare name such as "run.rec" has an empty parent, so "." is tested.
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        if (auto why = folderProblem(folder); !why.empty()) {
            return "the recording's folder " + inQuotes(folder) + " " + why;
        }
    }
    return {};
}

}  // namespace tiara
