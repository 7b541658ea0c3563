#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include <fmt/chrono.h>

namespace Korvane::CxServer {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

ServerLog::Sink& CurrentSink() {
    static ServerLog::Sink sink;
    return sink;
}

}  // namespace

void ServerLog::Write(std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (const Sink& sink = CurrentSink()) {
        sink(line);
        return;
    }
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    fmt::print(stderr, "{:%F %T} {}\n", now, line);
    std::fflush(stderr);
}

void ServerLog::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    CurrentSink() = std::move(sink);
}

}  // namespace Korvane::CxServer
