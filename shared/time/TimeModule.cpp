/*
 * Supplies the current time in ticks, from a replaceable source or else the system clock, and
 * derives time stamps and day differences from it. Both GetTimestamp and GetDaysDifferenceFrom go
 * through NowTicks, so a replaced source affects them alike.
 */
#include "shared/time/TimeModule.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Korvane::CxShared {
namespace {

// Largest tick count of a date (9999-12-31 23:59:59.9999999) since 0001-01-01.
constexpr std::int64_t kMaxDateTicks = 3'155'378'975'999'999'999;

// A function-local static is constructed on first use, so the clock also works while other globals
// are being initialized. An empty function means the system clock.
std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}

std::int64_t SystemTicks() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<TimeModule::Ticks>(now).count();
}

}  // namespace

std::int64_t TimeModule::NowTicks() {
    const auto& source = Source();
    return source ? source() : SystemTicks();
}

void TimeModule::SetSource(std::function<std::int64_t()> ticksSince1970) {
    Source() = std::move(ticksSince1970);
}

void TimeModule::ResetSource() {
    Source() = nullptr;
}

double TimeModule::GetTimestamp() {
    return static_cast<double>(NowTicks()) * 0.0001;
}

TimeModule::Ticks TimeModule::GetTimeSpanFromTicks(std::int64_t ticksSince0001) noexcept {
    return Ticks(ticksSince0001 - EpochTicks);
}

std::int32_t TimeModule::GetDaysDifferenceFrom(double value) {
    // The date 1970 + value must exist; checked in double before any conversion to an integer.
    constexpr double kMinMs = -static_cast<double>(EpochTicks / TicksPerMillisecond);
    constexpr double kMaxMs = static_cast<double>((kMaxDateTicks - EpochTicks) / TicksPerMillisecond);
    // The cast below truncates, so adding half a unit away from zero rounds: 2.5 becomes 3 and
    // -2.5 becomes -3.
    const double rounded = value + (value >= 0 ? 0.5 : -0.5);
    // NaN makes both comparisons false, so it needs the separate finite test. The margin of 1.0
    // fits the truncating cast, which brings anything below kMaxMs + 1 down to kMaxMs at most.
    if (!std::isfinite(value) || rounded <= kMinMs - 1.0 || rounded >= kMaxMs + 1.0) {
        throw std::out_of_range("time stamp outside the range of dates");
    }
    const auto milliseconds = static_cast<std::int64_t>(rounded);
    const std::int64_t thenDays = milliseconds * TicksPerMillisecond / TicksPerDay;
    const std::int64_t nowDays = NowTicks() / TicksPerDay;
    return static_cast<std::int32_t>(nowDays - thenDays);
}

}  // namespace Korvane::CxShared
