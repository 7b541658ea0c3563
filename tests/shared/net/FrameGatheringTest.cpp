// The long-lived gathering packet of a connection: chunks of the stream are appended with
// SetBytes and frames are cut with UnreadLength, ReadInt and ReadBytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxShared {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame assembler in the shape the connection uses: a pending payload length (-1 while the
// next bytes are a length prefix), payloads handed on in stream order.
class Assembler {
public:
    std::vector<Bytes> payloads;

    void Receive(const Bytes& chunk) {
        if (HandleData(chunk)) {
            received_.Reset(true);
            pending_ = -1;
        } else {
            received_.DiscardReadBytes();
        }
    }
    std::int32_t Buffered() const { return received_.Length(); }

private:
    // True when everything buffered has been consumed (or must be dropped). A consumed length
    // prefix whose payload has not arrived yet is not "consumed": emptying the packet and
    // forgetting the pending length there would read the payload as the next prefix.
    bool HandleData(const Bytes& chunk) {
        received_.SetBytes(chunk);
        for (;;) {
            if (pending_ == -1) {
                if (received_.UnreadLength() < 4)
                    break;
                pending_ = received_.ReadInt();
                if (pending_ <= 0)
                    return true;
            }
            if (received_.UnreadLength() < pending_)
                break;
            payloads.push_back(received_.ReadBytes(pending_));
            pending_ = -1;
        }
        return pending_ == -1 && received_.UnreadLength() == 0;
    }

    Packet received_;
    std::int32_t pending_ = -1;
};

Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string BodyOf(const Bytes& payload) {
    return Packet(payload).GetResultedPacketRes().GetRaw();
}

TEST(FrameGatheringTest, LengthPrefixSplitAcrossReads) {
    const Bytes first = BuildResponseFrame(ServerRoutes::GetProfile, ResStatusCode::Successfull, "one", 1);
    const Bytes second = BuildResponseFrame(ServerRoutes::GetProfile, ResStatusCode::Successfull, "two", 2);
    for (std::size_t split = 1; split <= 3; ++split) {
        Assembler a;
        a.Receive(Bytes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(split)));
        EXPECT_TRUE(a.payloads.empty());
        Bytes rest(first.begin() + static_cast<std::ptrdiff_t>(split), first.end());
        rest.insert(rest.end(), second.begin(), second.end());
        a.Receive(rest);
        ASSERT_EQ(a.payloads.size(), 2u) << "split " << split;
        EXPECT_EQ(BodyOf(a.payloads[0]), "one");
        EXPECT_EQ(BodyOf(a.payloads[1]), "two");
        EXPECT_EQ(a.Buffered(), 0);
    }
}

TEST(FrameGatheringTest, ReadEndingRightAfterTheLengthPrefix) {
    const Bytes frame = BuildResponseFrame(ServerRoutes::GetProfile, ResStatusCode::Successfull, "body", 3);
    Assembler a;
    a.Receive(Bytes(frame.begin(), frame.begin() + 4));
    a.Receive(Bytes(frame.begin() + 4, frame.end()));
    ASSERT_EQ(a.payloads.size(), 1u);
    EXPECT_EQ(BodyOf(a.payloads[0]), "body");
}

TEST(FrameGatheringTest, TwoFramesInOneReadAndOneFrameOverThreeReads) {
    Assembler a;
    a.Receive(Concat({BuildTimeFrame(ResStatusCode::Successfull, 120.0, 0),
                      BuildTimeFrame(ResStatusCode::Successfull, 240.0, 0)}));
    ASSERT_EQ(a.payloads.size(), 2u);
    EXPECT_EQ(Packet(a.payloads[0]).GetResultedPacketRes().Time, 120.0);
    EXPECT_EQ(Packet(a.payloads[1]).GetResultedPacketRes().Time, 240.0);

    const Bytes big =
        BuildResponseFrame(ServerRoutes::Login, ResStatusCode::Successfull, std::string(1000, 'x'), 5);
    a.Receive(Bytes(big.begin(), big.begin() + 300));
    a.Receive(Bytes(big.begin() + 300, big.begin() + 700));
    EXPECT_EQ(a.payloads.size(), 2u);
    a.Receive(Bytes(big.begin() + 700, big.end()));
    ASSERT_EQ(a.payloads.size(), 3u);
    EXPECT_EQ(BodyOf(a.payloads[2]), std::string(1000, 'x'));
}

TEST(FrameGatheringTest, NonPositiveLengthDiscardsTheBuffer) {
    for (const std::int32_t bad : {0, -5}) {
        Assembler a;
        Packet prefix;
        prefix.Write(bad);
        prefix.Write(std::int32_t{123456});  // garbage after the bad prefix is dropped with it
        a.Receive(prefix.ToArray());
        EXPECT_EQ(a.Buffered(), 0);
        a.Receive(BuildTimeFrame(ResStatusCode::Successfull, 1.0, 0));
        ASSERT_EQ(a.payloads.size(), 1u) << "prefix " << bad;
    }
}

TEST(FrameGatheringTest, ByteByByteStreamKeepsOnlyThePartialFrame) {
    std::vector<Bytes> frames;
    for (int i = 0; i < 20; ++i) {
        frames.push_back(
            BuildResponseFrame(ServerRoutes::EventPacket, ResStatusCode::Successfull, std::to_string(i), i));
    }
    const Bytes stream = Concat(frames);
    Assembler a;
    std::int32_t largest = 0;
    for (const std::uint8_t b : stream) {
        a.Receive(Bytes{b});
        largest = std::max(largest, a.Buffered());
    }
    ASSERT_EQ(a.payloads.size(), frames.size());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Packet(a.payloads[static_cast<std::size_t>(i)]).GetResultedPacketRes().Id, i);
    }
    EXPECT_LE(largest, static_cast<std::int32_t>(frames.back().size()));
}

}  // namespace
}  // namespace Korvane::CxShared
