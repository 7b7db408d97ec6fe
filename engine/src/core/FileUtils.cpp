/*
 * Finds files by name, reads them whole, and saves them so that an incomplete file never takes its
 * final name. Lookups join folder and name as plain strings, so every stored folder goes through
 * withSlash first; the search paths are tried before the asset roots, and only hits in the roots
 * reach the observer. Both writers fill a temporary in the destination folder through the current
 * FileSystem, make it readable, sync and close it, and only then rename it. Temporaries left by an
 * interrupted save are recognised by their names and removed separately.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Tried in this order under each root, after the root itself: a name present in both images/ and
// sounds/ resolves to images/.
constexpr const char* kAssetSubfolders[] = {"images/", "sounds/", "fonts/", "particles/"};

// An empty folder stays empty rather than becoming "/", so names joined to it remain relative to
// the working directory.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string defaultWritablePath() {
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/tiara/";
    return "/tmp/tiara/";
}

// A non-empty TIARA_ASSETS replaces the other roots altogether and is taken without checking that
// it exists. The result may be empty, which the constructor reports.
std::vector<std::string> defaultAssetRoots() {
    if (const char* env = std::getenv("TIARA_ASSETS"); env && *env) return {withSlash(env)};
    std::vector<std::string> roots;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return roots;
    // an installed game keeps its assets in <prefix>/share/tiara beside <prefix>/bin/tiara
    const fs::path installed = exe.parent_path().parent_path() / "share" / "tiara";
    if (fs::is_directory(installed / "images", ec)) roots.push_back(withSlash(installed.string()));
#if defined(TIARA_ASSET_DIR) && defined(TIARA_BUILD_DIR)
    // only binaries still inside the build tree read the source tree's assets: an installed copy
    // must never depend on where it was built
    const std::string build = withSlash(TIARA_BUILD_DIR);
    // A prefix test: the slash at the end of build keeps /src/build2/tiara from matching
    // /src/build/.
    if (exe.string().rfind(build, 0) == 0) roots.push_back(withSlash(TIARA_ASSET_DIR));
#endif
    return roots;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

FileUtils::FileUtils() : assetRoots_(defaultAssetRoots()), writablePath_(defaultWritablePath()) {
    if (assetRoots_.empty())
        log::warn("no asset folder found (looked in <prefix>/share/tiara beside the executable); use --assets DIR");
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    for (auto& p : paths) p = withSlash(std::move(p));
    searchPaths_ = std::move(paths);
}

void FileUtils::setAssetRoots(std::vector<std::string> roots) {
    for (auto& r : roots) r = withSlash(std::move(r));
    assetRoots_ = std::move(roots);
}

// The new folder is kept even when it cannot be created; the failure is only logged here.
void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) log::warn("cannot create the writable folder " + writablePath_ + ": " + ec.message());
}

// An empty result means not found. An absolute name is only checked for existence. With root /g/,
// "a.png" is tried as /g/a.png, then /g/images/a.png and so on through the subfolders, before the
// next root gets its turn.
std::string FileUtils::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string{};
    for (const auto& dir : searchPaths_) {
        std::string p = dir + name;
        if (isRegularFile(p)) return p;
    }
    for (const auto& root : assetRoots_) {
        std::string p = root + name;
        if (isRegularFile(p)) {
            noteAsset(name);
            return p;
        }
        for (const char* sub : kAssetSubfolders) {
            p = root + sub + name;
            if (isRegularFile(p)) {
                // The observer gets the path as it lies in the root, "images/a.png", even when the
                // caller asked for "a.png".
                noteAsset(sub + name);
                return p;
            }
        }
    }
    return {};
}

void FileUtils::setAssetObserver(AssetObserver observer) {
    std::lock_guard lock(observerLock_);
    observer_ = observer ? std::make_shared<const AssetObserver>(std::move(observer)) : nullptr;
}

// The observer runs with the lock held, so setAssetObserver on another thread waits for a running
// call before it swaps the observer.
void FileUtils::noteAsset(const std::string& pathInRoot) const {
    std::lock_guard lock(observerLock_);
    if (observer_) (*observer_)(pathInRoot);
}

// Judged on the text alone, without touching the disk. Only a whole ".." part is refused:
// "a/../b.png" fails although it would end up inside, while "a..b.png" passes. A NUL is refused
// because C calls would end the name there.
bool FileUtils::staysInside(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

// A refused name and a missing file both give an empty string; only the refusal is logged here.
// The from argument serves the message alone.
std::string FileUtils::fullPathForDataName(const std::string& name, const std::string& from) const {
    if (name.empty()) return {};
    if (!staysInside(name)) {
        log::warn("refusing the file name " + log::quoted(name) + " in " + log::quoted(from) +
                  ": data files may only name files in the game's own folders");
        return {};
    }
    return fullPathFor(name);
}

// An empty file gives an empty vector, so nullopt is kept for failures.
std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(const std::string& name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) {
        log::warn("file not found: " + name);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::warn("cannot open file: " + path);
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log::warn("cannot read file: " + path);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

namespace {

// Writes every byte, through short writes and interrupted calls; false with errno set on failure.
bool writeAll(FileSystem& sys, int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = sys.write(fd, p, left);
        if (n < 0) {
            // An interrupted call took nothing, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // a write that takes nothing and says nothing: the disk is as good as full
            errno = ENOSPC;
            return false;
        }
        // After a short write of 4 bytes out of 10, the next round offers the remaining 6.
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// A bare file name has no parent, and an empty path could be neither created nor opened for the
// sync.
fs::path folderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

}  // namespace

bool FileUtils::writeAtomically(const std::string& path, const void* data, std::size_t size) {
    FileSystem& sys = FileSystem::current();
    const fs::path target(path);
    const fs::path dir = folderOf(target);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The temporary sits beside its target because a rename cannot cross file systems.
    // makeTemporary replaces the six X's and hands the real name back in tmp.
    std::string tmp = (dir / (target.filename().string() + kTemporaryMarker + "XXXXXX")).string();
    const int fd = sys.makeTemporary(tmp);
    if (fd < 0) {
        log::error("cannot save " + path + ": " + std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* what, bool open) {
        // Saved first, since close and unlink may overwrite errno before the message is built.
        const int err = errno;
        if (open) sys.close(fd);
        sys.unlink(tmp);
        log::error("cannot save " + path + " (" + what + "): " + std::strerror(err));
        return false;
    };
    if (!writeAll(sys, fd, data, size)) return fail("write", true);
    // mkstemp makes the file private; a saved file reads like any other file of ours
    if (sys.chmod(fd, 0644) != 0) return fail("chmod", true);
    // The contents must reach the disk before the rename, or a power cut could leave the final
    // name on an incomplete file.
    if (sys.sync(fd) != 0) return fail("fsync", true);
    // After a failed close the descriptor is not closed a second time, hence false.
    if (sys.close(fd) != 0) return fail("close", false);
    if (sys.rename(tmp, path) != 0) return fail("rename", false);
    // the new file is in place; only its durability across a power cut is in doubt now
    if (sys.syncDirectory(dir.string()) != 0) {
        log::warn("saved " + path + ", but the folder could not be synced: " + std::strerror(errno));
    }
    return true;
}

// The data is written once, then nameFor(1), nameFor(2) and so on are tried: with the first two
// taken, the file gets the third. Existing files are not replaced. The folder must exist already,
// and failure gives an empty string with error filled in.
std::string FileUtils::writeUnderNewName(const std::string& folder, const std::function<std::string(int)>& nameFor,
                                         int maxTries, const void* data, std::size_t size, std::string& error) {
    FileSystem& sys = FileSystem::current();
    const fs::path dir(folder);
    std::string tmp = (dir / (nameFor(1) + kTemporaryMarker + "XXXXXX")).string();
    const int fd = sys.makeTemporary(tmp);
    if (fd < 0) {
        error = "cannot create a file in " + folder + ": " + std::strerror(errno);
        return {};
    }
    // a file that is not whole never gets a name of its own: the temporary goes, and the caller stops
    auto fail = [&](const std::string& what, bool open) {
        const int err = errno;
        if (open) sys.close(fd);
        sys.unlink(tmp);
        error = "cannot write " + (dir / nameFor(1)).string() + " (" + what + "): " + std::strerror(err);
        return std::string();
    };
    if (!writeAll(sys, fd, data, size)) return fail("write", true);
    // mkstemp makes the file private; a picture for the parent reads like any other of theirs
    if (sys.chmod(fd, 0644) != 0) return fail("chmod", true);
    if (sys.sync(fd) != 0) return fail("fsync", true);
    if (sys.close(fd) != 0) return fail("close", false);
    for (int n = 1; n <= maxTries; ++n) {
        const std::string target = (dir / nameFor(n)).string();
        if (sys.renameNoReplace(tmp, target) == 0) {
            if (sys.syncDirectory(dir.string()) != 0) {
                log::warn("wrote " + target + ", but the folder could not be synced: " + std::strerror(errno));
            }
            return target;
        }
        // only a name that is taken moves on to the next
        if (errno != EEXIST) return fail("rename", false);
    }
    // fail reads errno, which the loop leaves unset when maxTries is below 1.
    errno = EEXIST;
    return fail("every name from 1 to " + std::to_string(maxTries) + " is taken", false);
}

// Must not run while a save into this folder is under way, since its live temporary matches too
// and would be deleted. Subfolders are not entered, and a folder that cannot be opened gives 0.
int FileUtils::removeStaleTemporaries(const std::string& dir) {
    // only names the atomic writer makes: "<target>.tmp-" and six characters from mkstemp
    const std::string marker = kTemporaryMarker;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto at = name.rfind(marker);
        // "save.dat.tmp-Ab12Cd" passes: the marker starts at 8, and 8 + 5 + 6 is its length of 19.
        // A marker at 0 has no target name before it.
        if (at == std::string::npos || at == 0 || name.size() != at + marker.size() + 6) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (FileSystem::current().unlink(it->path().string()) == 0) {
            ++removed;
            log::info("removed " + it->path().string() + ", left over from an interrupted save");
        } else {
            log::warn("cannot remove the leftover " + it->path().string() + ": " + std::strerror(errno));
        }
    }
    return removed;
}

}  // namespace engine
