/*
 * Fills a card widget from the cached configuration and, for an owned card, from the player's
 * profile. The profile version of Set first draws the general face through the other one, then
 * adds level and card count. ShowCount writes the count for both the plain and the animated path,
 * and the animation reads its starting number back from that text, so the two must agree on its
 * format. The has flags and the null checks let a widget leave out parts.
 */
#include "client/collection/card/CardUI.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/card/CardData.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::UI::Card {

using CxShared::PlayerProfile;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "CardUI";

}  // namespace

ISpriteSource& CardUI::Sprites() const {
    return SpritesOr(sprites_);
}

void CardUI::SetImage(const Engine::Ref<Engine::UiImage>& image, const SpriteReference& reference) {
    if (Engine::UiImage* target = image.Get())
        target->SetSprite(Sprites().GetSprite(reference));
}

void CardUI::Set(WeaponType type) {
    if (mapPortrait)
        SetImage(imagePortrait, mapPortrait->GetValue(type));
    // The portrait is already set here, so a card without configuration still gets its picture,
    // while frame, class, name and mana keep what they showed.
    const CxShared::ItemConfig* config = ConfigOf(type);
    if (!config) {
        Utility::Log::Error("No configuration for card " + std::to_string(static_cast<int>(type)), kSection);
        return;
    }
    if (hasFrame && mapFrame)
        SetImage(imageFrame, mapFrame->GetValue(config->rarityType));
    if (hasItemClass && mapItemClass)
        SetImage(imageItemClass, mapItemClass->GetValue(config->itemClass));
    if (hasName) {
        if (Engine::LocalizedLabel* name = textItemName.Get())
            name->SetTerm(GetNameLocalizationKey(type));
    }
    if (hasMana) {
        if (Engine::UiText* mana = textMana.Get())
            mana->SetText(std::to_string(config->mana));
    }
}

void CardUI::Set(WeaponType type, const PlayerProfile& profile) {
    Set(type);
    const CxShared::Item* item = CxShared::PlayerProfileEx::FindItem(profile, type);
    // For a card the profile does not hold, level and count are left untouched, not cleared.
    if (!item)
        return;
    const CxShared::ItemConfig* config = ConfigOf(type);
    if (hasLevel) {
        // The configuration can still be null, since the first Set just logs that and returns; the
        // level number is written regardless.
        if (config && mapLevelBackImage)
            SetImage(imageLevelBack, mapLevelBackImage->GetValue(config->rarityType));
        if (Engine::LocalizedLabel* level = textLevel.Get())
            level->SetParam("LEVEL", std::to_string(item->level));
    }
    if (hasCardAmount) {
        if (const auto required = RequiredCards(*item, kSection))
            ShowCount(item->cardAmount, *required);
    }
}

std::string CardUI::GetNameLocalizationKey(WeaponType type) const {
    return mapItemNames ? mapItemNames->GetValue(type).TermKey : std::string();
}

// With 30 of 50 cards this writes "30/50" and fills the bar to 0.6. A surplus such as 60 of 50 is
// passed on as 1.2.
void CardUI::ShowCount(int value, int needed) {
    if (Engine::UiText* count = textCardAmount.Get())
        count->SetText(std::to_string(value) + "/" + std::to_string(needed));
    // A table that asks for no cards would divide by zero: the bar shows full instead.
    if (Engine::UiImage* fill = imageCardAmountFill.Get())
        fill->SetFillAmount(needed > 0 ? static_cast<float>(value) / static_cast<float>(needed) : 1.0f);
}

void CardUI::SetCardAmountWithAnimation(WeaponType type, const PlayerProfile& profile) {
    const CxShared::Item* item = CxShared::PlayerProfileEx::FindItem(profile, type);
    if (!item || !hasCardAmount)
        return;
    const auto needed = RequiredCards(*item, kSection);
    if (!needed)
        return;
    // The roll starts at the number shown; a count never written (the card was not owned when the
    // widget was set) starts at the new number, so nothing rolls.
    int start = item->cardAmount;
    // In "30/50" the slash is at index 2 and the parse must end exactly there, giving 30. Text
    // without a slash, or with anything else between number and slash, keeps the default start.
    if (const Engine::UiText* count = textCardAmount.Get()) {
        const std::string& shown = count->Text();
        const std::size_t slash = shown.find('/');
        if (slash != std::string::npos && slash > 0) {
            char* end = nullptr;
            const long value = std::strtol(shown.c_str(), &end, 10);
            if (end == shown.c_str() + slash)
                start = static_cast<int>(value);
        }
    }
    // Plain numbers are copied out because the tween's callback runs after this call has returned
    // and should not reach back into the profile's item.
    const int target = item->cardAmount;
    const int required = *needed;
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    // Without a presentation there are no tweens to run, so the final count is written at once.
    if (!presentation) {
        ShowCount(target, required);
        return;
    }
    // The callback goes through this reference and checks it at each step, because the widget may
    // be destroyed while the roll is still running.
    Engine::Ref<CardUI> self(this);
    presentation->Tweens().Kill(this);  // a new roll replaces a running one
    // The new requirement shows from the start and just the count rolls: a card going from "50/50"
    // to 0 of 100 shows "50/100" first and then counts down to "0/100".
    ShowCount(start, required);
    auto tween = presentation->Tweens().Value([start] { return static_cast<float>(start); },
                                              [self, required](float value) {
                                                  // An integer tween: the lerped value rounded to the nearest
                                                  // whole card.
                                                  if (CardUI* card = self.Get())
                                                      card->ShowCount(static_cast<int>(std::nearbyint(value)),
                                                                      required);
                                              },
                                              static_cast<float>(target), kCountRollSeconds);
    tween->SetEase(Engine::Ease::Linear);
    // The widget is made the tween's target so that the Kill above finds this roll when the next
    // one starts.
    tween->SetTarget(this, Engine::Ref<Engine::Object>(&GetGameObject()));
}

}  // namespace Korvane::CxClient::UI::Card
