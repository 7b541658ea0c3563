#pragma once
// Default looks for the battle scene's objects of this module, drawn in code (there are no image
// files): the camera's shake and zooms, and the result panel with its continue button.

#include "engine/Engine.h"

namespace Korvane::CxClient {

class SOTutorialEventHandler;

// Where the battle camera looks from: the middle of the board's 13 units, between the hand below
// our ship and the enemy's hull bar.
inline constexpr Engine::Vec3 kBattleCameraAt{6.5f, 3.23f, -10};

// The scene's camera object gets its place, the camera shake and the battle camera's zooms.
void DressBattleCamera(Engine::GameObject& cameraObject);

// The two crown counters beside the field at the right (the enemy's above, ours below), on a
// HUD canvas object, with the animation that plays each side's gain.
void DressCrownCounters(Engine::GameObject& hud);

// The enemy deck preview beside the field at the left: one icon per card of the enemy's deck.
void DressEnemyDeckPreview(Engine::GameObject& hud);

// The board's result-panel object (kept inactive until the battle ends) gets the panel: victory
// with trophies, coins and one chest picture per chest type, defeat with trophies, the crowns
// each side took, and the continue button.
void DressAfterBattlePanel(Engine::GameObject& panel, SOTutorialEventHandler* tutorial);

}  // namespace Korvane::CxClient
