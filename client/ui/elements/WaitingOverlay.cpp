/*
 * Shows or hides the waiting overlay's graphic through its canvas group's alpha.
 */
#include "client/ui/elements/WaitingOverlay.h"

#include "engine/ui/Canvas.h"

namespace Korvane::CxClient::UI {

void WaitingOverlay::SetGroup(Engine::CanvasGroup& group) {
    _gruopOverlay = &group;
}

void WaitingOverlay::EnableOverlay(bool invisible) {
    if (Engine::CanvasGroup* group = _gruopOverlay.Get())
        group->SetAlpha(invisible ? 0.0f : 1.0f);
}

void WaitingOverlay::OnHidden() {
    CxUIElementBase::OnHidden();
    // The instance is pooled, so its next showing must not start at alpha 1.
    if (Engine::CanvasGroup* group = _gruopOverlay.Get())
        group->SetAlpha(0);
}

}  // namespace Korvane::CxClient::UI
