/*
 * Converts between where a rectangle stands and the anchored position that the layout pass reads.
 * Both functions finish by setting the anchored position, since a transform changed alone would be
 * overwritten.
 */
#include "client/collection/deck/RectPlacement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::DeckSelectionV2 {

void ReparentKeepingPlace(Engine::RectTransform& rect, Engine::GameObject& parent, Engine::Vec2 anchor) {
    Engine::Transform& transform = rect.GetTransform();
    // The world place must be kept here, because the local position read below is the one under
    // the new parent.
    transform.SetParent(&parent.GetTransform(), true);
    rect.SetAnchors(anchor, anchor);
    // The inverse of the layout's placement: local = reference + anchored - parent pivot x size.
    const Engine::RectTransform* parentRect = parent.GetComponent<Engine::RectTransform>();
    const Engine::Vec2 size = parentRect ? parentRect->Size() : Engine::Vec2{};
    const Engine::Vec2 pivot = parentRect ? parentRect->Pivot() : Engine::Vec2{0.5f, 0.5f};
    const Engine::Vec3 local = transform.LocalPosition();
    // With a parent of 200 x 100, pivot (0.5, 0.5), anchor (0, 1) and local (30, 10), this gives
    // (130, -40).
    rect.SetAnchoredPosition(
        {local.x - anchor.x * size.x + pivot.x * size.x, local.y - anchor.y * size.y + pivot.y * size.y});
}

void MoveByWorldOffset(Engine::RectTransform& rect, Engine::Vec3 worldOffset) {
    const Engine::Transform& transform = rect.GetTransform();
    const Engine::Transform* parent = transform.Parent();
    const Engine::Vec3 from = transform.Position();
    Engine::Vec3 delta = worldOffset;
    // Subtracting two converted points cancels the parent's own position.
    if (parent)
        delta = parent->InverseTransformPoint(from + worldOffset) - parent->InverseTransformPoint(from);
    const Engine::Vec2 anchored = rect.AnchoredPosition();
    rect.SetAnchoredPosition({anchored.x + delta.x, anchored.y + delta.y});
}

}  // namespace Korvane::CxClient::DeckSelectionV2
