/*
 * Drives a single craft line tile. SetData copies the line, picks the look for its state and, for
 * a producing line, stores the recipe in config; UpdateData then recomputes the progress from the
 * clock on every frame. An empty config is what keeps the other tiles still. Button clicks are
 * passed to the owning tab with the tile's index, and the tab may destroy this tile while handling
 * them.
 */
#include "client/factory/craft/FactoryCraftItem.h"

#include <cmath>
#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/Utilities.h"
#include "client/factory/craft/CraftTimes.h"
#include "client/factory/craft/FactoryCraft.h"
#include "engine/presentation/Presentation.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/FactoryRules.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using CxShared::PartType;
using Utility::Cache::KCache;

namespace {

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects) {
        if (o)
            o->SetActive(active);
    }
}

}  // namespace

void FactoryCraftItem::SetData(int lineIndex, FactoryCraft& factory, const CxShared::PartCraftProcess& line,
                               const FactoryItem& itm, const FactoryItem& /*gradient1*/,
                               const FactoryItem& /*gradient2*/) {
    index = lineIndex;
    handler = Engine::Ref<FactoryCraft>(&factory);
    // A copy, so the tile keeps showing this line until SetData is called again, even if the
    // cached record changes.
    p = line;
    // Cleared first, so that UpdateData does nothing unless a recipe is found further down.
    config.reset();
    // Only a producing line shows its working or ready look and its bar; a locked, buyable or
    // empty line shows neither (its requirements sit where the skip button would).
    SetActive(activeStateObjects, false);
    SetActive(deactieStateObjects, false);
    if (barFill)
        barFill->GetGameObject().SetActive(false);
    if (itemImage)
        itemImage->SetSprite(UI::DefaultSprites().GetSprite(itm.image));
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (!param || !profile)
        return;

    if (line.type == PartType::Locked || line.type == PartType::Unlocked) {
        // A negative index turns into a huge unsigned value in the cast and fails the same bounds
        // check.
        if (!param->factoryConfig || !param->factoryConfig->unlockCraft ||
            static_cast<std::size_t>(lineIndex) >= param->factoryConfig->unlockCraft->size())
            return;
        // Counts the price's parts. Texts and images are checked against their own lengths, so the
        // two lists may differ in size.
        std::size_t k = 0;
        for (const auto& [part, required] :
             (*param->factoryConfig->unlockCraft)[static_cast<std::size_t>(lineIndex)]) {
            if (k < unlockRequiredAmounts.size())
                SetText(unlockRequiredAmounts[k],
                        std::to_string(CxShared::FactoryRules::PartAmount(*profile, part)) + "/" +
                            std::to_string(required));
            if (k < unlockRequiredImages.size() && unlockRequiredImages[k] && sOFactoryItems)
                UI::ShowSprite(unlockRequiredImages[k].Get(), sOFactoryItems->GetValue(part).image);
            ++k;
        }
        // Starts where the price ended: with 2 parts and 4 places, places 2 and 3 are hidden.
        for (std::size_t rest = k; rest < unlockRequiredAmounts.size(); ++rest) {
            if (unlockRequiredAmounts[rest])
                unlockRequiredAmounts[rest]->GetGameObject().SetActive(false);
        }
        for (std::size_t rest = k; rest < unlockRequiredImages.size(); ++rest) {
            if (unlockRequiredImages[rest])
                unlockRequiredImages[rest]->GetGameObject().SetActive(false);
        }
        return;
    }

    if (title)
        title->SetTerm(itm.localizationKey.TermKey);
    SetText(claimableAmount, std::to_string(line.amount));
    startTimestamp = line.startTimestamp;
    // An empty line ends up here too; if its type has no recipe, config stays empty and the bar
    // stays hidden.
    if (const CxShared::PartConfig* recipe = CxShared::FactoryRules::FindRecipe(*param, line.type)) {
        config = *recipe;
        duration = CraftTimes::ProductionTime(*param, line, *recipe);
        // Starts with the working look; the UpdateData call below switches to the ready look at
        // once if the time has already run out.
        SetActive(deactieStateObjects, true);
        if (barFill)
            barFill->GetGameObject().SetActive(true);
    }
    UpdateData();
}

void FactoryCraftItem::UpdateData() {
    if (!config || p.type == PartType::Locked || p.type == PartType::Unlocked)
        return;
    const auto& param = KCache::GameParam().Value();
    if (!param)
        return;
    const double now = CxShared::TimeModule::GetTimestamp();
    const double remaining = CraftTimes::Remaining(*param, p, *config, now);
    // Ready lines return here, before the unit count and the bar formula, which expect time to be
    // left.
    if (remaining <= 0) {
        SetActive(activeStateObjects, true);
        SetActive(deactieStateObjects, false);
        // Done: no countdown is left, every unit is made.
        SetText(remainingTime, {});
        if (barFill)
            barFill->SetFillAmount(1);
        SetText(amount, std::to_string(p.amount) + "/" + std::to_string(p.amount));
        return;
    }
    const double perUnit = CraftTimes::PerUnitTime(*param, *config);
    // Craft times are in milliseconds, and the formatter is given seconds.
    SetText(remainingTime, Utility::Utilities::GetHarborTime(remaining / 1000));
    // The cast drops any fraction of the price, so 4.9 would show as 4X.
    SetText(skipPrice,
            std::to_string(static_cast<long long>(CraftTimes::SkipPrice(*param, remaining))) + "X");
    // The bar follows the current unit, not the whole line: with 250 ms left at 100 ms per unit,
    // fmod gives 50 and the bar is half full. It starts over with each unit.
    if (barFill && perUnit > 0)
        barFill->SetFillAmount(static_cast<float>(1 - std::fmod(remaining, perUnit) / perUnit));
    SetText(amount,
            std::to_string(CraftTimes::UnitsDone(*param, p, *config, now)) + "/" + std::to_string(p.amount));
}

void FactoryCraftItem::OpenSelectionPanel() {
    if (!handler)
        return;
    // The tab's activeSlotIndex is set right after the panel is requested; without it, the
    // confirmed part would go to the slot chosen before.
    handler->SetOpenSelectionPanel();
    handler->activeSlotIndex = index;
}

// Starts one flying copy per unit and then claims without waiting for the animation. Without an
// image or a presentation, the claim runs alone.
void FactoryCraftItem::OnClaimClicked() {
    FactoryCraft* tab = handler.Get();
    if (tab == nullptr)
        return;
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (itemImage && presentation) {
        const Engine::Vec3 from = itemImage->GetGameObject().GetTransform().Position();
        auto* rect = itemImage->GetGameObject().GetComponent<Engine::RectTransform>();
        for (int i = 0; i < p.amount; ++i) {
            // Parented to the tab's object, because the claim below rebuilds the grid and destroys
            // this tile while the copies are still flying.
            Engine::Ref<Engine::GameObject> copy =
                GetEngine().CreateObject("ClaimedPart", &tab->GetGameObject());
            auto& copyRect = copy->AddComponent<Engine::RectTransform>();
            if (rect)
                copyRect.SetSizeDelta(rect->SizeDelta());
            copy->AddComponent<Engine::UiImage>().SetSprite(itemImage->GetSprite());
            Engine::Transform& t = copy->GetTransform();
            t.SetPosition(from);
            // Staggers the copies. Copy 2 starts at 0.6, reaches the origin at 1.3, then shrinks
            // while moving to the corner until 2.3.
            const float start = 0.3f * static_cast<float>(i);
            presentation->Tweens().Move(t, Engine::Vec3{0, 0, 0}, 0.7f)->SetDelay(start);
            presentation->Tweens().Scale(t, Engine::Vec3{0.3f, 0.3f, 0.3f}, 1.0f)->SetDelay(start + 0.7f);
            presentation->Tweens()
                .Move(t, Engine::Vec3{5.5f, 5.0f, 0.0f}, 1.0f)
                ->SetDelay(start + 0.7f)
                .OnComplete([copy] {
                    // Each copy removes itself at the end of its last move; the Ref covers the
                    // case that it went away earlier with the tab.
                    if (copy)
                        copy->GetEngine().Destroy(copy.Get());
                });
        }
    }
    // Must stay last: the tab's refresh destroys this tile, so no member may be used afterwards.
    tab->ClaimCraftedPart(index);
}

void FactoryCraftItem::OnSkipTimeClicked() {
    // The refresh in SkipTime can destroy this tile too, so nothing may follow the call.
    if (handler)
        handler->SkipTime(index);
}

void FactoryCraftItem::OnLockItemClicked() {
    if (handler)
        handler->LockedItemClicked(index);
}

void FactoryCraftItem::OnUnlockItemClicked() {
    if (handler)
        handler->UnlockedItemClicked(index);
}

}  // namespace Korvane::CxClient
