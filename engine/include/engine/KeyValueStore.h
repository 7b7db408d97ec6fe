#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

/// The persistent key-value store: integers and floats, kept in a file in the writable folder.
/// A missing or damaged file gives defaults and a log line (a damaged one is kept under a name
/// of its own); flush() hands an atomic save to the BackgroundWriter.
class KeyValueStore {
public:
    using Value = std::variant<int, float>;

    /// The process-wide store (file "settings.json" in the writable folder, loaded lazily).
    static KeyValueStore& instance();

    /// A store backed by `path`; loads it now (once the saves under way are done).
    explicit KeyValueStore(std::string path);

    [[nodiscard]] int getInteger(const std::string& key, int fallback = 0) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback = 0.f) const;
    void setInteger(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    /// Saves to the file on the BackgroundWriter's thread, behind every save asked for before
    /// (temporary file, then rename; every step checked). True once the save is queued: a write
    /// that then fails is logged, the values stay in memory, and the next flush() writes them
    /// again. When the file already holds exactly these values (as loaded or last saved) it is
    /// not written again.
    /// A file that could not be read, or was damaged and could not be set aside, is never
    /// written over: the store then lives in memory only and flush() says false.
    bool flush();
    /// Whether the file is left alone (see flush()).
    [[nodiscard]] bool keepsFileAsFound() const { return keepFile_; }

    [[nodiscard]] const std::map<std::string, Value>& entries() const { return values_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    /// Points the process-wide store at another file and loads it (tests, --data-dir), once the
    /// saves under way are done.
    static void resetInstance(const std::string& path);

private:
    void load();
    // Moves the damaged file to "<path>.damaged", or "<path>.damaged-<time stamp>" when an older
    // one is there, never over another file. The new name, or "" when it stays where it is.
    std::string setAside() const;
    std::string path_;
    bool keepFile_ = false;
    bool keepReported_ = false;
    std::map<std::string, Value> values_;
    std::string saved_;  // the file's contents as last read or handed to the writer ("" unknown)
    // set by the writer's thread when a save failed: the file may not hold saved_ after all
    std::shared_ptr<std::atomic<bool>> lastSaveFailed_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace engine
