#pragma once

#include <string>

#include "engine/FileSystem.h"

namespace host {

/// The browser's file system behind the engine's writers: the writable folder lives in the
/// page's storage (IndexedDB, mounted by the page before the game starts). Every write still
/// goes through the atomic writer (temporary file, rename); its final "make it durable" step
/// also asks the page to copy the folder to the storage. Where the browser refused the storage
/// (private browsing, blocked, full) the game runs from memory and says so once in the log.
class WebStorage final : public engine::FileSystem {
public:
    /// Installs the web storage as the engine's file system; logs once when the page reports
    /// that its storage was refused.
    static void install();
    /// Whether the page's storage is there (false: settings last only for this visit).
    [[nodiscard]] static bool persistent();

    int syncDirectory(const std::string& dir) override;
};

}  // namespace host
