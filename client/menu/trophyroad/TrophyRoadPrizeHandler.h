#pragma once
// The trophy road's claim rules: which prize is claimable now (strictly in order, up to the best
// trophy count), what a tap on a prize answers, and the claim through the named command.

#include <optional>

#include "client/app/localization/LocalizedString.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/menu/PrizeClaimingState.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/ParticleSystem.h"
#include "shared/model/config/ArenaConfig.h"

namespace Korvane::CxClient::UI::TrophyRoad {

class TrophyRoadUIPrize;

// The claimable prize (a copy), its absolute trophy position and its arena; no prize for none.
struct TrophyRoadClaimablePrize {
    std::optional<CxShared::TrophyRoadPrize> prize;
    int position = 0;
    int arena = 0;
    bool Exists() const { return prize.has_value(); }
};

class TrophyRoadPrizeHandler : public Engine::Component {
public:
    static constexpr float kScrollSeconds = 0.5f;

    Engine::Ref<PoolScrollRect> scroll;
    Engine::Ref<Tools::SimpleFloatingMessage> floatingMessage;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::ParticleSystem> claimParticle, coinParticle, gemParticle;
    Engine::AudioClipPtr audioClaimCoin, audioClaimGem, audioClaimCard, audioClaimChest;
    Engine::AudioClipPtr audioErrorAlreadyClaimed, audioErrorFirstClaimPrevious, audioErrorCannotClaim;
    Engine::LocalizedString messageAlreadyClaimed, messageFirstClaimPrevious, messageCannotClaim;

    const TrophyRoadClaimablePrize& ClaimablePrize() const { return claimable_; }

    Utility::PrizeClaimingState PrizeClicked(TrophyRoadUIPrize& prize);
    // Runs the claim command; its effects start at the world position.
    void Claim(Engine::Vec3 position);
    void SetClaimablePrize();
    static void EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position);

protected:
    void Awake() override { SetClaimablePrize(); }

private:
    void Play(const Engine::AudioClipPtr& clip);
    void Message(const Engine::LocalizedString& message);

    TrophyRoadClaimablePrize claimable_;
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
