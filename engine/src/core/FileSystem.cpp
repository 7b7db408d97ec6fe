#include "engine/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/BackgroundWriter.h"

namespace engine {

namespace {

std::unique_ptr<FileSystem>& slot() {
    static std::unique_ptr<FileSystem> fs = std::make_unique<FileSystem>();
    return fs;
}

}  // namespace

// mkstemp overwrites the trailing X characters in place, so it gets a writable, null-terminated
// copy; the real name is copied back on success only.
int FileSystem::makeTemporary(std::string& pathTemplate) {
    std::vector<char> buf(pathTemplate.begin(), pathTemplate.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd >= 0) pathTemplate = buf.data();
    return fd;
}

int FileSystem::createExclusive(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

ssize_t FileSystem::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileSystem::chmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::sync(int fd) { return ::fsync(fd); }
int FileSystem::close(int fd) { return ::close(fd); }
int FileSystem::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
#if defined(__EMSCRIPTEN__)
    // the browser's file systems have neither the flag nor second names, and the page runs one
    // writer at a time: a look, then the rename
    if (::access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // a file system without the flag: a second name, then the first one goes
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    return ::unlink(from.c_str());
#endif
}

int FileSystem::unlink(const std::string& path) { return ::unlink(path.c_str()); }

int FileSystem::syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int rc = ::fsync(fd);
    ::close(fd);
    return rc;
}

FileSystem& FileSystem::current() { return *slot(); }

std::unique_ptr<FileSystem> FileSystem::install(std::unique_ptr<FileSystem> fs) {
    // a save under way on the writer's thread finishes on the file system it started on
    BackgroundWriter::instance().finish();
    auto old = std::move(slot());
    slot() = fs ? std::move(fs) : std::make_unique<FileSystem>();
    return old;
}

}  // namespace engine
