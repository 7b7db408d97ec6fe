#include "WebStorage.h"

#include <memory>
#include <string>

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace host {

namespace {

// why the page has no storage ("" when it has), as the page's start-up found it
std::string storageRefusal() {
#ifdef __EMSCRIPTEN__
    char why[256] = {};
    EM_ASM({
        const r = Module.tiaraStorageRefused;
        if (r) stringToUTF8(String(r) || "refused", $0, $1);
    }, why, int(sizeof why));
    return why;
#else
    return "no browser";
#endif
}

}  // namespace

void WebStorage::install() {
    engine::FileSystem::install(std::make_unique<WebStorage>());
    if (const std::string why = storageRefusal(); !why.empty())
        engine::log::warn("storage: the browser keeps nothing for this page (" + why +
                          "); settings and pictures last only until it is closed");
}

bool WebStorage::persistent() { return storageRefusal().empty(); }

int WebStorage::syncDirectory(const std::string& dir) {
    const int r = engine::FileSystem::syncDirectory(dir);
#ifdef __EMSCRIPTEN__
    // the page copies the folder to IndexedDB after the rename (one copy at a time, a later
    // request folded into the one running); a writer thread hands it to the page's thread
    if (r == 0) MAIN_THREAD_ASYNC_EM_ASM({ if (Module.tiaraSyncStorage) Module.tiaraSyncStorage(); });
#endif
    return r;
}

}  // namespace host
