// The client's real frame assembler fed a hostile server stream in chunks of varying size. Its
// frames must be exactly those a plain reading of the stream gives (same payloads, same order, the
// same stop at a refused length), it must never hold more than one frame's limit, and its payloads
// are parsed as server frames up to the first malformed one, where only PacketError may escape.
//
// Input: byte 0 seeds the chunk sizes (1 to 256 bytes, varied per chunk), the rest is the stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "client/net/FrameAssembler.h"
#include "fuzz/FuzzCheck.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketRes.h"

namespace {

using Korvane::CxClient::FrameAssembler;
using Korvane::CxShared::Packet;
using Korvane::CxShared::PacketError;
using Korvane::CxShared::PacketRes;
using Payload = FrameAssembler::Payload;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// The stream read plainly, all at once: payloads until the bytes run out or a length is refused. A
// length of 0 or less drops what is buffered, which at once is the rest of the current chunk, so the
// reference needs the chunk boundaries for that case.
struct Reference {
    std::vector<Payload> frames;
    bool oversized = false;
};

std::int32_t ReadLength(const std::uint8_t* p) {
    std::uint32_t value = 0;
    std::memcpy(&value, p, 4);  // little-endian host, as the wire
    return static_cast<std::int32_t>(value);
}

// The plain reading of what has arrived: payloads are appended to the reference and consumed from
// `pending`; the result the assembler must give for this chunk.
CX_FUZZ_CHECK FrameAssembler::Result ReadPlainly(std::vector<std::uint8_t>& pending, Reference& expected) {
    std::size_t at = 0;
    auto expectedResult = FrameAssembler::Result::Ok;
    while (pending.size() - at >= 4) {
        const std::int32_t length = ReadLength(pending.data() + at);
        if (length <= 0) {
            expectedResult = FrameAssembler::Result::Discarded;
            at = pending.size();
            break;
        }
        if (length > FrameAssembler::kMaxFrameBytes) {
            expectedResult = FrameAssembler::Result::Oversized;
            expected.oversized = true;
            at = pending.size();
            break;
        }
        if (pending.size() - at - 4 < static_cast<std::size_t>(length))
            break;
        expected.frames.emplace_back(pending.begin() + at + 4, pending.begin() + at + 4 + length);
        at += 4 + length;
    }
    pending.erase(pending.begin(), pending.begin() + at);
    return expectedResult;
}

// A fresh packet reads from its start: no resulted copy is needed. False when the payload is not a
// server frame. Each parse is independent of the others, so after the first malformed payload the
// rest of an input's payloads are left unparsed: a thrown error costs as much as the assembling.
bool ParseAsServerFrame(const Payload& payload) {
    try {
        Packet packet(payload);
        const PacketRes res(packet);
        Check(res.HasContent() || res.PacketType == Korvane::CxShared::ServerRoutes::TimePacket);
        return true;
    } catch (const PacketError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::uint32_t chunkSeed = data[0];
    std::span<const std::uint8_t> stream(data + 1, size - 1);

    FrameAssembler assembler;
    std::vector<Payload> got;
    Reference expected;
    std::vector<std::uint8_t> pending;  // the reference's unread bytes
    while (!stream.empty() && !expected.oversized) {
        chunkSeed = chunkSeed * 1103515245u + 12345u;
        const std::size_t chunk = std::min<std::size_t>(stream.size(), 1 + (chunkSeed >> 16) % 256);
        const auto bytes = stream.first(chunk);
        stream = stream.subspan(chunk);

        const auto result =
            assembler.HandleData(bytes, [&](Payload payload) { got.push_back(std::move(payload)); });

        pending.insert(pending.end(), bytes.begin(), bytes.end());
        const auto expectedResult = ReadPlainly(pending, expected);

        Check(result == expectedResult);
        Check(got.size() == expected.frames.size());
        Check(static_cast<std::size_t>(assembler.Buffered()) == pending.size() ||
              (assembler.PacketLength() != -1 &&
               static_cast<std::size_t>(assembler.Buffered()) + 4 == pending.size()));
        Check(assembler.Buffered() <= FrameAssembler::kMaxFrameBytes + 4);
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        Check(got[i] == expected.frames[i]);
    }
    for (const Payload& payload : got) {
        if (!ParseAsServerFrame(payload))
            break;
    }
    return 0;
}
