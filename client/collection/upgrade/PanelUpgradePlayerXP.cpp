/*
 * Runs the level-up panel from its data to its close. ShowUpgradePanel stores the data and starts
 * a routine that waits for both localized lines, prints them and listens for the end of the damage
 * line; that end starts a one-second pause, after which both lines count up. The level text
 * changes separately, on the animator's event or on a tap. Since the panel is pooled, OnHidden
 * undoes what OnShown and the show routine set up, while the language and click listeners last
 * until OnDestroy.
 */
#include "client/collection/upgrade/PanelUpgradePlayerXP.h"

#include <string>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::DeckSelectionV2 {

namespace {

// The line of the holder's child for the language (the first child for any other); the other
// children are hidden.
PanelUpgradeStatLine* LineFor(Engine::GameObject* holder, const std::string& language) {
    if (holder == nullptr || holder->ChildCount() == 0)
        return nullptr;
    // Starting from child 0 provides the fallback: with children "en" and "fr" and the language
    // "de", no name matches and "en" stays chosen.
    Engine::GameObject* chosen = &holder->ChildAt(0);
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        if (holder->ChildAt(i).Name() == language)
            chosen = &holder->ChildAt(i);
    }
    for (std::size_t i = 0; i < holder->ChildCount(); ++i)
        holder->ChildAt(i).SetActive(&holder->ChildAt(i) == chosen);
    return chosen->GetComponent<PanelUpgradeStatLine>();
}

}  // namespace

void PanelUpgradePlayerXP::SetLevel(int level) {
    if (playerLevelText)
        playerLevelText->SetText(std::to_string(level));
}

void PanelUpgradePlayerXP::LocalizeEvent() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    const std::string language = p ? p->Texts().CurrentLanguage() : std::string();
    _statLineBaseHealth = LineFor(healthLineHolder.Get(), language);
    _statLineBaseDamage = LineFor(damageLineHolder.Get(), language);
}

void PanelUpgradePlayerXP::OnCreated() {
    PanelBase::OnCreated();
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine())) {
        // This listener holds a Ref and tests it before use; the click handler below captures a
        // plain this, so OnDestroy has to remove it.
        Engine::Ref<PanelUpgradePlayerXP> self(this);
        languageToken_ = p->Texts().OnLanguageChanged([self] {
            if (PanelUpgradePlayerXP* s = self.Get())
                s->LocalizeEvent();
        });
    }
    LocalizeEvent();
    if (Engine::Button* button = background.Get())
        clicked_ = button->OnClick.Subscribe([this] { BtnBackground_OnClick(); });
}

void PanelUpgradePlayerXP::OnDestroy() {
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()); p && languageToken_ != 0)
        p->Texts().RemoveListener(languageToken_);
    if (Engine::Button* button = background.Get(); button && clicked_ != 0)
        button->OnClick.Unsubscribe(clicked_);
}

void PanelUpgradePlayerXP::OnShown() {
    PanelBase::OnShown();
    if (AnimationEventHelper* events = animationEvents.Get())
        events->SubscribeEvent(
            AnimationEventMsg::UIE_UpgradePanelXP_OnPlayerLvlIncreased,
            AnimationEventHelper::Bus::Action::Bind<&PanelUpgradePlayerXP::OnLevelEvent>(this));
}

void PanelUpgradePlayerXP::OnHidden() {
    PanelBase::OnHidden();
    if (AnimationEventHelper* events = animationEvents.Get())
        events->UnsubscribeEvent(
            AnimationEventMsg::UIE_UpgradePanelXP_OnPlayerLvlIncreased,
            AnimationEventHelper::Bus::Action::Bind<&PanelUpgradePlayerXP::OnLevelEvent>(this));
    if (PanelUpgradeStatLine* damage = _statLineBaseDamage.Get(); damage && damageFinished_ != 0)
        damage->OnLineAnimationFinished.Unsubscribe(damageFinished_);
    damageFinished_ = 0;
    // Cleared for the next use of the pooled panel, whose first tap would otherwise close it
    // instead of skipping.
    _isAllStatsPrinted = false;
    // Ends a pending wait or pause, so no count-up starts after the panel is hidden.
    StopAllRoutines();
}

void PanelUpgradePlayerXP::ShowUpgradePanel(const UIDataPanelUpgradePlayerXP& data) {
    _data = data;
    // PlayerLvl is the level reached, so the text starts one below: for 8 it shows 7 until
    // OnPlayerLvlIncreased or a tap writes 8.
    SetLevel(data.PlayerLvl - 1);
    if (background)
        background->SetInteractable(false);
    StartRoutine(SetStatLinesOnStatLineObjsInitialized());
}

Engine::Routine PanelUpgradePlayerXP::SetStatLinesOnStatLineObjsInitialized() {
    // Both lines must be resolved before the unchecked dereferences below. The background takes no
    // taps until they are printed.
    co_await Engine::WaitUntil{[this] { return _statLineBaseHealth && _statLineBaseDamage; }};
    PanelUpgradeStatLine& health = *_statLineBaseHealth;
    PanelUpgradeStatLine& damage = *_statLineBaseDamage;
    // The name term is read back from the line itself, so printing keeps the term the template
    // gave it.
    health.PrintStat({Engine::LocalizedString{health.LocTermStatName()}, _data.BaseHealthBeforeUpgrade,
                      _data.BaseHealthIncreased, IncreaseNumberDuration},
                     false);
    health.ShowAnimated();
    damage.PrintStat({Engine::LocalizedString{damage.LocTermStatName()}, _data.BaseDamageBeforeUpgrade,
                      _data.BaseDamageIncreased, IncreaseNumberDuration},
                     false);
    if (damageFinished_ != 0)
        damage.OnLineAnimationFinished.Unsubscribe(damageFinished_);
    // Subscribed before ShowAnimated, so that the end of the entrance cannot be missed. Only the
    // damage line is watched; its end stands for both.
    damageFinished_ =
        damage.OnLineAnimationFinished.Subscribe([this] { StatLineBaseDamage_OnLineAnimationFinished(); });
    damage.ShowAnimated();
    if (background)
        background->SetInteractable(true);
}

void PanelUpgradePlayerXP::StatLineBaseDamage_OnLineAnimationFinished() {
    _isAllStatsPrinted = true;
    StartRoutine(IncreaseStatsAfterPause());
}

Engine::Routine PanelUpgradePlayerXP::IncreaseStatsAfterPause() {
    co_await Engine::WaitForSeconds{1};
    // The lines are fetched again through their Refs, as either may have gone during the pause.
    if (PanelUpgradeStatLine* health = _statLineBaseHealth.Get())
        health->StartIncreasedStatAnim();
    if (PanelUpgradeStatLine* damage = _statLineBaseDamage.Get())
        damage->StartIncreasedStatAnim();
}

void PanelUpgradePlayerXP::OnPlayerLvlIncreased() {
    SetLevel(_data.PlayerLvl);
}

void PanelUpgradePlayerXP::OnLevelEvent(KSystem::Events::EventSender, Engine::Animator* const&) {
    OnPlayerLvlIncreased();
}

void PanelUpgradePlayerXP::BtnBackground_OnClick() {
    if (_isAllStatsPrinted) {
        // Taps are turned off before closing so that a second one cannot call Close again; the
        // next show turns them back on.
        if (background)
            background->SetInteractable(false);
        Close(false);
        return;
    }
    // A skip writes the final level at once instead of relying on the animation event, and sets
    // the flag so that the next tap closes.
    SetLevel(_data.PlayerLvl);
    _isAllStatsPrinted = true;
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger("Skip");
}

}  // namespace Korvane::CxClient::DeckSelectionV2
