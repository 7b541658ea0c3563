#pragma once
// One client's TCP connection: reads frames under the server's limits, sends replies in call
// order with one write in flight, and tells its owner about frames and the close. Runs on the
// server's single network thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <asio.hpp>

#include "server/FrameReader.h"

namespace Korvane::CxServer {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    struct Handlers {
        std::function<void(Connection&, CxShared::PacketReq&)> frame;
        std::function<void(Connection&)> closed;  // once, after the socket is closed
    };

    Connection(asio::ip::tcp::socket socket, std::int32_t clientId, std::size_t maxFrameBytes,
               std::size_t maxQueuedWriteBytes, Handlers handlers);

    // Starts reading; the Welcome is the owner's to send.
    void Start();
    // Queues one whole frame. A client that leaves more than the limit unread is closed.
    void Send(std::vector<std::uint8_t> frame);
    // Closes the socket and logs the reason; later calls do nothing.
    void Close(std::string_view reason);

    bool IsOpen() const { return open_; }
    std::int32_t ClientId() const { return clientId_; }
    const std::string& Peer() const { return peer_; }

    // The session: the account this connection logged in to (empty before a login).
    std::string userId;
    int registrations = 0;

private:
    void ReadNext();
    void WriteNext();

    asio::ip::tcp::socket socket_;
    std::int32_t clientId_;
    std::size_t maxQueuedWriteBytes_;
    Handlers handlers_;
    FrameReader reader_;
    std::string peer_;
    std::vector<std::uint8_t> readBuffer_;
    std::deque<std::vector<std::uint8_t>> writes_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool open_ = true;
};

}  // namespace Korvane::CxServer
