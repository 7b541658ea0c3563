/*
 * Paints the enemy deck's icons once, at Start, from the cached enemy profile, pairing icon and
 * deck entry by index. A missing profile or a failed deck lookup leaves no deck, which turns the
 * icons black.
 */
#include "client/battle_view/result/BattleEnemyInfo.h"

#include "client/app/cache/KCache.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxClient::Battle {

void BattleEnemyInfo::Start() {
    // An enemy record without a selected deck shows an empty deck rather than failing.
    const std::vector<WeaponType>* deck = nullptr;
    if (const auto& enemy = Utility::Cache::KCache::EnemyProfile().Value()) {
        try {
            deck = &CxShared::PlayerProfileEx::GetDeck(*enemy);
        } catch (const CxShared::RuleError&) {
            deck = nullptr;
        }
    }
    for (std::size_t i = 0; i < itemImage.size(); ++i) {
        Engine::UiImage* icon = itemImage[i].Get();
        if (icon == nullptr)
            continue;
        // The size test comes before the indexing: with 8 icons and a deck of 6, icons 6 and 7
        // stop there.
        const bool shown = deck != nullptr && i < deck->size() && (*deck)[i] != WeaponType::None;
        if (!shown) {
            icon->SetColor({0, 0, 0, 1});
            continue;
        }
        if (itemsMap != nullptr && sprites)
            icon->SetSprite(sprites(itemsMap->GetValue((*deck)[i])));
        // White is set even when no picture could be looked up.
        icon->SetColor({1, 1, 1, 1});
    }
}

}  // namespace Korvane::CxClient::Battle
