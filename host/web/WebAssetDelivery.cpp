#include "WebAssetDelivery.h"

#include <emscripten.h>

#include <memory>

namespace host {

namespace {

// what shell.js's state() answers
constexpr int kReady = 0;
constexpr int kLoading = 1;

}  // namespace

void WebAssetDelivery::install() { engine::AssetDelivery::install(std::make_unique<WebAssetDelivery>()); }

void WebAssetDelivery::request(const std::string& group) {
    EM_ASM({ if (Module.tiaraPacks) Module.tiaraPacks.request(UTF8ToString($0)); }, group.c_str());
}

engine::AssetDelivery::State WebAssetDelivery::state(const std::string& group) const {
    // a page without the loader has nothing to fetch with: the files never come
    const int s = EM_ASM_INT({ return Module.tiaraPacks ? Module.tiaraPacks.state(UTF8ToString($0)) : 2; }, group.c_str());
    return s == kReady ? State::Ready : s == kLoading ? State::Loading : State::Failed;
}

float WebAssetDelivery::progress(const std::string& group) const {
    return float(EM_ASM_DOUBLE({ return Module.tiaraPacks ? Module.tiaraPacks.progress(UTF8ToString($0)) : 0; },
                               group.c_str()));
}

}  // namespace host
