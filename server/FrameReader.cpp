/*
 * Collects the fed chunks in one packet and cuts length-prefixed frames out of it. pendingLength_
 * carries the state between calls, so a frame may be split at any byte: after a prefix of 10 with
 * 6 payload bytes it stays 10, and the next Feed goes on with the payload instead of reading a
 * prefix.
 */
#include "server/FrameReader.h"

#include <vector>

#include <fmt/format.h>

namespace Korvane::CxServer {

std::optional<std::string> FrameReader::Feed(std::span<const std::uint8_t> bytes,
                                             const FrameHandler& onFrame) {
    packet_.SetBytes(bytes);
    for (;;) {
        if (pendingLength_ < 0) {
            if (packet_.UnreadLength() < 4)
                break;
            const std::int32_t length = packet_.ReadInt();
            if (length <= 0 || static_cast<std::size_t>(length) > maxFrameBytes_) {
                return fmt::format("frame length {} outside 1..{}", length, maxFrameBytes_);
            }
            pendingLength_ = length;
        }
        if (packet_.UnreadLength() < pendingLength_)
            break;
        const std::vector<std::uint8_t> payload = packet_.ReadBytes(pendingLength_);
        pendingLength_ = -1;
        CxShared::PacketReq frame;
        try {
            // Read from a fresh packet, whose read position is already at the start: a resulted
            // request would clone both of its buffers again.
            CxShared::Packet packet(payload);
            frame = CxShared::PacketReq(packet);
        } catch (const CxShared::PacketError& error) {
            return fmt::format("malformed frame of {} bytes: {}", payload.size(), error.what());
        }
        // No reason is returned here: the handler stopped the feeding, the stream is not broken.
        if (!onFrame(std::move(frame)))
            return std::nullopt;
    }
    if (packet_.UnreadLength() == 0) {
        packet_.Reset(true);
    } else {
        // Only the bytes already read may go; the start of an unfinished frame must stay for the
        // next Feed.
        packet_.DiscardReadBytes();
    }
    return std::nullopt;
}

}  // namespace Korvane::CxServer
