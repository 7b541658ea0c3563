#pragma once

#include "client/app/UIElementContainer.h"
#include "client/ui/elements/CxUIElementBase.h"
#include "engine/animation/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// Covers the screen while something is pending (a scene switch, a blocking request). It lies on the
// dialog layer below the text dialog and blocks touches whether visible or not.
class WaitingOverlay : public CxUIElementBase, public IWaitingOverlay {
public:
    static constexpr const char* kElementType = "WaitingOverlay";

    // Opacity 0 when invisible, else 1.
    void EnableOverlay(bool invisible = false) override;
    void Close(bool closeImmediately) override { CxUIElementBase::Close(closeImmediately); }

    // The canvas group of the overlay graphic (set by the template).
    void SetGroup(Engine::CanvasGroup& group);
    Engine::CanvasGroup* Group() const { return _gruopOverlay.Get(); }

protected:
    void OnHidden() override;

private:
    Engine::Ref<Engine::CanvasGroup> _gruopOverlay;
};

}  // namespace Korvane::CxClient::UI
