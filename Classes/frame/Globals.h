#pragma once

#include <cstdint>

// Process-wide state the screens pass to each other. Lives for the whole process, never saved.

/// Number (1 to 28) of the menu entry chosen last; 0 on the main screen.
extern std::int32_t level_selection;
/// Operation of the arithmetic quiz: 1 "+", 2 "-", 3 "x", 4 "/".
extern std::int32_t Math_sign;
/// Picture of the jigsaw puzzle; survives restarts of that activity.
extern std::int32_t puzzle_number;
/// Picture of the sliding-tile puzzle; survives restarts of that activity.
extern std::int32_t BoxPuzzleNo;
/// True while sound effects are muted.
extern bool isSoundOnOff;
/// True while the background music is muted.
extern bool isMusicOnOff;
/// True while an activity has replaced the game's music with its own.
extern bool IsBgChange;
/// Whether the menu's scroll hint has run since the main screen was last built.
extern bool isRunAction;

/// Puts every global back to its start value (tests; the process starts with them set).
void resetGlobals();

// Persistent settings keys.
inline constexpr const char* kKeyAdScaleRatio = "AdScaleRatio";
inline constexpr const char* kKeyDressNo = "DressNo";
inline constexpr const char* kKeyStickNo = "StickNo";
inline constexpr const char* kKeyCrowNo = "CrowNo";

// Levels of sound.
inline constexpr float kMusicVolumeOn = 0.1f;
inline constexpr float kEffectsVolumeOn = 1.0f;
