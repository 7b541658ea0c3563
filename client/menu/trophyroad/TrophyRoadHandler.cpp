/*
 * Builds the trophy road and moves the view along it. TrophyRoadHandler::Start switches the
 * entrance object on, works out the player's arena, and has TrophyRoadUIConstructor::Set lay out
 * the arenas and prizes from left to right in the pooled list. A short routine then jumps to the
 * start of the current arena. When the entrance animation ends, its event helper makes the handler
 * scroll on to the target trophy. The background handler works apart from this and keeps one
 * picture per arena, in arena order.
 */
#include "client/menu/trophyroad/TrophyRoadHandler.h"

#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/menu/trophyroad/TrophyRoadUIArena.h"
#include "client/menu/trophyroad/TrophyRoadUIPrize.h"
#include "client/menu/trophyroad/TrophyRoadUITools.h"
#include "engine/core/GameEngine.h"
#include "engine/render/Material.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::TrophyRoad {

using CxShared::GameParamEx;
using Utility::Cache::KCache;
using Tools = TrophyRoadUITools;

void TrophyRoadUIConstructor::Set() {
    PoolScrollRect* list = scroll.Get();
    if (!list)
        return;
    // Every pooled prize item refers to this screen's prize handler; the claimable prize is known
    // before the first item is filled.
    if (TrophyRoadPrizeHandler* handler = prizeHandler.Get())
        handler->SetClaimablePrize();
    Engine::Ref<TrophyRoadPrizeHandler> handler = prizeHandler;
    // The former subscription goes first, so a second call of Set does not leave two handlers on
    // the list.
    list->onCreateItem.Unsubscribe(created_);
    created_ = list->onCreateItem.Subscribe([handler](PoolScrollRectItem& item) {
        if (auto* prize = item.GetComponent<TrophyRoadUIPrize>())
            prize->SetReferences(handler.Get());
    });
    // The variable a is the left edge of the next free stretch of road, and AddData gets the point
    // where an item's left and right halves meet. An arena goes in at a plus its left half, then a
    // moves on by both halves. With prizes 36 wide, the first after an arena that ends at 200 lies
    // at 218 and the next at 254.
    const auto arenas = Tools::Arenas();
    int a = Tools::StartOffset;
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const int index = static_cast<int>(i);
        list->AddData<TrophyRoadUIArena>(a + Tools::GetArenaInfoUIHalfWidthTrophyScaledLeft(index), index,
                                         arenaTemplate.address);
        a += Tools::GetArenaInfoUIHalfWidthTrophyScaledLeft(index) +
             Tools::GetArenaInfoUIHalfWidthTrophyScaledRight(index);
        const int prizes = arenas[i].prizes ? static_cast<int>(arenas[i].prizes->size()) : 0;
        // The index k starts again at 0 in each arena, and an arena without a prize list adds no
        // items.
        for (int k = 0; k < prizes; ++k) {
            list->AddData<TrophyRoadUIPrize>(a + Tools::PrizeUIHalfWidthTrophyScaled, k,
                                             prizeTemplate.address);
            a += 2 * Tools::PrizeUIHalfWidthTrophyScaled;
        }
    }
    // Without a profile both bars and the text show 0.
    const auto& profile = KCache::OurProfile().Value();
    const int trophy = profile ? profile->trophy : 0;
    if (TrophyRoadTrophyBar* bar = trophyBar.Get())
        bar->Set(trophy);
    if (TrophyRoadTrophyBar* bar = highestTrophyBar.Get())
        bar->Set(profile ? profile->maxTrophy : 0);
    if (Engine::UiText* text = currentTrophyText.Get())
        text->SetText(std::to_string(trophy));
}

void TrophyRoadUIConstructor::OnDestroy() {
    if (PoolScrollRect* list = scroll.Get())
        list->onCreateItem.Unsubscribe(created_);
}

void TrophyRoadHandler::Start() {
    if (Engine::GameObject* entrance = entranceAnimationObject.Get())
        entrance->SetActive(true);
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    const int trophy = profile ? profile->trophy : 0;
    // Without the configuration the arena is -1, which skips the picture below and leaves the
    // start at 0. The first arena, index 0, starts at 0 as well.
    const int arena = param ? GameParamEx::CalculateArena(*param, trophy) : -1;
    const int arenaStart = param && arena > 0 ? GameParamEx::CalculatePreviousArenasTrophy(*param, arena) : 0;
    if (arenaPreviewMap && arena >= 0) {
        const auto arenas = Tools::Arenas();
        currentArenaSprite_ =
            (*arenaPreviewMap)[std::string_view(arenas[static_cast<std::size_t>(arena)].id.value_or(""))];
        UI::ShowSprite(currentArenaImage.Get(), currentArenaSprite_);
    }
    // The list gets its items here, before the routine that jumps within it is started.
    if (TrophyRoadUIConstructor* c = constructor.Get())
        c->Set();
    StartRoutine(JumpToArenaStart(arenaStart));
    // The value -1 means that no target was given. A target set through SetTargetTrophy before
    // Start is kept; otherwise the scroll goes to the player's own count.
    if (_targetTrophyToScroll == -1)
        _targetTrophyToScroll = trophy;
}

Engine::Routine TrophyRoadHandler::JumpToArenaStart(int trophy) {
    // At 0.03 seconds this jump comes well before the end of the 0.6 second entrance clip, so the
    // scroll to the target starts from the arena's beginning.
    co_await Engine::WaitForSeconds{kFirstJumpSeconds};
    if (PoolScrollRect* list = scroll.Get())
        list->JumpTo(static_cast<float>(Tools::CalculateScrollPosition(trophy)));
}

void TrophyRoadHandler::EntranceAnimationCompletedScrollToTargetTrophy() {
    if (PoolScrollRect* list = scroll.Get())
        list->JumpTo(static_cast<float>(Tools::CalculateScrollPosition(_targetTrophyToScroll)),
                     kScrollSeconds);
}

void TrophyRoadEntranceAnimationEventHelper::EntranceAnimationCompleted() {
    GetGameObject().SetActive(false);
    if (TrophyRoadHandler* h = handler.Get())
        h->EntranceAnimationCompletedScrollToTargetTrophy();
}

void TrophyRoadUIBackgroundHandler::Start() {
    const auto arenas = Tools::Arenas();
    for (const CxShared::ArenaConfig& arena : arenas) {
        auto* image = RewardScreenTools::InstantiateUnder<Engine::UiImage>(
            GetEngine(), backgroundTemplate.address, backgroundParent.Get());
        SpriteReference sprite =
            arenaImageMap ? (*arenaImageMap)[std::string_view(arena.id.value_or(""))] : SpriteReference{};
        if (image) {
            // Its own material, so that one arena's picture can be animated alone.
            if (const Engine::MaterialPtr& shared = image->GetMaterial())
                image->SetMaterial(std::make_shared<Engine::Material>(*shared));
            image->GetGameObject().SetActive(false);
            UI::ShowSprite(image, sprite);
        }
        // Both vectors get an entry even when no image could be made, so that index i stays arena
        // i for SetActiveAndGet.
        _images.emplace_back(image);
        sprites_.push_back(std::move(sprite));
    }
}

// Index 3 switches on pictures 3 and 2, index 0 only its own. Nothing is hidden here, so pictures
// switched on by earlier calls stay on.
Engine::UiImage* TrophyRoadUIBackgroundHandler::SetActiveAndGet(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _images.size())
        return nullptr;
    Engine::UiImage* image = _images[static_cast<std::size_t>(index)].Get();
    if (image)
        image->GetGameObject().SetActive(true);
    if (index > 0)
        if (Engine::UiImage* before = _images[static_cast<std::size_t>(index - 1)].Get())
            before->GetGameObject().SetActive(true);
    return image;
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
