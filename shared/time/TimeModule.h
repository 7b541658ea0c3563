#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>

namespace Korvane::CxShared {

// The wall clock of the shared rules: milliseconds since 1970-01-01 00:00 UTC as a double with a
// fractional part. (The battle clock of the simulation is a different type.)
class TimeModule {
public:
    // 100-nanosecond ticks, the resolution of every date and duration of the records.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    // 1970-01-01 00:00 in ticks since 0001-01-01 00:00.
    static constexpr std::int64_t EpochTicks = 621'355'968'000'000'000;

    // Current UTC time in ticks since 1970, converted to double and multiplied by 0.0001.
    static double GetTimestamp();
    // `ticksSince0001` (a date's tick count; its kind is ignored) minus 1970-01-01 00:00.
    static Ticks GetTimeSpanFromTicks(std::int64_t ticksSince0001) noexcept;
    // Whole days from 1970 to now minus whole days from 1970 to the time stamp `value` (ms), which
    // is first rounded to the nearest millisecond, halves away from zero; days truncate towards
    // zero. Throws std::out_of_range when `value` is not a finite time stamp between the years 1
    // and 9999.
    static std::int32_t GetDaysDifferenceFrom(double value);

    // The current time in ticks since 1970 from the time source.
    static std::int64_t NowTicks();
    // Replaces the time source (tests). Not to be called while another thread reads the clock.
    static void SetSource(std::function<std::int64_t()> ticksSince1970);
    // Back to the host's system clock.
    static void ResetSource();
};

}  // namespace Korvane::CxShared
