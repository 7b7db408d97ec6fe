#pragma once

#include <string>

#include "engine/Engine.h"

/// A new scene of the activity behind menu entry `number` (1 to 28), or nullptr when that entry
/// has no activity yet (or the number is out of range). Entries 23 to 26 set Math_sign first.
engine::RefPtr<engine::Scene> createActivityScene(int number);

/// Whether menu entry `number` has an activity (tests and the monkey test walk these).
bool activityExists(int number);

/// The name of the group of files entry `number`'s activity needs beyond the menu's (the web page
/// fetches them when the entry is chosen): the activity's class, shared by entries 23 to 26; ""
/// when the entry has no activity.
std::string activityAssetGroup(int number);

/// Starts decoding, in the background, the pictures the first frame of entry `number`'s activity
/// shows (for activities that name them), so that its scene builds at once when it is created a
/// moment later (the menu calls it when an entry is pressed).
void prefetchActivityArt(int number);
