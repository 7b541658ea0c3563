/*
 * Redraws the beam's two end points when it is enabled and in each LateUpdate, both flattened to z
 * 0.
 */
#include "client/battle_view/effects/BeamLine.h"

namespace Korvane::CxClient {

void BeamLine::Follow() {
    Engine::LineRenderer* l = line.Get();
    if (l == nullptr || !from)
        return;
    l->SetUseWorldSpace(true);
    const Engine::Vec3 a = from->GetTransform().Position(), b = GetTransform().Position();
    l->SetPositions({{a.x, a.y, 0}, {b.x, b.y, 0}});
}

}  // namespace Korvane::CxClient
