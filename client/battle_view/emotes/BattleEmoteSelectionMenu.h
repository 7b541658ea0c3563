#pragma once
// The emote picker: a button per emote of the two maps (text emotes first), shown and hidden with
// its authored animations; a pick sends the emote and closes the picker, and the next pick is
// refused until the anti-spam cooldown has run out.

#include <string>

#include "client/app/data/SOMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Battle::Emote {

class BattleEmoteHandler;
class BattleEmoteMute;

class BattleEmoteSelectionMenu final : public Engine::Component {
public:
    float antiSpamCooldown = 4;  // s between two sends
    float scale = 1;             // the buttons' uniform scale
    Engine::Ref<Engine::GameObject> menu, textEmoteParent, imageEmoteParent, activeButton, inactiveButton;
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::GameObject> inputBlocker;
    Engine::Ref<BattleEmoteHandler> handler;
    Engine::Ref<BattleEmoteMute> mute;
    const SOMapTemplateString* textEmotesMap = nullptr;
    const SOMapTemplateString* imageEmotesMap = nullptr;
    Engine::Ref<Engine::TweenSet> tweenAnimation;  // "ShowingAnimation" and "HidingAnimation"
    float _antiSpamTimer = 0;

    static constexpr const char* kShowingAnimation = "ShowingAnimation";
    static constexpr const char* kHidingAnimation = "HidingAnimation";

    // The picker's button.
    void ToggleShow();
    void Show();
    void Hide(bool instant);
    void RefreshButtons();
    // An emote button.
    void Clicked(const std::string& code);

protected:
    void Start() override;
    void Update() override;

private:
    void Fill(const Engine::Ref<Engine::GameObject>& parent, const SOMapTemplateString* map);
    void CompleteTweens();
};

}  // namespace Korvane::CxClient::Battle::Emote
