#pragma once
// The battle pass's claim rules (one per scene): what a tap on a step's cell answers, and the
// claim through the named command with its sounds, particles and the chest screen.

#include "client/app/Singletons.h"
#include "client/app/localization/LocalizedString.h"
#include "client/menu/PrizeClaimer.h"
#include "client/menu/PrizeClaimingState.h"
#include "engine/core/Math.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::UI::BattlePass {

class BattlePassUIPrizeSection;

class BattlePassPrizeHandler : public Utility::Singleton::SingletonExistingComponent<BattlePassPrizeHandler>,
                               public PrizeClaimer {
public:
    static constexpr float kScrollSeconds = 0.3f;

    Engine::LocalizedString messageTrackLocked, messageNotAvailable, messageFirstClaimPrevious,
        messageAlreadyClaimed;

    Utility::PrizeClaimingState PrizeClicked(BattlePassUIPrizeSection& prize,
                                             CxShared::BattlePassLevel level);
    void SendClaimRequest(Engine::Vec3 position, CxShared::BattlePassLevel level);

private:
    void ScrollTo(int step);
};

}  // namespace Korvane::CxClient::UI::BattlePass
