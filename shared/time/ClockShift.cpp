/*
 * Replaces TimeModule's source with the system clock plus a shift read from a file. Every clock
 * reading asks the shared ShiftFile for its seconds, and a mutex guards the cached value and its
 * age, so several threads may read the time at once.
 */
#include "shared/time/ClockShift.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include "shared/time/TimeModule.h"

namespace Korvane::CxShared::ClockShift {
namespace {

// Counts every year as 366 days. The largest shift is about 3.2e15 ticks, so the multiplication in
// Install stays well within 64 bits.
constexpr std::int64_t kMaxSeconds = 10LL * 366 * 24 * 3600;
constexpr auto kRereadEvery = std::chrono::milliseconds(100);

struct ShiftFile {
    std::filesystem::path path;
    std::mutex mutex;
    std::chrono::steady_clock::time_point readAt{};
    bool read = false;
    std::int64_t seconds = 0;

    std::int64_t Seconds() {
        const std::lock_guard lock(mutex);
        const auto now = std::chrono::steady_clock::now();
        if (read && now - readAt < kRereadEvery)
            return seconds;
        // Marked as read before the file is touched, so a failed attempt also waits out the
        // interval before the next one.
        read = true;
        readAt = now;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            seconds = 0;
            return seconds;
        }
        std::ifstream in(path, std::ios::binary);
        std::string text;
        text.resize(64);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file that does not open yields zero characters, which ParseSeconds refuses, and the
        // previous shift stays in force.
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (const std::optional<std::int64_t> parsed = ParseSeconds(text))
            seconds = *parsed;
        return seconds;
    }
};

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::optional<std::int64_t> ParseSeconds(std::string_view text) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer rejects trailing characters: "12x" parses as 12 but stops at the
    // x.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > kMaxSeconds)
        return std::nullopt;
    return value;
}

void Install(std::filesystem::path file) {
    // Shared ownership is needed because std::function copies its callable, and a ShiftFile with
    // its mutex cannot be copied.
    auto shift = std::make_shared<ShiftFile>();
    shift->path = std::move(file);
    TimeModule::SetSource([shift] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::floor<TimeModule::Ticks>(now).count() +
               shift->Seconds() * 1000 * TimeModule::TicksPerMillisecond;
    });
}

}  // namespace Korvane::CxShared::ClockShift
