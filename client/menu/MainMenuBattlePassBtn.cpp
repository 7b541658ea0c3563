/*
 * Switches the battle-pass button between its normal and its claim look. Start sets the look once
 * and puts the same listener on each route of kRoutes; an answer on one of them runs
 * SetObjectsActiveStatus again, which reads the cached profile and configuration, not the packet.
 * OnDestroy walks the same list, so a route added there is both registered and removed.
 */
#include "client/menu/MainMenuBattlePassBtn.h"

#include <exception>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::UI::MainMenu {

using CxShared::ServerRoutes;
using Utility::Cache::KCache;

namespace {
constexpr ServerRoutes kRoutes[] = {ServerRoutes::GetProfile, ServerRoutes::ConsumeReward,
                                    ServerRoutes::OpenChest, ServerRoutes::ExecuteCommand};
}

void MainMenuBattlePassBtn::Start() {
    SetObjectsActiveStatus();
    for (ServerRoutes route : kRoutes)
        NetCtrl::AddListenerToEvent(
            route, NetCtrl::RouteListener::Bind<&MainMenuBattlePassBtn::ProfileReceived>(this));
}

void MainMenuBattlePassBtn::OnDestroy() {
    for (ServerRoutes route : kRoutes)
        NetCtrl::RemoveListenerFromEvent(
            route, NetCtrl::RouteListener::Bind<&MainMenuBattlePassBtn::ProfileReceived>(this));
}

void MainMenuBattlePassBtn::ProfileReceived(const PacketRes&) {
    SetObjectsActiveStatus();
}

void MainMenuBattlePassBtn::SetObjectsActiveStatus() {
    if (tutorial == nullptr || !tutorial->LastBattlePassed()) {
        GetGameObject().SetActive(false);
        return;
    }
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    // Until both records are cached the two looks stay as they were.
    if (!profile || !param)
        return;
    int limit = 0;
    try {
        limit = CxShared::PlayerProfileEx::GetBattlePassLimit(*profile, *param);
    } catch (const std::exception& e) {
        // No pass in the configuration or the record: nothing can be claimed.
        Utility::Log::Warn(std::string("No battle pass limit: ") + e.what(), "MainMenu");
    }
    const CxShared::ProfileBattlePassData pass =
        profile->battlePassData.value_or(CxShared::ProfileBattlePassData{});
    // Progress below the limit means a prize is still to be claimed. With a limit of 5,
    // ProgressFree 5 and ProgressGold 3, a Gold pass is claimable and another level is not. The
    // limit of 0 left by a caught exception fails both tests for progress of 0 or more.
    const bool claimable = pass.ProgressFree < limit ||
                           (pass.Level == CxShared::BattlePassLevel::Gold && pass.ProgressGold < limit);
    if (objClaim)
        objClaim->SetActive(claimable);
    if (objNormal)
        objNormal->SetActive(!claimable);
}

}  // namespace Korvane::CxClient::UI::MainMenu
