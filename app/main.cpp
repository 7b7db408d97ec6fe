// The `tiara` executable: the game in a window, or headless under a script (see --help).

#include <string>
#include <vector>

#include "GameApplication.h"
#include "Session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tiara::runTiara(args, tiara::makeGameApplication);
}
