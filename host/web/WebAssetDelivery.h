#pragma once

#include <string>

#include "engine/AssetDelivery.h"

namespace host {

/// The browser's delivery of the game's files: the page (shell.js, `Module.tiaraPacks`) fetches
/// the pack of the activity a group names, with the pack every activity shares, into /assets.
/// A group is ready once both are in; it fails when either cannot come (offline and never
/// fetched, the server gone, a pack cut short or stalled), and is tried again when asked again.
class WebAssetDelivery final : public engine::AssetDelivery {
public:
    /// Installs it as the engine's delivery.
    static void install();

    void request(const std::string& group) override;
    [[nodiscard]] State state(const std::string& group) const override;
    [[nodiscard]] float progress(const std::string& group) const override;
};

}  // namespace host
