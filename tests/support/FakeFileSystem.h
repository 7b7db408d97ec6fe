#pragma once

#include <cerrno>
#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/BackgroundWriter.h"
#include "engine/FileSystem.h"

/// The real file system with faults on demand: a disk that fills up (once `spaceLeft` bytes are
/// written, writes fail with ENOSPC; a write across the limit writes what fits, as a real full
/// disk does) and steps that fail outright ("create", "chmod", "sync", "close", "rename",
/// "syncDirectory"; `failing` names them, each fails with `failError`). It notes the targets of
/// renames and exclusive creates, so a test can count saves.
class FakeFileSystem final : public engine::FileSystem {
public:
    std::size_t spaceLeft = std::numeric_limits<std::size_t>::max();
    std::set<std::string> failing;
    int failError = EIO;
    std::vector<std::string> renamedTo;  ///< every rename's target, in order
    std::vector<std::string> created;    ///< every exclusive create's path, in order

    int makeTemporary(std::string& pathTemplate) override {
        if (fails("create")) return -1;
        return engine::FileSystem::makeTemporary(pathTemplate);
    }
    int createExclusive(const std::string& path) override {
        if (fails("create")) return -1;
        const int fd = engine::FileSystem::createExclusive(path);
        if (fd >= 0) created.push_back(path);
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (spaceLeft == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = size < spaceLeft ? size : spaceLeft;
        const ssize_t wrote = engine::FileSystem::write(fd, data, n);
        if (wrote > 0) spaceLeft -= std::size_t(wrote);
        return wrote;
    }
    int chmod(int fd, mode_t mode) override { return fails("chmod") ? -1 : engine::FileSystem::chmod(fd, mode); }
    int sync(int fd) override { return fails("sync") ? -1 : engine::FileSystem::sync(fd); }
    int close(int fd) override {
        // the descriptor goes either way, as close(2) lets it go even when it reports an error
        const int rc = engine::FileSystem::close(fd);
        return fails("close") ? -1 : rc;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (fails("rename")) return -1;
        const int rc = engine::FileSystem::rename(from, to);
        if (rc == 0) renamedTo.push_back(to);
        return rc;
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        if (fails("rename")) return -1;
        const int rc = engine::FileSystem::renameNoReplace(from, to);
        if (rc == 0) renamedTo.push_back(to);
        return rc;
    }
    int syncDirectory(const std::string& dir) override {
        return fails("syncDirectory") ? -1 : engine::FileSystem::syncDirectory(dir);
    }

    /// How many renames landed on `path`, once the saves under way are done.
    [[nodiscard]] int savesOf(const std::string& path) const {
        engine::BackgroundWriter::instance().finish();
        int n = 0;
        for (const auto& t : renamedTo) n += t == path ? 1 : 0;
        return n;
    }

private:
    bool fails(const char* step) {
        if (!failing.count(step)) return false;
        errno = failError;
        return true;
    }
};

/// Installs a FakeFileSystem for one scope, then puts the real one back.
class ScopedFakeFileSystem {
public:
    ScopedFakeFileSystem() {
        auto fs = std::make_unique<FakeFileSystem>();
        fs_ = fs.get();
        engine::FileSystem::install(std::move(fs));
    }
    ~ScopedFakeFileSystem() { engine::FileSystem::install(nullptr); }
    ScopedFakeFileSystem(const ScopedFakeFileSystem&) = delete;
    ScopedFakeFileSystem& operator=(const ScopedFakeFileSystem&) = delete;
    FakeFileSystem* operator->() const { return fs_; }
    FakeFileSystem& operator*() const { return *fs_; }

private:
    FakeFileSystem* fs_;
};
