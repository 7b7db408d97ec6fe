#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// File lookup by flat name: the search paths in order, then the packaged asset roots
/// (and their images/, sounds/, fonts/, particles/ sub-folders). Plus the writable folder.
class FileUtils {
public:
    /// The process-wide instance.
    static FileUtils& instance();

    /// Replaces the search paths (tried before the asset roots).
    void setSearchPaths(std::vector<std::string> paths);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    /// Replaces the packaged asset roots (by default the built-in assets folder).
    void setAssetRoots(std::vector<std::string> roots);
    [[nodiscard]] const std::vector<std::string>& assetRoots() const { return assetRoots_; }

    /// The writable folder (always ends with '/'); created when set.
    void setWritablePath(const std::string& dir);
    [[nodiscard]] const std::string& writablePath() const { return writablePath_; }

    /// Full path of a file by name, or "" when nowhere. Absolute paths are taken as they are.
    [[nodiscard]] std::string fullPathFor(const std::string& name) const;
    /// Told the path inside its asset root ("images/phone.png") of every packaged file a lookup
    /// finds: the check that each screen's files are in the web page's pack records them so.
    /// Lookups come from the picture workers too; the observer is called under a lock. Empty
    /// stops it.
    using AssetObserver = std::function<void(const std::string& pathInRoot)>;
    void setAssetObserver(AssetObserver observer);
    [[nodiscard]] bool exists(const std::string& name) const { return !fullPathFor(name).empty(); }
    /// Full path of a file whose name came out of a data file (a particle's picture, a font):
    /// looked up only inside the search paths and asset roots. An absolute name, or one with a
    /// ".." part, is refused with one log line naming `from`, and gives "".
    [[nodiscard]] std::string fullPathForDataName(const std::string& name, const std::string& from) const;
    /// Whether a name stays inside the folder it is looked up in (relative, no ".." part).
    [[nodiscard]] static bool staysInside(const std::string& name);
    /// The file's bytes, or nullopt (and one log line) when it cannot be read.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readBytes(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> readText(const std::string& name) const;

    /// Writes a file atomically: a temporary file beside it, then a rename. False (and a log
    /// line) on failure; the old file, if any, is left untouched then.
    static bool writeAtomically(const std::string& path, const void* data, std::size_t size);

    /// Writes a new file into `folder` under the first of `nameFor(1)`, `nameFor(2)`, … up to
    /// `nameFor(maxTries)` that is free, never replacing a file: a temporary file in the folder,
    /// every step checked, then renamed without replacing (a kill part-way leaves only a
    /// temporary, which removeStaleTemporaries() takes away). Returns the new file's path, or ""
    /// with `error` set and nothing left behind.
    static std::string writeUnderNewName(const std::string& folder, const std::function<std::string(int)>& nameFor,
                                         int maxTries, const void* data, std::size_t size, std::string& error);

    /// Removes the temporary files an interrupted writeAtomically() left in `dir` (a kill or a
    /// power cut between the write and the rename); one log line each. Returns how many.
    static int removeStaleTemporaries(const std::string& dir);
    /// What writeAtomically() puts between the target's name and mkstemp's six characters.
    static constexpr const char* kTemporaryMarker = ".tmp-";

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::vector<std::string> assetRoots_;
    std::string writablePath_;
    void noteAsset(const std::string& pathInRoot) const;
    mutable std::mutex observerLock_;
    std::shared_ptr<const AssetObserver> observer_;
};

}  // namespace engine
