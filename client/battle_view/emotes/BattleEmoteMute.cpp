/*
 * Keeps the mute flag with its two indicators and slides the button between a shown and a hidden
 * x. The shown x is read once on waking, and both slides aim at places derived from it, so
 * repeated calls do not drift. The flag only records the choice; whoever shows emotes has to ask
 * for it.
 */
#include "client/battle_view/emotes/BattleEmoteMute.h"

namespace Korvane::CxClient::Battle::Emote {

// A button on a canvas is placed by its anchored position (the layout rewrites its local position
// from it); any other object by its local position.
void BattleEmoteMute::Awake() {
    ShowIndicators();
    if (!buttonParent)
        return;
    const auto* rect = buttonParent->GetComponent<Engine::RectTransform>();
    _showingX = rect != nullptr ? rect->AnchoredPosition().x : buttonParent->GetTransform().LocalPosition().x;
}

void BattleEmoteMute::ShowIndicators() {
    if (mutedIndicator)
        mutedIndicator->SetActive(_muted);
    if (unmutedIndicator)
        unmutedIndicator->SetActive(!_muted);
}

void BattleEmoteMute::ToggleMute() {
    _muted = !_muted;
    ShowIndicators();
}

void BattleEmoteMute::Show() {
    SlideTo(_showingX, false, Engine::Ease::OutBack);
}

void BattleEmoteMute::Hide(bool instant) {
    // Shown at x 0, the button hides at x -200.
    SlideTo(_showingX - kHiddenOffset, instant, Engine::Ease::InBack);
}

void BattleEmoteMute::SlideTo(float x, bool instant, Engine::Ease ease) {
    if (!buttonParent)
        return;
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    // Without a presentation layer there is nothing to run a tween, so the button jumps to its
    // place.
    const bool atOnce = instant || view == nullptr;
    if (auto* rect = buttonParent->GetComponent<Engine::RectTransform>()) {
        const Engine::Vec2 p = rect->AnchoredPosition();
        // A slide still running would go on writing the position and fight the new one, so it is
        // stopped even before a jump.
        if (view != nullptr)
            view->Tweens().Kill(rect);
        if (atOnce) {
            rect->SetAnchoredPosition({x, p.y});
        } else {
            view->Tweens().AnchorPos(*rect, {x, p.y}, kSlideSeconds)->SetEase(ease);
        }
        return;
    }
    Engine::Transform& t = buttonParent->GetTransform();
    const Engine::Vec3 p = t.LocalPosition();
    if (view != nullptr)
        view->Tweens().Kill(&t);
    if (atOnce) {
        t.SetLocalPosition({x, p.y, p.z});
    } else {
        view->Tweens().LocalMove(t, {x, p.y, p.z}, kSlideSeconds)->SetEase(ease);
    }
}

}  // namespace Korvane::CxClient::Battle::Emote
