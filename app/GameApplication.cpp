/*
 * Names a fixed set of game globals for state dumps, then builds the application. The lambda reads
 * the globals each time it is called, so a dump shows their values at that moment. Session's
 * tearDown clears the provider, so every new session must call this again.
 */
#include "GameApplication.h"

#include <string>
#include <utility>
#include <vector>

#include "StateDump.h"

#include "frame/GameLauncher.h"
#include "frame/Globals.h"

namespace tiara {

std::unique_ptr<engine::Application> makeGameApplication() {
    // dumps show every global of the game by its name
    setGlobalsProvider([] {
        // std::to_string would print a bool as 1 or 0.
        auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
        return std::vector<std::pair<std::string, std::string>>{
            {"level_selection", std::to_string(level_selection)},
            {"Math_sign", std::to_string(Math_sign)},
            {"puzzle_number", std::to_string(puzzle_number)},
            {"BoxPuzzleNo", std::to_string(BoxPuzzleNo)},
            {"isSoundOnOff", flag(isSoundOnOff)},
            {"isMusicOnOff", flag(isMusicOnOff)},
            {"IsBgChange", flag(IsBgChange)},
            {"isRunAction", flag(isRunAction)},
        };
    });
    return createGameApplication();
}

}  // namespace tiara
