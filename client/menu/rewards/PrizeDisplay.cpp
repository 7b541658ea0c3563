#include "client/menu/rewards/PrizeDisplay.h"

#include <exception>
#include <utility>

#include "client/app/Logging.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/wiring/LinkSlot.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::PrizeDisplay {

using CxShared::GameParamEx;
using CxShared::RewardType;

namespace {

Wiring::LinkSlot<void(Engine::GameObject&)> dresserSlot{"menu", "card view dresser"};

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
                    view->Set(GameParamEx::GetCardPrizeData(prize).first);
                } catch (const std::exception& e) {
                    Utility::Log::Warn(std::string("Unreadable card prize: ") + e.what(), "Rewards");
                }
            }
        }
    }
    if (prizeImage)
        prizeImage->GetGameObject().SetActive(!card);
    sprite = {};
    if (map) {
        try {
            sprite = (*map)[prize];
        } catch (const std::exception&) {
            // no picture for this prize kind
        }
    }
    if (prizeImage && !card)
        prizeImage->SetSprite(UI::DefaultSprites().GetSprite(sprite));
}

}  // namespace Korvane::CxClient::PrizeDisplay
