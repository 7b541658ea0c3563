#pragma once
// The current UTC date of the rules' reward stamps, from the same clock as every time stamp
// (TimeModule), so a test that fixes the clock fixes both.

#include "shared/DateTime.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {

inline DateTime UtcNow() {
    return DateTime(TimeModule::NowTicks() + DateTime::UnixEpochTicks, DateTimeKind::Utc);
}

}  // namespace Korvane::CxShared
