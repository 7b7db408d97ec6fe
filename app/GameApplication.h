#pragma once

#include <memory>

#include "engine/Application.h"

namespace tiara {

/// The game's application, with its globals named for state dumps (the desktop's `tiara` and
/// the browser's page both start this).
std::unique_ptr<engine::Application> makeGameApplication();

}  // namespace tiara
