#pragma once
// What one connection may cost the server: its frames, its unread replies, its time and its rate.

#include <chrono>
#include <cstddef>

namespace Korvane::CxServer {

struct ConnectionLimits {
    std::size_t maxFrameBytes = 4 * 1024 * 1024;         // one frame's payload
    std::size_t maxQueuedWriteBytes = 64 * 1024 * 1024;  // replies not yet taken by the client
    std::chrono::milliseconds loginDeadline{20000};      // from the accept to a successful login
    std::chrono::milliseconds idleTimeout{60000};        // the client pings every second or so
    double requestsPerSecond = 40;                       // sustained rate of request frames
    double requestBurst = 80;                            // requests allowed at once (the login's burst)
    // A connection held back by its rate this long without once catching up is flooding: closed.
    std::chrono::milliseconds floodTimeout{30000};
};

}  // namespace Korvane::CxServer
