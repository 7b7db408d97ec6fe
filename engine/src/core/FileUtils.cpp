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

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kAssetSubfolders[] = {"images/", "sounds/", "fonts/", "particles/"};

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

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) log::warn("cannot create the writable folder " + writablePath_ + ": " + ec.message());
}

std::string FileUtils::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string{};
    for (const auto& dir : searchPaths_) {
        std::string p = dir + name;
        if (isRegularFile(p)) return p;
    }
    for (const auto& root : assetRoots_) {
        std::string p = root + name;
        if (isRegularFile(p)) return p;
        for (const char* sub : kAssetSubfolders) {
            p = root + sub + name;
            if (isRegularFile(p)) return p;
        }
    }
    return {};
}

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

bool FileUtils::writeAtomically(const std::string& path, const void* data, std::size_t size) {
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string tmpl = (dir / (target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        log::error("cannot save " + path + ": " + std::strerror(errno));
        return false;
    }
    std::string tmp(buf.data());
    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        log::error("cannot save " + path + " (" + what + "): " + std::strerror(err));
        return false;
    };
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        p += n;
        left -= std::size_t(n);
    }
    // mkstemp makes the file private; a saved file reads like any other file of ours
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0) return fail("fsync");
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        log::error("cannot save " + path + " (close): " + std::strerror(errno));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        log::error("cannot save " + path + " (rename): " + std::strerror(err));
        return false;
    }
    // make the rename itself durable
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
