// Feeds arbitrary bytes, split into stream chunks, to a long-lived gathering packet, cuts frames
// out of it, and parses every payload as a server frame and as a client frame. Only PacketError
// may escape the parsers; the gathering packet must never hold more than the unconsumed bytes.
//
// Input: byte 0 picks the chunk sizes (1 to 256 bytes, varied per chunk), the rest is the stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shared/net/Packet.h"
#include "shared/net/PacketReq.h"
#include "shared/net/PacketRes.h"

namespace {

using Korvane::CxShared::Packet;
using Korvane::CxShared::PacketError;

constexpr std::int32_t kMaxFrame = 1 << 20;

void Check(bool condition) {
    if (!condition) std::abort();
}

void ParsePayload(const std::vector<std::uint8_t>& payload) {
    Packet packet(payload);
    try {
        const auto res = packet.GetResultedPacketRes();
        Check(res.HasContent() || res.PacketType == Korvane::CxShared::ServerRoutes::TimePacket);
    } catch (const PacketError&) {
    }
    Check(packet.ReadPos() == 0);  // parsing works on a clone
    try {
        const auto req = packet.GetResultedPacketReq();
        Check(req.HasContent());
    } catch (const PacketError&) {
    }
    // Non-moving reads of every kind on the source packet itself.
    try {
        packet.ReadString(false);
    } catch (const PacketError&) {
    }
    try {
        packet.ReadDouble(false);
        packet.ReadLong(false);
    } catch (const PacketError&) {
    }
    Check(packet.ReadPos() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint32_t chunkSeed = data[0];
    std::span<const std::uint8_t> stream(data + 1, size - 1);

    Packet received;
    std::int32_t pending = -1;
    while (!stream.empty()) {
        chunkSeed = chunkSeed * 1103515245u + 12345u;
        const std::size_t chunk = std::min<std::size_t>(stream.size(), 1 + (chunkSeed >> 16) % 256);
        received.SetBytes(stream.first(chunk));
        stream = stream.subspan(chunk);

        bool drop = false;
        for (;;) {
            if (pending == -1) {
                if (received.UnreadLength() < 4) break;
                pending = received.ReadInt();
                if (pending <= 0 || pending > kMaxFrame) {
                    drop = true;
                    break;
                }
            }
            if (received.UnreadLength() < pending) break;
            const std::vector<std::uint8_t> payload = received.ReadBytes(pending);
            Check(payload.size() == static_cast<std::size_t>(pending));
            pending = -1;
            ParsePayload(payload);
        }
        if (drop || (pending == -1 && received.UnreadLength() == 0)) {
            received.Reset(true);
            pending = -1;
        } else {
            received.DiscardReadBytes();
        }
        Check(received.ReadPos() == 0);
        Check(received.Length() <= kMaxFrame + 4);
    }
    return 0;
}
