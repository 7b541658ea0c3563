#pragma once
// The mute switch for the opponent's emotes, and the slide of its button beside the picker.

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Battle::Emote {

class BattleEmoteMute final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> buttonParent, mutedIndicator, unmutedIndicator;
    bool _muted = false;
    float _showingX = 0;  // the button's local x when shown

    static constexpr float kHiddenOffset = 200;
    static constexpr float kSlideSeconds = 0.3f;

    bool Muted() const { return _muted; }
    // The mute button.
    void ToggleMute();
    // Slides the button in to its shown place (over 0.3 s, overshooting).
    void Show();
    // Slides it out by 200, at once or over 0.3 s.
    void Hide(bool instant);

protected:
    void Awake() override;

private:
    void ShowIndicators();
    void SlideTo(float x, bool instant, Engine::Ease ease);
};

}  // namespace Korvane::CxClient::Battle::Emote
