#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

/// The few POSIX calls the engine's writers make, behind one seam, so a test can make the disk
/// fill up part-way through a write. Each call returns what its POSIX twin returns and sets
/// errno the same way.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    /// mkstemp: replaces the trailing "XXXXXX" of `pathTemplate` and opens the new file.
    virtual int makeTemporary(std::string& pathTemplate);
    /// Creates `path` for writing; fails with EEXIST when it is there already.
    virtual int createExclusive(const std::string& path);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int chmod(int fd, mode_t mode);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    /// rename, but fails with EEXIST instead of replacing a file that is at `to` already.
    virtual int renameNoReplace(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    /// Makes a rename or a new name inside `dir` durable.
    virtual int syncDirectory(const std::string& dir);

    /// The process-wide file system (the real one until a test installs another).
    static FileSystem& current();
    /// Installs `fs` (nullptr: the real one again), once the BackgroundWriter's saves under way
    /// are done; returns the one it replaces.
    static std::unique_ptr<FileSystem> install(std::unique_ptr<FileSystem> fs);
};

}  // namespace engine
