#pragma once
// Cuts a client's byte stream into request frames (int32 payload length, then the payload) and
// parses each into a PacketReq. Strict: a length of 0 or less, a length above the limit, or a
// payload that does not parse breaks the stream, and the caller closes the connection. The bytes
// held never exceed one frame's limit plus the chunk being fed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "shared/net/Packet.h"
#include "shared/net/PacketReq.h"

namespace Korvane::CxServer {

class FrameReader {
public:
    explicit FrameReader(std::size_t maxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    // Called for each complete frame in stream order; returning false stops the feeding (the
    // connection was closed by the handler).
    using FrameHandler = std::function<bool(CxShared::PacketReq&& frame)>;

    // Appends the bytes and hands over every frame they complete. Returns the reason when the
    // stream is broken; nothing is handed over after a broken frame.
    std::optional<std::string> Feed(std::span<const std::uint8_t> bytes, const FrameHandler& onFrame);

    // Bytes received and not yet handed over as frames.
    std::size_t BufferedBytes() const { return static_cast<std::size_t>(packet_.UnreadLength()); }

private:
    std::size_t maxFrameBytes_;
    CxShared::Packet packet_;
    std::int32_t pendingLength_ = -1;  // -1: a length prefix comes next
};

}  // namespace Korvane::CxServer
