#include "client/menu/battlepass/BattlePassPrizeHandler.h"

#include <fmt/format.h>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/battlepass/BattlePassUIPrizeSection.h"
#include "client/menu/battlepass/BattlePassUITools.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient::UI::BattlePass {

using CxShared::BattlePassLevel;
using CxShared::RewardType;
using Utility::PrizeClaimingState;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "BattlePass";
}

void BattlePassPrizeHandler::Play(const Engine::AudioClipPtr& clip) {
    if (Engine::AudioSource* source = audioSource.Get(); source && clip)
        source->PlayOneShot(clip);
}

void BattlePassPrizeHandler::Message(const Engine::LocalizedString& message) {
    if (Tools::SimpleFloatingMessage* floating = floatingMessage.Get())
        floating->Show(message, Tools::MessageShowSpeed::Slow);
}

void BattlePassPrizeHandler::ScrollTo(int step) {
    if (PoolScrollRect* list = scroll.Get())
        list->JumpTo(static_cast<float>(BattlePassUITools::GetItemPosition(static_cast<float>(step))),
                     kScrollSeconds);
}

PrizeClaimingState BattlePassPrizeHandler::PrizeClicked(BattlePassUIPrizeSection& prize,
                                                        BattlePassLevel level) {
    const CxShared::ProfileBattlePassData* data = BattlePassUITools::Data();
    const int i = prize.Index();
    const int limit = BattlePassUITools::Limit();
    const int progress = BattlePassUITools::Progress(level);
    if (!data || static_cast<int>(data->Level) < static_cast<int>(level)) {
        Message(messageTrackLocked);
        return PrizeClaimingState::CannotBeClaimed;
    }
    if (i >= limit) {
        Message(messageNotAvailable);
        ScrollTo(limit);
        return PrizeClaimingState::CannotBeClaimed;
    }
    if (progress < i) {
        Message(messageFirstClaimPrevious);
        ScrollTo(progress);
        return PrizeClaimingState::CanBeClaimedButNotYet;
    }
    if (i < progress) {
        Message(messageAlreadyClaimed);
        return PrizeClaimingState::AlreadyClaimed;
    }
    SendClaimRequest(prize.PrizePosition(level), level);
    return PrizeClaimingState::CanBeClaimed;
}

void BattlePassPrizeHandler::SendClaimRequest(Engine::Vec3 position, BattlePassLevel level) {
    const CxShared::CommandResponse response =
        Command::Execute("AddBattlePassRewardToProfileAndConsume", level);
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
    EmitParticle(claimParticle.Get(), position);
    if (PoolScrollRect* list = scroll.Get()) {
        const std::vector<Engine::Ref<PoolScrollRectItem>> items = list->ActiveItems;
        for (const auto& item : items)
            if (BattlePassUIPrizeSection* section =
                    item ? item->GetComponent<BattlePassUIPrizeSection>() : nullptr)
                section->SetClaimStatus();
    }
    ScrollTo(BattlePassUITools::Progress(level));
}

void BattlePassPrizeHandler::EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position) {
    if (!particle)
        return;
    Engine::GameObject& object = particle->GetGameObject();
    object.GetTransform().SetPosition(position);
    object.SetActive(false);
    object.SetActive(true);
}

}  // namespace Korvane::CxClient::UI::BattlePass
