/*
 * Claims a reward and plays its effects. ConsumePrize executes the command, announces the profile
 * update and then picks sound, particles or the chest screen by the reward type in the answer,
 * which it also returns to the caller.
 */
#include "client/menu/PrizeClaimer.h"

#include <string>

#include <fmt/format.h>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient::UI {

using CxShared::RewardType;

void PrizeClaimer::Play(const Engine::AudioClipPtr& clip) {
    if (Engine::AudioSource* source = audioSource.Get(); source && clip)
        source->PlayOneShot(clip);
}

void PrizeClaimer::Message(const Engine::LocalizedString& message) {
    if (Tools::SimpleFloatingMessage* floating = floatingMessage.Get())
        floating->Show(message, Tools::MessageShowSpeed::Slow);
}

std::optional<RewardType> PrizeClaimer::ConsumePrize(const CommandCall& call, Engine::Vec3 position,
                                                     std::string_view section) {
    const CxShared::CommandResponse response = Command::Execute(call);
    const CxShared::RewardEntry* entry = response.ContentAs<CxShared::RewardEntry>();
    // Both are needed: a success without a reward entry counts as a failure too. The caller then
    // gets nullopt, and neither the profile update nor an effect takes place.
    if (response.Status != CxShared::CommandStatusCode::Succeeded || !entry) {
        Utility::Log::Print(entry ? fmt::format("Consuming {0} {1} was not successful", entry->Amount,
                                                CxShared::EnumText(entry->RewardType))
                                  : std::string("Consuming reward was not successful"),
                            section);
        return std::nullopt;
    }
    Utility::Log::Print(fmt::format("{0} {1} Consumed", entry->Amount, CxShared::EnumText(entry->RewardType)),
                        section);
    // Comes before the effects, so the chest screen opens after the update has been announced.
    Utility::Cache::KCache::OurProfile().Updated();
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
            // The screen needs the chest type from the answer, so Init follows the opening;
            // without the references or the panel the claim still counts.
            if (PanelChestOpen* panel = references ? references->Open<PanelChestOpen>() : nullptr)
                panel->Init(entry->ChestType);
            break;
        }
        // Other types have no effect of their own, but are consumed and returned all the same.
        default:
            break;
    }
    return entry->RewardType;
}

void PrizeClaimer::EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position) {
    if (!particle)
        return;
    Engine::GameObject& object = particle->GetGameObject();
    // Moved first, so that the effect starts at the new place. Switching off and on gives a fresh
    // activation even if the object is still active from an earlier prize.
    object.GetTransform().SetPosition(position);
    object.SetActive(false);
    object.SetActive(true);
}

}  // namespace Korvane::CxClient::UI
