/*
 * Fills the arena socket with the preview that matches the player's trophies. Start builds it and
 * then listens to the profile; a change rebuilds it only when the trophies differ from _trophy,
 * the count behind the last build.
 */
#include "client/menu/MainMenuArena.h"

#include "client/app/cache/KCache.h"
#include "client/app/data/SOMapArenaBase.h"
#include "engine/core/GameEngine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::MainMenu {

using Utility::Cache::KCache;

void MainMenuArena::Start() {
    InstantiateObject();
    changed_ = KCache::OurProfile().OnChanged.Subscribe([this] { ProfileUpdated(); });
}

void MainMenuArena::OnDestroy() {
    KCache::OurProfile().OnChanged.Unsubscribe(changed_);
}

void MainMenuArena::InstantiateObject() {
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    Engine::GameObject* socket = arenaSocket.Get();
    if (!profile || !param || !param->arenaConfig || param->arenaConfig->empty() || !socket ||
        !mapArenaPreview)
        return;
    // Stored only once the guards have passed, so a build given up for lack of data leaves both
    // the old preview and the old count.
    _trophy = profile->trophy;
    const CxShared::ArenaConfig& arena = CxShared::GameParamEx::GetArena(*param, _trophy);
    // The loop ends when ChildCount reaches 0, so each child has to go at once; a deferred
    // destruction would keep it turning.
    while (socket->ChildCount() > 0)
        GetEngine().DestroyImmediate(&socket->ChildAt(socket->ChildCount() - 1));
    GetEngine().Instantiate((*mapArenaPreview)[std::string_view(arena.id.value_or(""))].address, socket);
}

void MainMenuArena::ProfileUpdated() {
    const auto& profile = KCache::OurProfile().Value();
    if (profile && profile->trophy != _trophy)
        InstantiateObject();
}

}  // namespace Korvane::CxClient::UI::MainMenu
