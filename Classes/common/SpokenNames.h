#pragma once

#include <string>

#include "engine/Engine.h"

/// The game's voice naming what the child made, chose or found: one sound file per name, shared
/// by every activity that shows the same thing (a sunflower is a jigsaw, a scratch picture and
/// an emoji). Unknown numbers give "" (say() then says nothing).
namespace spoken {

/// Numbers 1 to 15 ("Number_%d.mp3" up to ten).
std::string number(int n);
/// The chat's emoji 1 to 98.
std::string emoji(int n);
/// The jigsaw's pictures 1 to 10.
std::string jigsawPicture(int n);
/// The scratch pictures (family 1 to 3, picture 1 to 10); the sliding tiles' pictures 1 to 30
/// are the same pictures, family after family.
std::string scratchPicture(int family, int n);
/// The sliding tiles' picture 1 to 30.
std::string tilesPicture(int n);
/// Connect the dots' pictures 1 to 10.
std::string dotsPicture(int n);
/// The dress-up's items: step 0 dresses, 1 wands, 2 crowns; n 1 to 3.
std::string dressUpItem(int step, int n);

/// Says `file` on `carrier` after `delaySec`, cutting what the carrier was saying: the words are
/// a sound cue of the carrier, so they end with it (and with its screen).
void say(engine::Node* carrier, const std::string& file, float delaySec = 0);

/// Longest a name may last; its cue ends then.
inline constexpr double kNameCueSec = 2.0;

}  // namespace spoken
