#pragma once
// Moving UI rectangles between parents: the layout pass writes a rectangle's transform from its
// anchored position every frame, so a card that changes parent keeps its place by getting the
// anchored position of where it stands, and moves are tweens of the anchored position.

#include "engine/core/Math.h"

namespace Korvane::Engine {
class RectTransform;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::DeckSelectionV2 {

// Moves the object under `parent`, keeping its world place, with its anchors at `anchor` (a share
// of the parent's rectangle).
void ReparentKeepingPlace(Engine::RectTransform& rect, Engine::GameObject& parent, Engine::Vec2 anchor);
// Moves the rectangle's anchored position by a world offset.
void MoveByWorldOffset(Engine::RectTransform& rect, Engine::Vec3 worldOffset);

}  // namespace Korvane::CxClient::DeckSelectionV2
