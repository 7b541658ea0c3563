/*
 * Fills two parts of the profile from cached records when they are enabled. The favourite cards
 * reuse the children already under their parent, most used weapon first, and hide the spare ones.
 * The achievements are rebuilt from a template on each opening and come from the own record only.
 * Neither part subscribes to changes, so a new value appears at the next enable.
 */
#include "client/menu/profile/ProfileCards.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/TransformEx.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "engine/core/GameEngine.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::UI::PlayerProfile {

using Utility::Cache::KCache;

std::vector<CxShared::WeaponStat> PlayerProfileUIFavoriteCards::Ordered(
    const std::vector<CxShared::WeaponStat>& stats) {
    std::vector<CxShared::WeaponStat> ordered;
    for (const CxShared::WeaponStat& stat : stats) {
        auto at = ordered.begin();
        // Passing over equal counts keeps ties in their incoming order: for A 5, B 9, C 5 the list
        // grows from A to B, A and then B, A, C.
        while (at != ordered.end() && at->usageCount >= stat.usageCount)
            ++at;
        ordered.insert(at, stat);
    }
    return ordered;
}

void PlayerProfileUIFavoriteCards::HideRemainingCards(int startIndex) {
    Engine::GameObject* cards = favoriteCardsParent.Get();
    if (!cards)
        return;
    // A negative start hides every card, as 0 does; a start at or beyond the child count hides
    // none.
    for (std::size_t i = startIndex < 0 ? 0 : static_cast<std::size_t>(startIndex); i < cards->ChildCount();
         ++i)
        cards->ChildAt(i).SetActive(false);
}

void PlayerProfileUIFavoriteCards::OnEnable() {
    Engine::GameObject* cards = favoriteCardsParent.Get();
    if (!cards)
        return;
    const auto& record = KCache::GetProfile(owner).Value();
    if (!record || !record->weaponsUsageCount) {
        HideRemainingCards(0);
        return;
    }
    const std::vector<CxShared::WeaponStat> ordered = Ordered(*record->weaponsUsageCount);
    std::size_t shown = 0;
    for (; shown < cards->ChildCount() && shown < ordered.size(); ++shown) {
        Engine::GameObject& child = cards->ChildAt(shown);
        // Slots hidden by an earlier opening have to be switched on again before they are filled.
        child.SetActive(true);
        if (IPrizeCardView* card = child.GetComponent<IPrizeCardView>())
            card->Set(ordered[shown].type);
    }
    // `shown` is now the first unused slot: with 3 statistics and 5 children, slots 3 and 4 are
    // hidden.
    HideRemainingCards(static_cast<int>(shown));
}

void Achievements::OnEnable() {
    shown_.clear();
    Engine::GameObject* root = parent.Get();
    if (!root)
        return;
    Utility::TransformEx::DestroyAllChildren(root->GetTransform(), true);
    const auto& record = KCache::OurProfile().Value();
    if (!record || !record->achievements)
        return;
    for (const std::string& id : *record->achievements) {
        Engine::Ref<Engine::GameObject> made = GetEngine().Instantiate(imageTemplate.address, root);
        if (!made) {
            Utility::Log::Error("No achievement image at \"" + imageTemplate.address + "\"", "PlayerProfile");
            // The other achievements use the same template, so the loop stops after one logged
            // error.
            return;
        }
        // An entry is stored for each picture made, even when no map is set and the reference is
        // empty, so shown_ matches the pictures in number and order.
        shown_.push_back(map ? map->GetValue(id) : SpriteReference{});
        UI::ShowSprite(made->GetComponentInChildren<Engine::UiImage>(), shown_.back());
    }
}

}  // namespace Korvane::CxClient::UI::PlayerProfile
