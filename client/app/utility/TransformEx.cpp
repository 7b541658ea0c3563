/*
 * Clears, hides or resets the objects under a transform, working on direct children by index. Both
 * DestroyAllChildren forms share one body, and the GameObject form picks the immediate way.
 */
#include "client/app/utility/TransformEx.h"

#include "engine/core/GameEngine.h"

namespace Korvane::Utility {

using namespace Engine;

void TransformEx::HideAllChildren(Transform& transform) {
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        transform.GetChild(i)->GetGameObject().SetActive(false);
}

void TransformEx::DestroyAllChildren(Transform& target, bool immediate) {
    GameEngine& engine = target.GetGameObject().GetEngine();
    const std::size_t count = target.ChildCount();
    if (immediate) {
        // Each immediate removal shifts the rest down, so index 0 is the next child. The
        // ChildCount test ends the loop if fewer children remain than were counted.
        for (std::size_t i = 0; i < count && target.ChildCount() > 0; ++i)
            engine.DestroyImmediate(&target.GetChild(0)->GetGameObject());
    } else {
        // Deferred children stay in place until the frame ends, so indexing by i reaches each one.
        for (std::size_t i = 0; i < count; ++i)
            engine.Destroy(&target.GetChild(i)->GetGameObject());
    }
}

void TransformEx::DestroyAllChildren(GameObject& target) {
    DestroyAllChildren(target.GetTransform(), true);
}

void TransformEx::ResetPSR(Transform& transform) {
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation(0);
    transform.SetLocalScale({1, 1, 1});
}

}  // namespace Korvane::Utility
