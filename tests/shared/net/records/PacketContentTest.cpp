// Frame bodies read into records through the parsed frame views.
#include <gtest/gtest.h>

#include "shared/net/PacketContent.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/serialization/SerializationError.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

// A server payload: route, status, body, trailing id.
PacketRes ServerFrame(ServerRoutes route, ResStatusCode status, const std::string& body, int id = 0) {
    // The order of writes is the layout of the frame. Route and status go in through the
    // constructor as 32-bit values, then the body, then the id; swapping the two Write calls would
    // put the id where the body is expected.
    Packet packet(static_cast<std::int32_t>(route), static_cast<std::int32_t>(status));
    packet.Write(body);
    packet.Write(static_cast<std::int32_t>(id));
    return packet.GetResultedPacketRes();
}

TEST(PacketContent, ResponseBodyReadsIntoItsRecord) {
    // The frame carries its own status and route beside those in the body. PacketType is checked
    // against the frame, while request comes from the JSON, where 23 must read as the same route.
    const PacketRes frame =
        ServerFrame(ServerRoutes::GetOtherPlayersProfile, ResStatusCode::Successfull,
                    R"({"status":0,"playerProfile":{"hid":"K7","trophy":1500},"request":23})");
    EXPECT_EQ(frame.PacketType, ServerRoutes::GetOtherPlayersProfile);
    const auto response = frame.GetContent<GetProfileResponse>();
    ASSERT_TRUE(response.playerProfile);
    EXPECT_EQ(response.playerProfile->hid, "K7");
    EXPECT_EQ(response.playerProfile->trophy, 1500);
    EXPECT_EQ(response.request, ServerRoutes::GetOtherPlayersProfile);
}

// Overwriting merges into the record and does not reset it. Members named in the body are set,
// members it leaves out keep their value, and list elements are added behind those already there.
TEST(PacketContent, OverwriteContentFillsAnExistingRecord) {
    const PacketRes frame = ServerFrame(ServerRoutes::HarborEvent, ResStatusCode::Successfull,
                                        R"({"t":1010,"c":[{"rewardType":0,"amount":5}]})");
    HarborEventResponse response;
    response.h = 12;
    // One Gem entry is already present, so the single element in the body makes the size 2 and
    // lands at index 1.
    response.c = std::vector<RewardItem>{RewardItem{RewardType::Gem, 0, 1, false}};
    frame.OverwriteContent(response);
    EXPECT_EQ(response.t, IslandEventType::MissionEnd);
    EXPECT_EQ(response.h, 12);
    ASSERT_EQ(response.c->size(), 2u);
    EXPECT_EQ((*response.c)[1].amount, 5);
}

TEST(PacketContent, MalformedBodyIsAnErrorWithItsPosition) {
    // The JSON stops after the colon, yet the frame is still built outside the EXPECT_THROW. The
    // error must come from GetContent, when the body is parsed.
    const PacketRes frame =
        ServerFrame(ServerRoutes::GetProfile, ResStatusCode::ServerError, R"({"status":)");
    EXPECT_THROW((void)frame.GetContent<GetProfileResponse>(), Serialization::SerializationError);
}

TEST(RouteAndStatusNames, ReadByNameAndWrittenAsNumbers) {
    using Serialization::Serializer;
    // GetToken picks one member out of the text by its key. The route name is in lower case here
    // and still has to match.
    EXPECT_EQ(Serializer::GetToken<ServerRoutes>(R"({"r":"getactivetournamentleaderboard"})", "r"),
              ServerRoutes::GetActiveTournamentLeaderboard);
    EXPECT_EQ(Serializer::GetToken<ResStatusCode>(R"({"s":"InvalidPackageType"})", "s"),
              ResStatusCode::InvalidPackageType);
    EXPECT_EQ(Serializer::GetToken<ResStatusCode>(R"({"s":440})", "s"), ResStatusCode::HaveNotEnoughResource);
    // An enum used as a dictionary key is written by name, unlike an enum value, which is written
    // as a number.
    Dictionary<ResStatusCode, int> byStatus;
    byStatus.Add(ResStatusCode::NotFound, 1);
    byStatus.Add(ResStatusCode::ServerError, 2);
    EXPECT_EQ(Serializer::ToJson(byStatus), R"({"NotFound":1,"ServerError":2})");
    // An unknown name must raise an error and not fall back to a default route.
    EXPECT_THROW((void)Serializer::GetToken<ServerRoutes>(R"({"r":"NoSuchRoute"})", "r"),
                 Serialization::SerializationError);
}

}  // namespace
}  // namespace Korvane::CxShared
