#include "client/menu/trophyroad/TrophyRoadPrizeHandler.h"

#include <fmt/format.h>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/menu/trophyroad/TrophyRoadUIPrize.h"
#include "client/menu/trophyroad/TrophyRoadUITools.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::TrophyRoad {

using CxShared::RewardType;
using Utility::PrizeClaimingState;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "TrophyRoad";
}

void TrophyRoadPrizeHandler::SetClaimablePrize() {
    claimable_ = {};
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (!param || !profile)
        return;
    const CxShared::TrophyRoadPrizeAt at =
        CxShared::GameParamEx::FindTrophyRoadClaimablePrize(*param, *profile);
    if (at.prize)
        claimable_ = {*at.prize, at.position, at.arena};
}

void TrophyRoadPrizeHandler::Play(const Engine::AudioClipPtr& clip) {
    if (Engine::AudioSource* source = audioSource.Get(); source && clip)
        source->PlayOneShot(clip);
}

void TrophyRoadPrizeHandler::Message(const Engine::LocalizedString& message) {
    if (Tools::SimpleFloatingMessage* floating = floatingMessage.Get())
        floating->Show(message, Tools::MessageShowSpeed::Slow);
}

PrizeClaimingState TrophyRoadPrizeHandler::PrizeClicked(TrophyRoadUIPrize& prize) {
    const int p = prize.GetPrizePosition();
    const auto& profile = KCache::OurProfile().Value();
    const int best = profile ? profile->maxTrophy : 0;
    const bool exists = claimable_.Exists();
    const int c = claimable_.position;
    if (exists && p == c) {
        Claim(prize.GetPrizeImagePosition());
        return PrizeClaimingState::CanBeClaimed;
    }
    if ((!exists && p <= best) || (exists && p < c)) {
        Message(messageAlreadyClaimed);
        Play(audioErrorAlreadyClaimed);
        return PrizeClaimingState::AlreadyClaimed;
    }
    if (p > best) {
        Message(messageCannotClaim);
        Play(audioErrorCannotClaim);
        return PrizeClaimingState::CannotBeClaimed;
    }
    Message(messageFirstClaimPrevious);
    if (PoolScrollRect* list = scroll.Get())
        list->JumpTo(static_cast<float>(TrophyRoadUITools::CalculateScrollPosition(c)), kScrollSeconds);
    Play(audioErrorFirstClaimPrevious);
    return PrizeClaimingState::CanBeClaimedButNotYet;
}

void TrophyRoadPrizeHandler::Claim(Engine::Vec3 position) {
    const CxShared::CommandResponse response =
        Command::Execute("AddTrophyRoadRewardToProfileAndConsume", nullptr);
    const CxShared::RewardEntry* entry = response.ContentAs<CxShared::RewardEntry>();
    if (response.Status != CxShared::CommandStatusCode::Succeeded || !entry) {
        Utility::Log::Print(entry ? fmt::format("Consuming {0} {1} was not successful", entry->Amount,
                                                CxShared::EnumText(entry->RewardType))
                                  : std::string("Consuming reward was not successful"),
                            kSection);
        return;
    }
    Utility::Log::Print(fmt::format("{0} {1} Consumed", entry->Amount, CxShared::EnumText(entry->RewardType)),
                        kSection);
    KCache::OurProfile().Updated();
    switch (entry->RewardType) {
        case RewardType::Coin:
            Play(audioClaimCoin);
            EmitParticle(coinParticle.Get(), position);
            break;
        case RewardType::Gem:
            Play(audioClaimGem);
            EmitParticle(gemParticle.Get(), position);
            break;
        case RewardType::Card:
            Play(audioClaimCard);
            break;
        case RewardType::Chest: {
            Play(audioClaimChest);
            UIComponentReferences* references = UIComponentReferences::_();
            if (PanelChestOpen* panel = references ? references->Open<PanelChestOpen>() : nullptr)
                panel->Init(entry->ChestType);
            break;
        }
        default:
            break;
    }
    if (entry->RewardType == RewardType::Coin || entry->RewardType == RewardType::Gem ||
        entry->RewardType == RewardType::Card)
        EmitParticle(claimParticle.Get(), position);
    SetClaimablePrize();
    if (PoolScrollRect* list = scroll.Get()) {
        const std::vector<Engine::Ref<PoolScrollRectItem>> items = list->ActiveItems;
        for (const auto& item : items)
            if (TrophyRoadUIPrize* shown = item ? item->GetComponent<TrophyRoadUIPrize>() : nullptr)
                shown->SetClaimButtonActiveStatus();
    }
}

void TrophyRoadPrizeHandler::EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position) {
    if (!particle)
        return;
    Engine::GameObject& object = particle->GetGameObject();
    object.GetTransform().SetPosition(position);
    object.SetActive(false);
    object.SetActive(true);
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
