// A calendar date and time: 100-nanosecond ticks since 0001-01-01T00:00:00 and a kind.
// The wall clock of the rules lives elsewhere; this is the value type the records carry.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::CxShared {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01T00:00:00

    // 0001-01-01T00:00:00, unspecified kind.
    constexpr DateTime() = default;
    // Throws std::out_of_range for ticks outside [0, MaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for an invalid date or time.
    DateTime(int year, int month, int day);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    // A UTC value from milliseconds since 1970-01-01 UTC; throws std::out_of_range outside year 1..9999.
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    // Milliseconds since 1970-01-01 UTC, rounded down. Utc and Unspecified values are taken as UTC,
    // Local values are converted with the machine's time zone.
    std::int64_t ToUnixMilliseconds() const;
    // Local values are converted with the machine's time zone; others are relabelled Utc.
    DateTime ToUniversalTime() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(TimeOfDayTicks() / TicksPerHour); }
    int Minute() const { return static_cast<int>(TimeOfDayTicks() / TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(TimeOfDayTicks() / TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(TimeOfDayTicks() / TicksPerMillisecond % 1000); }
    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }
    int DayOfYear() const;
    std::int64_t TimeOfDayTicks() const { return ticks_ % TicksPerDay; }
    DateTime Date() const { return DateTime(ticks_ - TimeOfDayTicks(), kind_); }

    // Throw std::out_of_range when the result leaves year 1..9999.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(std::int64_t milliseconds) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddDays(std::int64_t days) const;

    // ISO 8601 text: "2024-03-01T10:15:30.5Z" (up to seven fraction digits, no trailing zeros; Z for
    // Utc, no zone for Unspecified, the machine's offset such as "+02:00" for Local).
    std::string ToIsoString() const;
    // Reads the forms ToIsoString writes; a zone offset ("+02:00", "-0530", "+02") gives the Utc
    // value of that instant. More than seven fraction digits are truncated to ticks.
    static std::optional<DateTime> TryParseIso(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Like the reference platform, comparisons look at the ticks only, not the kind.
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Korvane::CxShared
