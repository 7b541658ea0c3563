/*
 * Finds the canvas that a nested canvas draws with, climbing until one overrides its sorting or
 * has no canvas above it.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

bool Canvas::IsSortingRoot() const {
    if (overrideSorting_)
        return true;
    GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::SortingRoot() {
    Canvas* c = this;
    while (!c->IsSortingRoot()) {
        // A canvas that isn't a sorting root has a parent, so Parent() isn't null here.
        Canvas* up = c->GetGameObject().Parent()->GetComponentInParent<Canvas>();
        if (!up)
            break;
        c = up;
    }
    return c;
}

}  // namespace Korvane::Engine
