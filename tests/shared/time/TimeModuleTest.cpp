#include "shared/time/TimeModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Korvane::CxShared {
namespace {

constexpr std::int64_t kTicksPerMs = TimeModule::TicksPerMillisecond;
constexpr double kMsPerDay = 86'400'000.0;

// Pins the clock for one test.
class TimeModuleTest : public ::testing::Test {
protected:
    void TearDown() override { TimeModule::ResetSource(); }
    static void SetNowTicks(std::int64_t ticks) {
        TimeModule::SetSource([ticks] { return ticks; });
    }
};

TEST_F(TimeModuleTest, TimestampIsTicksTimesATenThousandth) {
    SetNowTicks(17'180'000'001'234'567);  // keeps its 100-ns fraction
    EXPECT_EQ(TimeModule::GetTimestamp(), static_cast<double>(17'180'000'001'234'567) * 0.0001);
    EXPECT_NE(TimeModule::GetTimestamp(), std::floor(TimeModule::GetTimestamp()));
}

TEST_F(TimeModuleTest, SystemClockIsUsedByDefaultAndDoesNotGoBack) {
    const double before = TimeModule::GetTimestamp();
    const double after = TimeModule::GetTimestamp();
    EXPECT_LE(before, after);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_NEAR(after, static_cast<double>(now), 5000.0);
}

TEST_F(TimeModuleTest, TimeSpanIsMeasuredFrom1970) {
    EXPECT_EQ(TimeModule::GetTimeSpanFromTicks(TimeModule::EpochTicks + TimeModule::TicksPerDay),
              std::chrono::days(1));
    EXPECT_EQ(TimeModule::GetTimeSpanFromTicks(TimeModule::EpochTicks).count(), 0);
    EXPECT_EQ(TimeModule::GetTimeSpanFromTicks(0).count(), -TimeModule::EpochTicks);
}

TEST_F(TimeModuleTest, DaysDifferenceCountsCalendarDaysSince1970) {
    const double day = 19'000 * kMsPerDay;  // midnight UTC of some day
    struct Case {
        const char* what;
        double nowMs;
        double value;
        std::int32_t days;
    };
    const Case cases[] = {
        {"earlier the same day", day + 20 * 3'600'000.0, day + 1.0, 0},
        {"23:59 of the day before", day + 60'000.0, day - 60'000.0, 1},
        {"a week ago", day + 1.0, day - 6 * kMsPerDay - 1.0, 7},
        {"a future day", day, day + kMsPerDay, -1},
        // Rounding to whole milliseconds, halves away from zero: -0.5 ms rounds to midnight...
        {"half a ms before midnight", day + 1.0, day - 0.5, 0},
        // ...while a little more than half a millisecond stays on the day before.
        {"more than half a ms before", day + 1.0, day - 0.6, 1},
        // Whole days truncate towards zero: before 1970, -0.9 day counts as day 0.
        {"before 1970, same truncated day", 0.0, -0.9 * kMsPerDay, 0},
        {"before 1970, -0.5 ms rounds away to -1 ms", kMsPerDay, -0.5, 1},
        // -1 day + 0.5 ms rounds away from zero onto -1 day (truncation would keep day 0).
        {"before 1970, half a ms after minus one day", 0.0, -kMsPerDay + 0.5, 1},
    };
    for (const auto& c : cases) {
        SetNowTicks(static_cast<std::int64_t>(c.nowMs) * kTicksPerMs);
        EXPECT_EQ(TimeModule::GetDaysDifferenceFrom(c.value), c.days) << c.what;
    }
}

TEST_F(TimeModuleTest, TimeStampsOutsideTheDateRangeAreRejected) {
    SetNowTicks(0);
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2.6e14, -6.3e13}) {
        EXPECT_THROW(TimeModule::GetDaysDifferenceFrom(bad), std::out_of_range) << bad;
    }
    // The first and last representable days still work.
    EXPECT_EQ(TimeModule::GetDaysDifferenceFrom(-62'135'596'800'000.0), 719'162);
    EXPECT_EQ(TimeModule::GetDaysDifferenceFrom(253'402'300'799'999.0), -2'932'896);
}

}  // namespace
}  // namespace Korvane::CxShared
