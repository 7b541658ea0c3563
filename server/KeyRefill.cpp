/*
 * Turns the time since the stored timestamp into whole keys and leaves the record alone when less
 * than one is due.
 */
#include "server/KeyRefill.h"

#include <cmath>

namespace Korvane::CxServer {

bool RefillKeys(CxShared::PlayerProfile& profile, double nowMs) {
    if (!std::isfinite(nowMs))
        return false;
    if (profile.keys >= kMaxKeys || !std::isfinite(profile.keysUpdateTimestamp) ||
        profile.keysUpdateTimestamp > nowMs) {
        // Full, or a count that cannot be read: the next key is counted from now.
        if (profile.keysUpdateTimestamp == nowMs)
            return false;
        profile.keysUpdateTimestamp = nowMs;
        return true;
    }
    const double due = std::floor((nowMs - profile.keysUpdateTimestamp) / kMillisecondsPerKey);
    if (due < 1)
        return false;
    // Compared as doubles, so a huge gap never reaches the int cast.
    if (due >= kMaxKeys - profile.keys) {
        profile.keys = kMaxKeys;
        profile.keysUpdateTimestamp = nowMs;
    } else {
        profile.keys += static_cast<int>(due);
        // Moves on by whole keys only: 3 keys and 2.5 hours give 5 keys, with half an hour still
        // counting.
        profile.keysUpdateTimestamp += due * kMillisecondsPerKey;
    }
    return true;
}

}  // namespace Korvane::CxServer
