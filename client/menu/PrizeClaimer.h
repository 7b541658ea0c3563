#pragma once
// What the trophy road and the battle pass share in claiming a prize: the claim command with its log
// lines, and the claim's sound, particle, floating message and chest screen.

#include <optional>
#include <string_view>

#include "client/app/Command.h"
#include "client/app/localization/LocalizedString.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene2d/ParticleSystem.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::UI {

class PrizeClaimer {
public:
    Engine::Ref<PoolScrollRect> scroll;
    Engine::Ref<Tools::SimpleFloatingMessage> floatingMessage;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::ParticleSystem> claimParticle, coinParticle, gemParticle;
    Engine::AudioClipPtr audioClaimCoin, audioClaimGem, audioClaimCard, audioClaimChest;

    // Restarts the particle at the world position.
    static void EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position);

protected:
    void Play(const Engine::AudioClipPtr& clip);
    void Message(const Engine::LocalizedString& message);
    // Runs the claim command. On success the profile is marked updated, the reward's sound plays, a
    // coin or gem particle starts at the world position and a chest opens its screen; the reward's
    // type is returned. A refused claim is logged under the section and gives nullopt.
    std::optional<CxShared::RewardType> ConsumePrize(const CommandCall& call, Engine::Vec3 position,
                                                     std::string_view section);
};

}  // namespace Korvane::CxClient::UI
