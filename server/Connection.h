#pragma once
// One client's connection, plain TCP or TLS: reads frames under the server's limits, sends replies
// in call order with one write in flight, and tells its owner about frames and the close. Runs on
// the server's single network thread.
//
// Limits: a connection that has not logged in by the login deadline, or that sends nothing for
// the idle time-out, is closed. Requests are paced by a token bucket: when it is empty the
// connection stops reading (the client's own socket buffers fill and its writes block) until a
// token comes back, so a flood costs the server no more than the allowed rate. The owner may also
// pause the reading (while a reply depends on the disk) and resume it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <asio.hpp>
#include <asio/ssl.hpp>

#include "server/ConnectionLimits.h"
#include "server/FrameReader.h"

namespace Korvane::CxServer {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    struct Handlers {
        std::function<void(Connection&, CxShared::PacketReq&)> frame;
        std::function<void(Connection&)> closed;  // once, after the socket is closed
        std::function<void(Connection&)> ready;   // once the stream is ready (after the TLS hand-shake)
    };

    // With a TLS context the connection runs the server's side of the hand-shake first.
    Connection(asio::ip::tcp::socket socket, asio::ssl::context* tls, std::int32_t clientId,
               const ConnectionLimits& limits, Handlers handlers);

    // Starts the hand-shake (TLS) and the reading; `ready` is called before the first read.
    void Start();
    // Queues one whole frame. A client that leaves more than the limit unread is closed.
    void Send(std::vector<std::uint8_t> frame);
    // Closes the socket and logs the reason; later calls do nothing.
    void Close(std::string_view reason);

    // Stops handing over frames (and reading) until Resume; frames already read wait in order.
    void Pause();
    void Resume();

    bool IsOpen() const { return open_; }
    std::int32_t ClientId() const { return clientId_; }
    const std::string& Peer() const { return peer_; }
    const asio::ip::address& PeerAddress() const { return address_; }
    // Times the reading stopped because the client sent faster than its rate.
    std::uint64_t Throttled() const { return throttled_; }

    // The session: the account this connection logged in to (empty before a login).
    std::string userId;
    int registrations = 0;
    // Pings taken since a battle result was written to this connection, or -1 when none waits for
    // proof. The client sends a ping only after it has handled the answer to the one before, and
    // handles frames in order: the second ping after the result shows that the client has it.
    int pingsSinceResult = -1;

private:
    using Clock = std::chrono::steady_clock;
    void ReadNext();
    void Dispatch();
    bool TakeToken();
    void WriteNext();
    void ArmWatch(Clock::time_point at);
    void OnWatch();

    asio::ip::tcp::socket socket_;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    std::int32_t clientId_;
    ConnectionLimits limits_;
    Handlers handlers_;
    FrameReader reader_;
    std::string peer_;
    asio::ip::address address_;
    std::vector<std::uint8_t> readBuffer_;
    std::deque<CxShared::PacketReq> frames_;  // read, not yet handed over (at most one read's worth)
    std::deque<std::vector<std::uint8_t>> writes_;
    std::size_t queuedBytes_ = 0;
    asio::steady_timer watch_;  // the login deadline, then the idle time-out
    asio::steady_timer paced_;  // the next token while the bucket is empty
    Clock::time_point accepted_;
    Clock::time_point lastHeard_;
    Clock::time_point lastRefill_;
    Clock::time_point caughtUp_;  // the last read issued with a token to spare
    double tokens_;
    std::uint64_t throttled_ = 0;
    int pauses_ = 0;
    bool ready_ = false;
    bool reading_ = false;
    bool waitingToken_ = false;
    bool writing_ = false;
    bool open_ = true;
};

}  // namespace Korvane::CxServer
