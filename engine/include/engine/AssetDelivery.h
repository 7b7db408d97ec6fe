#pragma once

#include <memory>
#include <string>

namespace engine {

/// Where the game's files may arrive after it starts (a web page fetches each activity's files
/// when it is chosen): the game asks for a named group of files before it needs them, and goes
/// on once the group is in. Installed by the platform; by default every group is ready at once,
/// as on the desktop, where every file is always there.
class AssetDelivery {
public:
    enum class State { Ready, Loading, Failed };

    virtual ~AssetDelivery() = default;
    /// Starts fetching `group`; nothing when it is in or on its way. A failed group is tried
    /// again.
    virtual void request(const std::string& group) = 0;
    [[nodiscard]] virtual State state(const std::string& group) const = 0;
    /// How much of `group` is in, 0 to 1 (1 once ready).
    [[nodiscard]] virtual float progress(const std::string& group) const = 0;

    /// The installed delivery (the always-ready one unless the platform installed another).
    static AssetDelivery& current();
    /// Installs the platform's delivery; nullptr puts the always-ready one back.
    static void install(std::unique_ptr<AssetDelivery> delivery);
};

}  // namespace engine
