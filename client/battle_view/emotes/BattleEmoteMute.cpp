#include "client/battle_view/emotes/BattleEmoteMute.h"

namespace Korvane::CxClient::Battle::Emote {

void BattleEmoteMute::Awake() {
    ShowIndicators();
    if (buttonParent) _showingX = buttonParent->GetTransform().LocalPosition().x;
}

void BattleEmoteMute::ShowIndicators() {
    if (mutedIndicator) mutedIndicator->SetActive(_muted);
    if (unmutedIndicator) unmutedIndicator->SetActive(!_muted);
}

void BattleEmoteMute::ToggleMute() {
    _muted = !_muted;
    ShowIndicators();
}

void BattleEmoteMute::Show() { SlideTo(_showingX, false, Engine::Ease::OutBack); }

void BattleEmoteMute::Hide(bool instant) { SlideTo(_showingX - kHiddenOffset, instant, Engine::Ease::InBack); }

void BattleEmoteMute::SlideTo(float x, bool instant, Engine::Ease ease) {
    if (!buttonParent) return;
    Engine::Transform& t = buttonParent->GetTransform();
    const Engine::Vec3 p = t.LocalPosition();
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    if (view != nullptr) view->Tweens().Kill(&t);
    if (instant || view == nullptr) {
        t.SetLocalPosition({x, p.y, p.z});
        return;
    }
    view->Tweens().LocalMove(t, {x, p.y, p.z}, kSlideSeconds)->SetEase(ease);
}

}  // namespace Korvane::CxClient::Battle::Emote
