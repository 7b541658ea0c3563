#include "engine/ui/UiRaycast.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {

GameObject* TopRaycastTarget(const std::vector<UiItem>& items, Vec2 screen) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (!g || !it->raycastable || !g->RaycastTarget())
            continue;
        const RectI& c = it->clip;
        if (screen.x < c.x || screen.y < c.y || screen.x >= static_cast<float>(c.x) + c.w ||
            screen.y >= static_cast<float>(c.y) + c.h)
            continue;
        RectTransform* rt = g->Rect();
        if (!rt)
            continue;
        Vec2 local = it->localToScreen.Inverse().Apply(screen);
        RectF r = rt->Rect();
        // An empty rectangle takes no tap (the bounds are inclusive, so it would take the one
        // point it stands on: a pointer's catcher shrunk to nothing over the button it shows).
        if (r.w <= 0 || r.h <= 0)
            continue;
        if (local.x >= r.x && local.x <= r.x + r.w && local.y >= r.y && local.y <= r.y + r.h)
            return &g->GetGameObject();
    }
    return nullptr;
}

}  // namespace Korvane::Engine
