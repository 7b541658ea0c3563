/*
 * Tests the current time against a tournament's bounds.
 */
#include "shared/model/profile/Tournament.h"

#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {

bool Tournament::IsInTournamentTimeRange() const {
    // Read once, so both comparisons use the same moment.
    const double now = TimeModule::GetTimestamp();
    return startTimestamp < now && now < endTimestamp;
}

}  // namespace Korvane::CxShared
