#pragma once
// The battle pass's claim rules (one per scene): what a tap on a step's cell answers, and the
// claim through the named command with its sounds, particles and the chest screen.

#include "client/app/Singletons.h"
#include "client/app/localization/LocalizedString.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/menu/PrizeClaimingState.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene2d/ParticleSystem.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::UI::BattlePass {

class BattlePassUIPrizeSection;

class BattlePassPrizeHandler : public Utility::Singleton::SingletonExistingComponent<BattlePassPrizeHandler> {
public:
    static constexpr float kScrollSeconds = 0.3f;

    Engine::Ref<PoolScrollRect> scroll;
    Engine::Ref<Tools::SimpleFloatingMessage> floatingMessage;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::ParticleSystem> claimParticle, coinParticle, gemParticle;
    Engine::AudioClipPtr audioClaimCoin, audioClaimGem, audioClaimCard, audioClaimChest;
    Engine::LocalizedString messageTrackLocked, messageNotAvailable, messageFirstClaimPrevious,
        messageAlreadyClaimed;

    Utility::PrizeClaimingState PrizeClicked(BattlePassUIPrizeSection& prize,
                                             CxShared::BattlePassLevel level);
    void SendClaimRequest(Engine::Vec3 position, CxShared::BattlePassLevel level);
    static void EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position);

private:
    void Play(const Engine::AudioClipPtr& clip);
    void Message(const Engine::LocalizedString& message);
    void ScrollTo(int step);
};

}  // namespace Korvane::CxClient::UI::BattlePass
