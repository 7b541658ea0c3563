// Cutting the stream into frames: prefixes and payloads split anywhere, bad and oversized length
// prefixes, and the bound on what the assembler keeps.

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "client/net/FrameAssembler.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxClient {
namespace {

using CxShared::ServerRoutes;
using Testing::Bytes;
using Testing::Concat;
using Testing::ResponseFrame;

struct Fed {
    FrameAssembler assembler;
    std::vector<Bytes> payloads;
    FrameAssembler::Result Feed(const Bytes& chunk) {
        return assembler.HandleData(chunk, [this](Bytes p) { payloads.push_back(std::move(p)); });
    }
    std::string Body(std::size_t i) const {
        return CxShared::Packet(payloads.at(i)).GetResultedPacketRes().GetRaw();
    }
};

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

// Every way of splitting two frames into two reads, including inside either length prefix and
// right after it, delivers both frames intact and in order, and keeps nothing afterwards.
TEST(FrameAssemblerTest, TwoFramesSplitAtEveryByte) {
    const Bytes stream = Concat({ResponseFrame(ServerRoutes::GetProfile, "first", 1),
                                 ResponseFrame(ServerRoutes::Login, "second", 2)});
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        Fed f;
        EXPECT_EQ(f.Feed(Slice(stream, 0, split)), FrameAssembler::Result::Ok);
        EXPECT_EQ(f.Feed(Slice(stream, split, stream.size())), FrameAssembler::Result::Ok);
        ASSERT_EQ(f.payloads.size(), 2u) << "split at " << split;
        EXPECT_EQ(f.Body(0), "first");
        EXPECT_EQ(f.Body(1), "second");
        EXPECT_EQ(f.assembler.Buffered(), 0);
        EXPECT_EQ(f.assembler.PacketLength(), -1);
    }
}

// A read that ends right after a length prefix keeps the pending length: the next read is the
// payload, not a new prefix.
TEST(FrameAssemblerTest, ReadEndingRightAfterThePrefixKeepsThePendingLength) {
    const Bytes frame = ResponseFrame(ServerRoutes::GetProfile, "payload", 7);
    Fed f;
    f.Feed(Slice(frame, 0, 4));
    EXPECT_EQ(f.assembler.PacketLength(), static_cast<std::int32_t>(frame.size() - 4));
    EXPECT_TRUE(f.payloads.empty());
    f.Feed(Slice(frame, 4, frame.size()));
    ASSERT_EQ(f.payloads.size(), 1u);
    EXPECT_EQ(f.Body(0), "payload");
}

TEST(FrameAssemblerTest, OneFrameOverThreeReadsIsDeliveredOnceAfterTheLast) {
    const Bytes frame = ResponseFrame(ServerRoutes::Login, std::string(5000, 'x'), 5);
    Fed f;
    f.Feed(Slice(frame, 0, 1000));
    f.Feed(Slice(frame, 1000, 4000));
    EXPECT_TRUE(f.payloads.empty());
    f.Feed(Slice(frame, 4000, frame.size()));
    ASSERT_EQ(f.payloads.size(), 1u);
    EXPECT_EQ(f.Body(0), std::string(5000, 'x'));
}

// A prefix of 0 or less drops everything buffered with it; one above the limit is refused before
// anything is allocated for it. Either way nothing is kept and the next prefix starts afresh.
TEST(FrameAssemblerTest, BadLengthPrefixes) {
    struct Case {
        std::int32_t length;
        FrameAssembler::Result expected;
    };
    for (const Case c :
         {Case{0, FrameAssembler::Result::Discarded}, Case{-7, FrameAssembler::Result::Discarded},
          Case{FrameAssembler::kMaxFrameBytes + 1, FrameAssembler::Result::Oversized},
          Case{0x7fffffff, FrameAssembler::Result::Oversized}}) {
        Fed f;
        CxShared::Packet bad;
        bad.Write(c.length);
        bad.Write(std::int32_t{0x01020304});  // bytes behind the prefix go with it
        EXPECT_EQ(f.Feed(bad.ToArray()), c.expected) << c.length;
        EXPECT_EQ(f.assembler.Buffered(), 0);
        EXPECT_EQ(f.assembler.PacketLength(), -1);
        f.Feed(ResponseFrame(ServerRoutes::Ping, "", 0));
        EXPECT_EQ(f.payloads.size(), 1u) << c.length;
    }
}

TEST(FrameAssemblerTest, LargestAllowedFrameIsAccepted) {
    CxShared::Packet prefix;
    prefix.Write(FrameAssembler::kMaxFrameBytes);
    Fed f;
    EXPECT_EQ(f.Feed(prefix.ToArray()), FrameAssembler::Result::Ok);
    f.Feed(Bytes(static_cast<std::size_t>(FrameAssembler::kMaxFrameBytes), 0));
    ASSERT_EQ(f.payloads.size(), 1u);
    EXPECT_EQ(f.payloads[0].size(), static_cast<std::size_t>(FrameAssembler::kMaxFrameBytes));
}

// Byte by byte, the assembler never holds more than the frame being assembled.
TEST(FrameAssemblerTest, KeepsOnlyTheUnconsumedBytes) {
    std::vector<Bytes> frames;
    for (int i = 0; i < 30; ++i)
        frames.push_back(ResponseFrame(ServerRoutes::EventPacket, std::string(i, 'e'), i));
    Fed f;
    std::int32_t largest = 0;
    for (const Bytes& frame : frames) {
        for (const std::uint8_t b : frame) {
            f.Feed(Bytes{b});
            largest = std::max(largest, f.assembler.Buffered());
        }
    }
    ASSERT_EQ(f.payloads.size(), frames.size());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(f.Body(static_cast<std::size_t>(i)), std::string(i, 'e'));
    EXPECT_LE(largest, static_cast<std::int32_t>(frames.back().size()));
}

}  // namespace
}  // namespace Korvane::CxClient
