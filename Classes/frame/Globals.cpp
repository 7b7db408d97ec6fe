/*
 * Holds the process-wide state the screens hand to each other; resetGlobals() repeats the start
 * values, so the two lists must match.
 */
#include "frame/Globals.h"

std::int32_t level_selection = 0;
std::int32_t Math_sign = 1;
std::int32_t puzzle_number = 1;
std::int32_t BoxPuzzleNo = 1;
bool isSoundOnOff = false;
bool isMusicOnOff = false;
bool IsBgChange = false;
bool isRunAction = false;

void resetGlobals() {
    level_selection = 0;
    Math_sign = 1;
    puzzle_number = 1;
    BoxPuzzleNo = 1;
    isSoundOnOff = false;
    isMusicOnOff = false;
    IsBgChange = false;
    isRunAction = false;
}
