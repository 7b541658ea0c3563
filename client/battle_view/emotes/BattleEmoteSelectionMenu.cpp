/*
 * Fills the picker with buttons from two emote maps and runs its opening, closing and send
 * cooldown. A click passes its code to the handler, closes the menu and starts a timer that each
 * frame counts down; until it runs out, clicks are refused and the input blocker stays up. The
 * mute button slides in and out together with the menu.
 */
#include "client/battle_view/emotes/BattleEmoteSelectionMenu.h"

#include "client/battle_view/emotes/BattleEmoteHandler.h"
#include "client/battle_view/emotes/BattleEmoteMute.h"

namespace Korvane::CxClient::Battle::Emote {

using Engine::GameObject;
using Engine::Ref;

void BattleEmoteSelectionMenu::Start() {
    Engine::GameEngine& engine = GetEngine();
    for (const Ref<GameObject>* parent : {&textEmoteParent, &imageEmoteParent}) {
        if (!*parent)
            continue;
        // Clears whatever the parents already hold. The loop ends only because immediate
        // destruction removes the child at once; a deferred one would leave the count unchanged.
        while ((*parent)->ChildCount() > 0)
            engine.DestroyImmediate(&(*parent)->ChildAt(0));
    }
    Fill(textEmoteParent, textEmotesMap);
    Fill(imageEmoteParent, imageEmotesMap);
    RefreshButtons();
    Hide(true);
}

void BattleEmoteSelectionMenu::Fill(const Ref<GameObject>& parent, const SOMapTemplateString* map) {
    if (!parent || map == nullptr)
        return;
    Engine::GameEngine& engine = GetEngine();
    for (const auto& entry : map->Map()) {
        // Emotes without a registered template get no button, so templates must be registered
        // before Start.
        if (!engine.Templates().Contains(entry.Value.address))
            continue;
        Ref<GameObject> button = engine.Instantiate(entry.Value.address, parent.Get());
        if (!button)
            continue;
        button->GetTransform().SetLocalScale({scale, scale, scale});
        auto* click = button->GetComponent<Engine::Button>();
        if (click == nullptr)
            click = &button->AddComponent<Engine::Button>();
        // The handler keeps its own copy of the code and a reference that is tested at the click,
        // in case the menu is gone by then.
        Ref<BattleEmoteSelectionMenu> self(this);
        click->OnClick.Subscribe([self, code = entry.Key] {
            if (self)
                self->Clicked(code);
        });
    }
}

void BattleEmoteSelectionMenu::CompleteTweens() {
    if (!tweenAnimation)
        return;
    for (const auto& tween : tweenAnimation->Tweens()) {
        if (tween && tween->IsPlaying())
            tween->Complete();
    }
}

void BattleEmoteSelectionMenu::ToggleShow() {
    if (menu && menu->ActiveSelf()) {
        Hide(false);
    } else {
        Show();
    }
}

void BattleEmoteSelectionMenu::Show() {
    // A closing animation still in progress is finished before the menu is activated, so that its
    // end cannot close the menu just opened.
    CompleteTweens();
    if (menu)
        menu->SetActive(true);
    if (tweenAnimation)
        tweenAnimation->Restart(kShowingAnimation);
    if (mute)
        mute->Show();
    if (scroll)
        scroll->SetNormalizedPosition({0, 1});  // the top of the list
}

void BattleEmoteSelectionMenu::Hide(bool instant) {
    CompleteTweens();
    if (!instant && tweenAnimation) {
        tweenAnimation->Restart(kHidingAnimation);  // the animation closes the menu at its end
    } else if (menu) {
        menu->SetActive(false);  // at once, or with no animation to close it
    }
    if (mute)
        mute->Hide(instant);
}

void BattleEmoteSelectionMenu::RefreshButtons() {
    const bool muted = mute && mute->Muted();
    if (activeButton)
        activeButton->SetActive(!muted);
    if (inactiveButton)
        inactiveButton->SetActive(muted);
    // Muting closes the picker as well, with its animation.
    if (muted)
        Hide(false);
}

void BattleEmoteSelectionMenu::Clicked(const std::string& code) {
    if (_antiSpamTimer > 0)
        return;
    // With a cooldown of 4, a second click after 3 s finds 1 s left and is ignored.
    _antiSpamTimer = antiSpamCooldown;
    if (inputBlocker)
        inputBlocker->SetActive(true);
    if (handler)
        handler->SendEmoteToEnemy(code);
    Hide(true);
    // Sending may have lifted the mute, so the buttons are brought up to date afterwards.
    RefreshButtons();
}

void BattleEmoteSelectionMenu::Update() {
    // Runs on below zero when idle; that is harmless because a pick sets the timer anew instead of
    // adding to it.
    _antiSpamTimer -= GetEngine().Time().DeltaTime();
    if (_antiSpamTimer < 0 && inputBlocker && inputBlocker->ActiveSelf())
        inputBlocker->SetActive(false);
}

}  // namespace Korvane::CxClient::Battle::Emote
