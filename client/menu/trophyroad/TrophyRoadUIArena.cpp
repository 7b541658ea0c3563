/*
 * Fills an arena item of the road each time the pooled list gives it new data. Awake collects the
 * card slots and subscribes to the list item; SetData then finds the arena from the item's
 * position and sets the texts, the picture and the cards. Each card opens the item information
 * screen for its own weapon type.
 */
#include "client/menu/trophyroad/TrophyRoadUIArena.h"

#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/trophyroad/TrophyRoadLinks.h"
#include "client/menu/trophyroad/TrophyRoadUITools.h"
#include "shared/model/config/GameParam.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::TrophyRoad {

using CxShared::GameParamEx;
using Utility::Cache::KCache;

// Runs again whenever the arena item is reused for another arena. If the earlier click handlers
// stayed, one tap would open the screen several times.
void TrophyRoadUIArenaCard::Set(CxShared::WeaponType type) {
    _type = type;
    if (IPrizeCardView* view = cardUI ? cardUI->GetComponent<IPrizeCardView>() : nullptr)
        view->Set(type);
    if (Engine::Button* b = button.Get()) {
        // The item information screen is the button's only handler.
        b->OnClick.Clear();
        Engine::Ref<TrophyRoadUIArenaCard> self(this);
        click_ = b->OnClick.Subscribe([self] {
            if (TrophyRoadUIArenaCard* card = self.Get())
                card->OpenItemInfoPanel();
        });
    }
}

void TrophyRoadUIArenaCard::OnDestroy() {
    if (Engine::Button* b = button.Get())
        b->OnClick.Unsubscribe(click_);
}

void TrophyRoadUIArenaCard::OpenItemInfoPanel() {
    UIComponent* screen = itemInfoPanel.Get();
    UIComponent* opened = screen ? screen->OpenAndGet() : nullptr;
    // The type goes to the opened screen, not to the template in itemInfoPanel.
    if (IItemInfoScreen* info = opened ? opened->GetGameObject().GetComponent<IItemInfoScreen>() : nullptr)
        info->Init(_type);
}

void TrophyRoadUIArena::Awake() {
    // A scroll item that is already assigned is kept; otherwise the one on the same object is
    // used.
    if (!scrollItem)
        scrollItem = GetComponent<PoolScrollRectItem>();
    if (Engine::GameObject* parent = cardsParent.Get())
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (auto* card = parent->ChildAt(i).GetComponent<TrophyRoadUIArenaCard>())
                _cards.emplace_back(card);
    Engine::Ref<TrophyRoadUIArena> self(this);
    if (PoolScrollRectItem* item = scrollItem.Get())
        setData_ = item->onSetData.Subscribe([self] {
            if (TrophyRoadUIArena* arena = self.Get())
                arena->SetData();
        });
}

void TrophyRoadUIArena::OnDestroy() {
    if (PoolScrollRectItem* item = scrollItem.Get())
        item->onSetData.Unsubscribe(setData_);
}

void TrophyRoadUIArena::SetData() {
    const auto& param = KCache::GameParam().Value();
    PoolScrollRectItem* item = scrollItem.Get();
    if (!param || !item)
        return;
    // The arena comes from the item's road position, not from the index passed to AddData.
    const int i = TrophyRoadUITools::GetArena(item->Position);
    if (IArenaInfoView* info = arenaInfo ? arenaInfo->GetComponent<IArenaInfoView>() : nullptr)
        info->Set(i);
    if (Engine::UiText* text = positionText.Get())
        text->SetText(std::to_string(GameParamEx::CalculatePreviousArenasTrophy(*param, i)));
    _config = TrophyRoadUITools::Arenas()[static_cast<std::size_t>(i)];
    previewSprite_ =
        arenaPreviewMap ? (*arenaPreviewMap)[std::string_view(_config->id.value_or(""))] : SpriteReference{};
    UI::ShowSprite(arenaPreview.Get(), previewSprite_);
    const std::vector<CxShared::WeaponType> cards = GameParamEx::GetCardsToUnlock(*param, i);
    // An arena that unlocks no cards hides the whole row.
    if (Engine::GameObject* parent = cardsParent.Get())
        parent->SetActive(!cards.empty());
    for (std::size_t j = 0; j < _cards.size(); ++j) {
        TrophyRoadUIArenaCard* card = _cards[j].Get();
        if (!card)
            continue;
        // Each slot is switched on or off every time, because a reused item still has the state of
        // its last arena. With two cards and three slots, slots 0 and 1 show and slot 2 is hidden.
        card->GetGameObject().SetActive(j < cards.size());
        if (j < cards.size())
            card->Set(cards[j]);
    }
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
