#pragma once

namespace Korvane::Utility {

// The answer to a tap on a prize of the trophy road or the battle pass.
enum class PrizeClaimingState : int {
    AlreadyClaimed = 0,
    CanBeClaimed = 1,
    CanBeClaimedButNotYet = 2,
    CannotBeClaimed = 3,
};

}  // namespace Korvane::Utility
