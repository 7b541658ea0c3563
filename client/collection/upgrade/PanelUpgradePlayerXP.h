#pragma once
// The player level-up panel, a pooled element of the element manager, shown after the card
// level-up screen when an upgrade lifted the player's level: the new level and the growth of the
// base ship's health and damage, each line printed and then counted up. A tap first skips to the
// end, the next one closes the panel.

#include "client/app/animation/AnimationEventHelper.h"
#include "client/collection/info/ItemInfoLinks.h"
#include "client/collection/upgrade/PanelUpgradeStatLine.h"
#include "client/ui/elements/CxUIElementBase.h"
#include "engine/async/Routine.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using InfoPanel::UIDataPanelUpgradePlayerXP;

class PanelUpgradePlayerXP : public UI::PanelBase {
public:
    static constexpr const char* kElementType = "PanelUpgradePlayerXP";
    using AnimationEventMsg = AnimationEventHelper::AnimationEventMsg;

    Engine::Ref<Engine::UiText> playerLevelText;
    // Localized holders: one child per language code (named after it), each with a stat line;
    // the first child serves every other language.
    Engine::Ref<Engine::GameObject> healthLineHolder, damageLineHolder;
    Engine::Ref<AnimationEventHelper> animationEvents;  // on the panel's animator's object
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Button> background;
    float IncreaseNumberDuration = 1;

    void ShowUpgradePanel(const UIDataPanelUpgradePlayerXP& data);
    void BtnBackground_OnClick();
    void OnPlayerLvlIncreased();

    PanelUpgradeStatLine* HealthLine() const { return _statLineBaseHealth.Get(); }
    PanelUpgradeStatLine* DamageLine() const { return _statLineBaseDamage.Get(); }
    bool AllStatsPrinted() const { return _isAllStatsPrinted; }

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroy() override;

private:
    void LocalizeEvent();
    Engine::Routine SetStatLinesOnStatLineObjsInitialized();
    Engine::Routine IncreaseStatsAfterPause();
    void StatLineBaseDamage_OnLineAnimationFinished();
    void OnLevelEvent(KSystem::Events::EventSender, Engine::Animator* const&);
    void SetLevel(int level);

    Engine::Ref<PanelUpgradeStatLine> _statLineBaseHealth, _statLineBaseDamage;
    UIDataPanelUpgradePlayerXP _data;
    bool _isAllStatsPrinted = false;
    int languageToken_ = 0;
    Engine::SubscriptionId clicked_ = 0, damageFinished_ = 0;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
