#pragma once
// The trophy road's claim rules: which prize is claimable now (strictly in order, up to the best
// trophy count), what a tap on a prize answers, and the claim through the named command.

#include <optional>

#include "client/app/localization/LocalizedString.h"
#include "client/menu/PrizeClaimer.h"
#include "client/menu/PrizeClaimingState.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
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

class TrophyRoadPrizeHandler : public Engine::Component, public PrizeClaimer {
public:
    static constexpr float kScrollSeconds = 0.5f;

    Engine::AudioClipPtr audioErrorAlreadyClaimed, audioErrorFirstClaimPrevious, audioErrorCannotClaim;
    Engine::LocalizedString messageAlreadyClaimed, messageFirstClaimPrevious, messageCannotClaim;

    const TrophyRoadClaimablePrize& ClaimablePrize() const { return claimable_; }

    Utility::PrizeClaimingState PrizeClicked(TrophyRoadUIPrize& prize);
    // Runs the claim command; its effects start at the world position.
    void Claim(Engine::Vec3 position);
    void SetClaimablePrize();

protected:
    void Awake() override { SetClaimablePrize(); }

private:
    TrophyRoadClaimablePrize claimable_;
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
