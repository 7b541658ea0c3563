/*
 * Filters messages by level and writes each one that passes as a single stamped entry. The
 * threshold is an atomic, so checking it takes no lock. EchoLine builds its text in a local string
 * and holds the mutex only for the write and flush, which keeps entries from different threads
 * whole.
 */
#include "engine/core/LogEcho.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace Korvane::Engine {

namespace {

std::atomic<int> gLevel{static_cast<int>(EchoLevel::Warning)};
std::mutex gWriteMutex;

// Indexed by the numeric value of EchoLevel, so the order must follow the enum.
constexpr const char* kTags[] = {"ERROR", "WARN ", "INFO ", "DEBUG"};

}  // namespace

std::optional<EchoLevel> ParseEchoLevel(std::string_view name) {
    if (name == "error")
        return EchoLevel::Error;
    if (name == "warning" || name == "warn")
        return EchoLevel::Warning;
    if (name == "info")
        return EchoLevel::Info;
    if (name == "debug")
        return EchoLevel::Debug;
    return std::nullopt;
}

void SetEchoLevel(EchoLevel level) {
    gLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

EchoLevel CurrentEchoLevel() {
    return static_cast<EchoLevel>(gLevel.load(std::memory_order_relaxed));
}

bool Echoes(EchoLevel level) {
    // A lower number is more severe: at Warning (1), Error (0) passes and Info (2) does not.
    return static_cast<int>(level) <= gLevel.load(std::memory_order_relaxed);
}

void EchoLine(EchoLevel level, std::string_view message) {
    if (!Echoes(level))
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::string line;
    line.reserve(message.size() + 24);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d %s ", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis), kTags[static_cast<int>(level)]);
    line += stamp;
    for (const char c : message) {
        line += c;
        if (c == '\n')
            line += "    ";
    }
    // Undoes the indent after a final newline: "done\n" has become "done\n    " and goes back to
    // "done", so the entry ends in exactly one newline.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n'))
        line.pop_back();
    line += '\n';
    std::lock_guard lock(gWriteMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Korvane::Engine
