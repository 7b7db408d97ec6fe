// The `tiara` executable: the game in a window, or headless under a script (see --help).

#include <string>
#include <vector>

#include "Session.h"
#include "StateDump.h"

#include "frame/GameLauncher.h"
#include "frame/Globals.h"

namespace {

std::unique_ptr<engine::Application> makeApplication() {
    // dumps show every global of the game by its name
    tiara::setGlobalsProvider([] {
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tiara::runTiara(args, makeApplication);
}
