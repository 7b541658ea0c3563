#pragma once
// The server's log: one line per event on the standard error stream, or to a sink a test installs.
// Any thread may write. Credentials (session ids) are never passed here. Lines carry text that
// clients chose (names, routes, error texts), so every line is escaped (control characters and
// the backslash written as escapes) and cut to a bounded length before it is written: a client
// can neither forge a line nor make one without end.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Korvane::CxServer {

class ServerLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view line);
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(fmt::format(format, std::forward<Args>(args)...));
    }

    // The longest line written, in bytes of the escaped text before the note of what was cut.
    static constexpr std::size_t kMaxLineBytes = 1024;
    // The text as it is written: escaped, and cut at kMaxLineBytes with a note of the bytes left out.
    static std::string Escape(std::string_view text);

    // Replaces the standard error stream; an empty sink restores it.
    static void SetSink(Sink sink);
};

}  // namespace Korvane::CxServer
