// `make bench`: every figure, printed. The same binary is the child process behind the window
// figures (`--frame-cost-child`), so they run on a display of their own, and behind the page's
// benchmark's desktop figures (`--web-twin-child SCRIPT WIDTH HEIGHT`) and the activities' plays
// (`--play-child PLAY`, with `--load-child` beside it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "ActivityPlay.h"
#include "FrameCost.h"

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--frame-cost-child") == 0 && std::strcmp(argv[2], "run") == 0)
        return tiara::bench::runPrincessRunChild();
    if (argc > 1 && std::strcmp(argv[1], "--frame-cost-child") == 0) return tiara::bench::runFrameCostChild(argc > 2 && std::strcmp(argv[2], "main") == 0);
    if (argc > 4 && std::strcmp(argv[1], "--web-twin-child") == 0)
        return tiara::bench::runWebTwinChild(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc > 2 && std::strcmp(argv[1], "--play-child") == 0) return tiara::bench::runPlayChild(argv[2]);
    if (argc > 1 && std::strcmp(argv[1], "--load-child") == 0) return tiara::bench::runLoadChild();
    if (argc > 1 && std::strcmp(argv[1], "--still-screen-child") == 0) return tiara::bench::runStillScreenChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
