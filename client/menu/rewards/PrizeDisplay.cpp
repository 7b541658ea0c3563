/*
 * Turns a prize into what a reward item shows: a card widget, a picture and an amount. Every
 * decoding call is wrapped, so a value that cannot be read ends in a fallback and a warning
 * instead of an exception in the screen. Show serves simple items and switches between card and
 * picture; ShowCell serves cells, hiding all parts first and then turning on those the prize type
 * needs. Card widgets are reached through IPrizeCardView on the card object, which the installed
 * dresser puts there.
 */
#include "client/menu/rewards/PrizeDisplay.h"

#include <exception>
#include <string>
#include <utility>

#include "client/app/Logging.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/Shown.h"
#include "client/app/wiring/LinkSlot.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::PrizeDisplay {

using CxShared::GameParamEx;
using CxShared::RewardType;
using Utility::SetShown;

namespace {

Wiring::LinkSlot<void(Engine::GameObject&)> dresserSlot{"menu", "card view dresser"};

// Tolerates a null animator and one without the trigger, so cells may use animators that know only
// some of the answers.
void Trigger(Engine::Animator* a, const char* trigger) {
    if (a && a->HasParameter(trigger))
        a->SetTrigger(trigger);
}

}  // namespace

int Amount(const CxShared::Prize& prize) {
    try {
        return GameParamEx::GetAmount(prize);
    } catch (const std::exception& e) {
        Utility::Log::Warn(std::string("Unreadable prize value: ") + e.what(), "Rewards");
        return 1;
    }
}

std::optional<CxShared::ChestType> ChestOf(const CxShared::Prize& prize) {
    // Another prize type is an ordinary case and returns without a warning; only a chest that
    // fails to decode is logged.
    if (prize.Type != RewardType::Chest)
        return std::nullopt;
    try {
        return GameParamEx::GetChestPrizeData(prize);
    } catch (const std::exception& e) {
        Utility::Log::Warn(std::string("Unreadable chest prize: ") + e.what(), "Rewards");
        return std::nullopt;
    }
}

void SetCardViewDresser(CardViewDresser dresser) {
    dresserSlot.Install(dresser);
}

void DressCardView(Engine::GameObject& cardObject) {
    // The dresser is looked up at each call, so a card object built before the installation stays
    // undressed.
    if (CardViewDresser dresser = dresserSlot.Get())
        dresser(cardObject);
}

void Show(const CxShared::Prize& prize, Engine::GameObject* cardUI, Engine::UiImage* prizeImage,
          const SOMapSpritePrize* map, SpriteReference& sprite) {
    const bool card = prize.Type == RewardType::Card;
    if (cardUI) {
        cardUI->SetActive(card);
        if (card) {
            if (IPrizeCardView* view = cardUI->GetComponent<IPrizeCardView>()) {
                try {
                    // A failed decode skips Set but leaves the card object active.
                    view->Set(GameParamEx::GetCardPrizeData(prize).first);
                } catch (const std::exception& e) {
                    Utility::Log::Warn(std::string("Unreadable card prize: ") + e.what(), "Rewards");
                }
            }
        }
    }
    if (prizeImage)
        prizeImage->GetGameObject().SetActive(!card);
    // Cleared first, so a null map or a failed lookup leaves an empty address and not the one of
    // the previous prize.
    sprite = {};
    if (map) {
        try {
            sprite = (*map)[prize];
        } catch (const std::exception&) {
            // no picture for this prize kind
        }
    }
    // For a card the address is still remembered in `sprite`, but the hidden image is left alone.
    if (prizeImage && !card)
        prizeImage->SetSprite(UI::DefaultSprites().GetSprite(sprite));
}

void ShowCell(const CxShared::Prize& prize, Engine::GameObject* cardUI, Engine::UiImage* prizeImage,
              Engine::UiText* amountText, const SOMapSpritePrize* map, SpriteReference& sprite,
              bool showAmount, std::string_view section) {
    // Hiding everything up front lets a cell be filled again for another prize, and lets the
    // unreadable card case below simply break with nothing shown.
    SetShown(cardUI, false);
    SetShown(prizeImage, false);
    SetShown(amountText, false);
    sprite = {};
    // Unlike Show, a card prize never consults the map here, so its `sprite` stays empty.
    if (prize.Type != RewardType::Card && map) {
        try {
            sprite = (*map)[prize];
        } catch (const std::exception&) {
            // no picture for this prize kind
        }
    }
    UI::ShowSprite(prizeImage, sprite);
    switch (prize.Type) {
        case RewardType::Coin:
        case RewardType::Gem:
            SetShown(prizeImage, true);
            SetShown(amountText, showAmount);
            // Coins and gems show the stored value text as it is, without decoding; a missing
            // value gives an empty text.
            if (amountText)
                amountText->SetText(prize.Value.value_or(""));
            break;
        case RewardType::Card: {
            std::pair<CxShared::WeaponType, int> card{CxShared::WeaponType::None, 0};
            // Decoded before anything is switched on, because the break on failure must leave the
            // cell empty.
            try {
                card = GameParamEx::GetCardPrizeData(prize);
            } catch (const std::exception& e) {
                Utility::Log::Warn(std::string("Unreadable card prize: ") + e.what(), section);
                break;
            }
            SetShown(cardUI, true);
            if (IPrizeCardView* view = cardUI ? cardUI->GetComponent<IPrizeCardView>() : nullptr)
                view->Set(card.first);
            // The count is written even while the text is hidden.
            SetShown(amountText, showAmount);
            if (amountText)
                amountText->SetText(std::to_string(card.second));
            break;
        }
        // A chest has no count to show, so the amount text stays hidden whatever `showAmount`
        // says.
        case RewardType::Chest:
            SetShown(prizeImage, true);
            break;
        default:
            break;
    }
}

void AnimateTap(Engine::Animator* animator, Utility::PrizeClaimingState answer) {
    switch (answer) {
        case Utility::PrizeClaimingState::CanBeClaimed:
            Trigger(animator, "Claim");
            break;
        case Utility::PrizeClaimingState::CannotBeClaimed:
            Trigger(animator, "Error");
            break;
        case Utility::PrizeClaimingState::AlreadyClaimed:
        case Utility::PrizeClaimingState::CanBeClaimedButNotYet:
            Trigger(animator, "Shake");
            break;
    }
}

}  // namespace Korvane::CxClient::PrizeDisplay
