#pragma once
// The server's log: one line per event on the standard error stream, or to a sink a test installs.
// Any thread may write. Credentials (session ids) are never passed here.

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

    // Replaces the standard error stream; an empty sink restores it.
    static void SetSink(Sink sink);
};

}  // namespace Korvane::CxServer
