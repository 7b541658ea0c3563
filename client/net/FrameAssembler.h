#pragma once
// Cuts the connection's byte stream into frame payloads: an int32 little-endian byte count N, then
// N payload bytes. Owned by one connection client and touched only by its read chain (one read
// outstanding at a time), so it needs no lock.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "shared/net/Packet.h"

namespace Korvane::CxClient {

class FrameAssembler {
public:
    using Payload = std::vector<std::uint8_t>;

    // The largest payload a server frame may announce. The biggest legitimate frame, the login reply
    // with the whole configuration tree and player record, is a small fraction of it; a larger count
    // is a broken or hostile stream, refused before anything is allocated for it.
    static constexpr std::int32_t kMaxFrameBytes = 8 * 1024 * 1024;

    enum class Result {
        Ok,         // bytes consumed; a partial frame may be kept for the next read
        Discarded,  // a length prefix of 0 or less: everything buffered was dropped, framing restarts
        Oversized,  // a length prefix above kMaxFrameBytes: the stream cannot be framed any more
    };

    // Appends the bytes and hands every complete payload, in stream order, to `onFrame`.
    Result HandleData(std::span<const std::uint8_t> bytes, const std::function<void(Payload)>& onFrame);

    // -1 while the next bytes are a length prefix; N once the prefix of an N-byte payload is read.
    std::int32_t PacketLength() const noexcept { return packetLength_; }
    // Bytes held: the unread part of the stream (a partial prefix or a partial payload).
    std::int32_t Buffered() const noexcept { return receivedData_.Length(); }
    void Reset();

private:
    CxShared::Packet receivedData_;
    std::int32_t packetLength_ = -1;
};

}  // namespace Korvane::CxClient
