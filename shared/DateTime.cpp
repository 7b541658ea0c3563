/*
 * Turns calendar dates, Unix milliseconds and ISO 8601 text into tick counts and back. Date and
 * time components are checked and combined by TicksOf, raw counts go through CheckedTicks, and the
 * arithmetic relies on the stored count lying between 0 and MaxTicks. Year, month and day are
 * recovered through CivilOf, which works in days relative to 1970. The machine's time zone is
 * consulted just for Local values, when converting to UTC or writing an offset. Malformed text
 * yields an empty optional, while constructors and arithmetic throw.
 */
#include "shared/DateTime.h"

#include <ctime>
#include <stdexcept>

namespace Korvane::CxShared {
namespace {

constexpr std::int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end, so January and
    // February belong to the previous year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 61 for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era is 4
    // and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil: shifts the origin back to 0000-03-01, splits off whole 400-year eras
// of 146097 days, then finds the year, month and day within the era.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era, doe
    // 146096 becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 close a March-based year, so the calendar year is one higher.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - kDaysTo1970); }

// Lets the tick constructor validate inside its initializer list, before ticks_ is set.
std::int64_t CheckedTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw std::out_of_range("DateTime ticks out of range");
    }
    return ticks;
}

std::int64_t TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // The month tests must come before DaysInMonth, which throws its own error for a bad month.
    // Second 60 is rejected, so leap seconds cannot be represented.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("DateTime component out of range");
    }
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    // The scale constants are 64-bit, so the int components are widened before multiplying.
    // 1970-01-01 gives 719162 * TicksPerDay, which equals UnixEpochTicks.
    return days * DateTime::TicksPerDay + hour * DateTime::TicksPerHour + minute * DateTime::TicksPerMinute +
           second * DateTime::TicksPerSecond + millisecond * DateTime::TicksPerMillisecond;
}

// Offset of the machine's time zone from UTC, in ticks, at the given local wall-clock time.
std::int64_t LocalOffsetTicks(DateTime local) {
    std::tm tm{};
    tm.tm_year = local.Year() - 1900;
    tm.tm_mon = local.Month() - 1;
    tm.tm_mday = local.Day();
    tm.tm_hour = local.Hour();
    tm.tm_min = local.Minute();
    tm.tm_sec = local.Second();
    // A negative value makes mktime decide whether daylight saving time applies at this local
    // time.
    tm.tm_isdst = -1;
    const std::time_t instant = std::mktime(&tm);
    std::tm resolved{};
    // If the time cannot be resolved, the offset falls back to zero and the local time is treated
    // as UTC.
    if (instant == static_cast<std::time_t>(-1) || localtime_r(&instant, &resolved) == nullptr) {
        return 0;
    }
    // tm_gmtoff is in seconds and positive east of UTC, so +02:00 is 7200 seconds.
    return static_cast<std::int64_t>(resolved.tm_gmtoff) * DateTime::TicksPerSecond;
}

// Fills the buffer from the right, padding with zeros: value 7 at width 2 gives "07". The value
// must not be negative, the width must not exceed 20, and digits beyond the width are dropped.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    char buffer[20];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<size_t>(width));
}

// Parses exactly `count` digits at text[pos]; advances pos.
bool ParseDigits(std::string_view text, size_t& pos, int count, int& value) {
    // Needs pos <= text.size(), or the unsigned subtraction would wrap. Both parsing helpers keep
    // this true by advancing only over characters they have matched.
    if (text.size() - pos < static_cast<size_t>(count)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += static_cast<size_t>(count);
    return true;
}

// A mismatch leaves pos alone, so the caller can treat the character as optional.
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day) : ticks_(TicksOf(year, month, day, 0, 0, 0, 0)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(TicksOf(year, month, day, hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(TicksOf(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        throw std::out_of_range("month out of range");
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    // Checking against these bounds first keeps the multiplication below from overflowing. The
    // lowest accepted value, -62135596800000, maps to tick 0.
    constexpr std::int64_t kMin = -UnixEpochTicks / TicksPerMillisecond;
    constexpr std::int64_t kMax = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
    if (milliseconds < kMin || milliseconds > kMax) {
        throw std::out_of_range("Unix milliseconds out of range");
    }
    return DateTime(UnixEpochTicks + milliseconds * TicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ != DateTimeKind::Local) {
        return DateTime(ticks_, DateTimeKind::Utc);
    }
    const std::int64_t utc = ticks_ - LocalOffsetTicks(*this);
    // A local time near either end of the range can leave it once the offset is removed. It is
    // clamped rather than thrown: 0001-01-01T00:00:00 at +02:00 becomes tick 0.
    return DateTime(utc < 0 ? 0 : (utc > MaxTicks ? MaxTicks : utc), DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    const std::int64_t delta = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Round towards negative infinity, like the reference platform's Unix time conversion.
    return delta >= 0 ? delta / TicksPerMillisecond : -((-delta + TicksPerMillisecond - 1) / TicksPerMillisecond);
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }

int DateTime::DayOfYear() const {
    const Civil c = CivilOf(ticks_);
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares with the room left on each side instead of adding first, so even extreme arguments
    // cannot overflow.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
        throw std::out_of_range("DateTime arithmetic out of range");
    }
    return DateTime(ticks_ + ticks, kind_);
}

namespace {
// Bounds the amount before multiplying so the product fits in 64 bits. The result may still be too
// far from the current value, which AddTicks checks.
std::int64_t ScaledTicks(std::int64_t amount, std::int64_t scale) {
    if (amount > DateTime::MaxTicks / scale || amount < -DateTime::MaxTicks / scale) {
        throw std::out_of_range("DateTime arithmetic out of range");
    }
    return amount * scale;
}
}  // namespace

DateTime DateTime::AddMilliseconds(std::int64_t milliseconds) const {
    return AddTicks(ScaledTicks(milliseconds, TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(std::int64_t seconds) const { return AddTicks(ScaledTicks(seconds, TicksPerSecond)); }
DateTime DateTime::AddDays(std::int64_t days) const { return AddTicks(ScaledTicks(days, TicksPerDay)); }

std::string DateTime::ToIsoString() const {
    const Civil c = CivilOf(ticks_);
    std::string out;
    out.reserve(34);
    AppendDigits(out, c.year, 4);
    out += '-';
    AppendDigits(out, c.month, 2);
    out += '-';
    AppendDigits(out, c.day, 2);
    out += 'T';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    std::int64_t fraction = ticks_ % TicksPerSecond;
    if (fraction != 0) {
        int digits = 7;
        // Stripping zeros while lowering the width keeps leading zeros: 500000 ticks (0.05 s)
        // becomes 5 at width 2, written as ".05". The loop ends because fraction is not zero.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendDigits(out, fraction, digits);
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        const std::int64_t offsetMinutes = LocalOffsetTicks(*this) / TicksPerMinute;
        // The sign is written separately because AppendDigits needs non-negative values; -330
        // minutes becomes "-05:30".
        const std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        out += offsetMinutes < 0 ? '-' : '+';
        AppendDigits(out, magnitude / 60, 2);
        out += ':';
        AppendDigits(out, magnitude % 60, 2);
    }
    return out;
}

std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ParseDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ParseDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ParseDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    // Rejecting bad dates here keeps DaysInMonth and TicksOf from throwing on malformed text.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    // A date alone is accepted as midnight with Unspecified kind; anything after the date must
    // start with 'T'.
    if (pos < text.size()) {
        if (!Expect(text, pos, 'T') || !ParseDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
            !ParseDigits(text, pos, 2, minute) || !Expect(text, pos, ':') || !ParseDigits(text, pos, 2, second)) {
            return std::nullopt;
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
        if (Expect(text, pos, '.')) {
            int digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Digits past the seventh are consumed but not added, since a tick is the smallest
                // unit.
                if (digits < 7) {
                    fraction = fraction * 10 + (text[pos] - '0');
                }
                ++digits;
                ++pos;
            }
            if (digits == 0) {
                return std::nullopt;
            }
            // Scales a short fraction up to ticks: ".5" becomes 5000000.
            for (int i = digits; i < 7; ++i) {
                fraction *= 10;
            }
        }
    }
    const std::int64_t ticks = TicksOf(year, month, day, hour, minute, second, 0) + fraction;
    if (pos == text.size()) {
        return DateTime(ticks, DateTimeKind::Unspecified);
    }
    if (text[pos] == 'Z') {
        return pos + 1 == text.size() ? std::optional(DateTime(ticks, DateTimeKind::Utc)) : std::nullopt;
    }
    if (text[pos] != '+' && text[pos] != '-') {
        return std::nullopt;
    }
    const bool negative = text[pos] == '-';
    ++pos;
    int offsetHours = 0, offsetMinutes = 0;
    if (!ParseDigits(text, pos, 2, offsetHours)) {
        return std::nullopt;
    }
    if (pos < text.size()) {
        // The result is ignored because the colon is optional. A trailing colon still fails, as
        // two minute digits must follow.
        Expect(text, pos, ':');
        if (!ParseDigits(text, pos, 2, offsetMinutes) || pos != text.size()) {
            return std::nullopt;
        }
    }
    if (offsetHours > 14 || offsetMinutes > 59) {
        return std::nullopt;
    }
    const std::int64_t offset = (offsetHours * 60 + offsetMinutes) * TicksPerMinute;
    // A positive offset means local time is ahead of UTC, so it is subtracted: 02:00 at +02:00 is
    // 00:00 UTC.
    const std::int64_t utc = negative ? ticks + offset : ticks - offset;
    // Checked here so that an instant pushed out of range by its offset gives no value instead of
    // an exception from the constructor.
    if (utc < 0 || utc > MaxTicks) {
        return std::nullopt;
    }
    return DateTime(utc, DateTimeKind::Utc);
}

}  // namespace Korvane::CxShared
