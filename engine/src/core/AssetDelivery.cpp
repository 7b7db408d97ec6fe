/*
 * Holds the process's one delivery object, which reports every file ready until another is
 * installed.
 */
#include "engine/AssetDelivery.h"

namespace engine {

namespace {

// every file is on disk: nothing to fetch
class AlwaysReady final : public AssetDelivery {
public:
    void request(const std::string&) override {}
    [[nodiscard]] State state(const std::string&) const override { return State::Ready; }
    [[nodiscard]] float progress(const std::string&) const override { return 1.0f; }
};

// Built on first use, so it works even during static initialisation.
std::unique_ptr<AssetDelivery>& installed() {
    static std::unique_ptr<AssetDelivery> delivery = std::make_unique<AlwaysReady>();
    return delivery;
}

}  // namespace

AssetDelivery& AssetDelivery::current() { return *installed(); }

void AssetDelivery::install(std::unique_ptr<AssetDelivery> delivery) {
    // Null restores the default, so current() has an object to return; the replaced one is
    // destroyed here, ending references to it.
    installed() = delivery ? std::move(delivery) : std::make_unique<AlwaysReady>();
}

}  // namespace engine
