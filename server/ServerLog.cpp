/*
 * Turns a text into one escaped line of bounded length and hands it to the installed sink or the
 * standard error stream. Write escapes before it takes the lock, then holds one process-wide mutex
 * while it picks the destination and writes, so lines from several threads do not mix. SetSink
 * takes the same mutex, so a sink is not replaced while it runs.
 */
#include "server/ServerLog.h"

#include <algorithm>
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

std::string ServerLog::Escape(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxLineBytes) + 32);
    std::size_t used = 0;
    for (; used < text.size(); ++used) {
        const auto byte = static_cast<unsigned char>(text[used]);
        // Room for the longest escape, four characters such as \x1f, and the terminating zero.
        char escaped[5] = {};
        switch (byte) {
            case '\\':
                std::snprintf(escaped, sizeof escaped, "\\\\");
                break;
            case '\n':
                std::snprintf(escaped, sizeof escaped, "\\n");
                break;
            case '\r':
                std::snprintf(escaped, sizeof escaped, "\\r");
                break;
            case '\t':
                std::snprintf(escaped, sizeof escaped, "\\t");
                break;
            default:
                if (byte < 0x20 || byte == 0x7f)
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
                else
                    escaped[0] = static_cast<char>(byte);
        }
        const std::string_view piece(escaped);
        // An escape goes in whole or not at all, so the cut cannot leave half of one.
        if (out.size() + piece.size() > kMaxLineBytes)
            break;
        out += piece;
    }
    if (used < text.size()) {
        // Never end inside a UTF-8 sequence: drop the continuation bytes and their lead byte.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) {
            // Bytes from 0x80 up are copied one for one, so each one taken back is one more input
            // byte left out.
            out.pop_back();
            --used;
        }
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xc0) {
            out.pop_back();
            --used;
        }
        out += fmt::format("... ({} more bytes)", text.size() - used);
    }
    return out;
}

void ServerLog::Write(std::string_view text) {
    const std::string line = Escape(text);
    std::lock_guard lock(LogMutex());
    // The sink runs with the mutex held and the mutex is not recursive: a sink must not call Write
    // or SetSink.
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
