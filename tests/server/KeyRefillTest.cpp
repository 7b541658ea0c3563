// The chest keys' refill: one an hour from the record's count start, up to ten, the start moving on
// by the hours granted (or to now once full).

#include "server/KeyRefill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvane::CxServer {
namespace {

constexpr double kHour = 3600.0 * 1000.0;
constexpr double kNow = 1'800'000'000'000.0;

TEST(KeyRefill, GrantsTheKeysDueAndKeepsTheRestOfTheHour) {
    struct Case {
        int keys;
        double start, now;
        int keysAfter;
        double startAfter;
        bool changed;
    };
    const Case cases[] = {
        {3, kNow - 0.5 * kHour, kNow, 3, kNow - 0.5 * kHour, false},   // not yet due
        {3, kNow - 1.25 * kHour, kNow, 4, kNow - 0.25 * kHour, true},  // one, a quarter hour kept
        {3, kNow - 3.5 * kHour, kNow, 6, kNow - 0.5 * kHour, true},    // three at once
        {8, kNow - 5 * kHour, kNow, 10, kNow, true},                   // capped: the count restarts
        {10, kNow - 5 * kHour, kNow, 10, kNow, true},                  // full: counted from now
        {10, kNow, kNow, 10, kNow, false},
        {2, kNow + kHour, kNow, 2, kNow, true},  // a start in the future
        {2, std::numeric_limits<double>::quiet_NaN(), kNow, 2, kNow, true},
    };
    for (const Case& c : cases) {
        CxShared::PlayerProfile profile;
        profile.keys = c.keys;
        profile.keysUpdateTimestamp = c.start;
        EXPECT_EQ(RefillKeys(profile, c.now), c.changed) << c.keys << " " << c.start;
        EXPECT_EQ(profile.keys, c.keysAfter) << c.keys << " " << c.start;
        EXPECT_DOUBLE_EQ(profile.keysUpdateTimestamp, c.startAfter) << c.keys << " " << c.start;
    }
    CxShared::PlayerProfile profile;
    profile.keys = 1;
    profile.keysUpdateTimestamp = kNow - 2 * kHour;
    EXPECT_FALSE(RefillKeys(profile, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(profile.keys, 1);
}

}  // namespace
}  // namespace Korvane::CxServer
