#pragma once

#include "engine/Engine.h"

/// Adds the activities' common backdrop to `layer` at z 0: "playareabg.png" filling the design
/// area and the eleven drifting, rocking "bgobject.png" decorations. Returns the backdrop sprite,
/// which many activities also use as their press lock.
engine::Sprite* addCommonBackdrop(engine::Node* layer);

/// Adds one "bgobject.png" decoration to `parent` at z `z`: it rocks and falls from its home
/// off the bottom, comes back from the top, and is home again every 15 s.
engine::Sprite* addDriftingDecoration(engine::Node* parent, engine::Vec2 home, int z = 0);

/// The eleven home positions shared by the backdrop decorations and the menu's sparkles.
extern const engine::Vec2 kDecorationHomes[11];

/// Adds a board: a plain child layer at the origin holding the toy phone "phone.png" at
/// (386.5, 505.51) and `screenImage` at (382.5, 540.95). Returns the board.
engine::Layer* addPhoneBoard(engine::Node* parent, const std::string& screenImage, int z = 0);

/// Where the board's screen picture lies, in the board's (and the design's) units: the 481 x 692
/// area inside the phone's bezel. Everything shown on the phone must stay inside it.
engine::Rect phoneScreenArea();

/// The same screen area for a screen picture centred at `screenCentre` (the toy phone, the
/// dress-up and the pony stand their phone elsewhere).
engine::Rect phoneScreenArea(engine::Vec2 screenCentre);

/// The body of a "phone.png" centred at `phoneCentre` (bezels included): what stands on the board
/// around the phone, such as the side buttons, must stay clear of it.
engine::Rect phoneBodyArea(engine::Vec2 phoneCentre);

/// Adds the menu screens' backdrop to `layer` at z 0: "playareabg.png" centred at scale 1 and
/// eleven rocking, twinkling "particle.png" sparkles at the decoration homes. Returns the
/// background sprite (the menu's busy flag).
engine::Sprite* addMenuBackdrop(engine::Node* layer);

/// Restarts "music_game.mp3" when an activity had replaced it (and clears IsBgChange).
void restoreGameMusic();
