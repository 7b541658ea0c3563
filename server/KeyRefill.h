#pragma once
// The chest keys' refill: one key per hour counted from the record's keysUpdateTimestamp, up to
// ten. The client only counts down and asks for the record again when a key is due, so the
// server grants it whenever it hands out the record.

#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxServer {

inline constexpr int kMaxKeys = 10;
inline constexpr double kMillisecondsPerKey = 3600.0 * 1000.0;

// Grants the keys due at `nowMs`; the count restarts from now when the keys are full (nothing is
// due while they are). True when the record changed.
bool RefillKeys(CxShared::PlayerProfile& profile, double nowMs);

}  // namespace Korvane::CxServer
