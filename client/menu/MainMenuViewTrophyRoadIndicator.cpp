/*
 * Chooses between the shining and the normal trophy-road button and opens the trophy road when a
 * further prize comes up. Set runs on enabling and again on profile changes, comparing the next
 * prize's position with the best trophies. Outside the tutorial, OnEnable also compares that
 * position with the one kept in the preferences and, if it is higher, starts the delayed opening.
 */
#include "client/menu/MainMenuViewTrophyRoadIndicator.h"

#include "client/app/cache/KCache.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/Preferences.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::MainMenu {

using Utility::Cache::KCache;

bool MainMenuViewTrophyRoadIndicator::LastBattlePassed() const {
    return tutorial != nullptr && tutorial->LastBattlePassed();
}

// Position 0 when no prize is left.
int MainMenuViewTrophyRoadIndicator::NextPrizePosition() const {
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    if (!profile || !param)
        return 0;
    return CxShared::GameParamEx::FindTrophyRoadNextPrize(*param, *profile).position;
}

void MainMenuViewTrophyRoadIndicator::Set() {
    if (!LastBattlePassed()) {
        GetGameObject().SetActive(false);
        return;
    }
    const auto& profile = KCache::OurProfile().Value();
    const int best = profile ? profile->maxTrophy : 0;
    // With the next prize at 200, a best of 250 shines and a best of 150 does not.
    const bool shined = NextPrizePosition() < best;
    if (trophyRoadIndicatorShined)
        trophyRoadIndicatorShined->SetActive(shined);
    if (trophyRoadIndicatorNormal)
        trophyRoadIndicatorNormal->SetActive(!shined);
}

void MainMenuViewTrophyRoadIndicator::OnEnable() {
    // Leaving here also means no subscription is made. Past this point tutorial is not null, which
    // the IsInTutorial call below relies on.
    if (!LastBattlePassed()) {
        GetGameObject().SetActive(false);
        return;
    }
    Set();
    changed_ = KCache::OurProfile().OnChanged.Subscribe([this] { Set(); });
    if (tutorial->IsInTutorial())
        return;
    const int position = NextPrizePosition();
    Engine::Preferences& prefs = GetEngine().Prefs();
    // Stored 100 and next prize 200: 200 is saved and the road opens; on the next enabling 200 <
    // 200 fails. Saving before the routine starts keeps a quick re-enabling from opening it twice.
    // Position 0, no prize, never passes with the default of 0.
    if (prefs.GetInt(PrefsKey, 0) < position) {
        prefs.SetInt(PrefsKey, position);
        StartRoutine(ShowTrophyRoad());
    }
}

void MainMenuViewTrophyRoadIndicator::OnDisable() {
    KCache::OurProfile().OnChanged.Unsubscribe(changed_);
    changed_ = 0;
}

Engine::Routine MainMenuViewTrophyRoadIndicator::ShowTrophyRoad() {
    co_await Engine::WaitForSeconds{0.3f};
    OpenTrophyRoadOnPrize();
}

void MainMenuViewTrophyRoadIndicator::OpenTrophyRoadOnPrize() {
    UIComponent* view = trophyRoadView.Get();
    UIComponent* opened = view ? view->OpenAndGet() : nullptr;
    if (opened == nullptr)
        return;
    // The target goes to the screen that OpenAndGet returned, not to the template, and the
    // position is read afresh after the delay.
    if (auto* road = opened->GetGameObject().GetComponent<ITrophyRoadView>())
        road->SetTargetTrophy(NextPrizePosition());
}

}  // namespace Korvane::CxClient::UI::MainMenu
