// The harbor and market bodies, with their one-letter and misspelt keys.
#include <gtest/gtest.h>

#include "shared/net/records/HarborRecords.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/model/ModelTestSupport.h"

namespace Korvane::CxShared {
namespace {

using ModelTest::ReadGolden;
using Serialization::Serializer;

// Reads the golden body into the record, spot-checks fields, then writes it out again. The final
// text comparison covers members that have no check of their own.
TEST(HarborEventResponse, GoldenReadsAndWritesBackByteForByte) {
    const std::string golden = ReadGolden("harbor_event_response.json");
    const auto response = Serializer::FromJson<HarborEventResponse>(golden);
    EXPECT_EQ(response.t, IslandEventType::Montster_1);
    ASSERT_TRUE(response.r);
    EXPECT_TRUE(response.r->isNew);
    // The half in this value shows that tm is read as a floating-point number; an integer member
    // would lose it.
    EXPECT_EQ(response.tm, 1709288130500.5);
    EXPECT_EQ(response.i, 4);
    EXPECT_EQ(response.h, 37);
    EXPECT_EQ(response.b, IslandEventType::PirateAttack);
    // ASSERT rather than EXPECT, because going on with an empty list or mission would dereference
    // nothing in the checks below.
    ASSERT_TRUE(response.c && response.c->size() == 2);
    ASSERT_TRUE(response.m && response.m->equipedCards);
    EXPECT_EQ(response.m->missionState, MissionState::Traveling);
    EXPECT_EQ((*response.m->equipedCards)[1], WeaponType::None);
    EXPECT_EQ(Serializer::ToJson(response), golden);
}

TEST(HarborEventResponse, AbsentCollectionsAndMissionStayNull) {
    const auto response = Serializer::FromJson<HarborEventResponse>(R"({"t":"MissionEnd","tm":5,"I":2})");
    EXPECT_EQ(response.t, IslandEventType::MissionEnd);
    EXPECT_EQ(response.i, 2);
    // Writing normalizes the input: the name MissionEnd becomes 1010, tm gains a decimal point,
    // and keys the body lacked appear as 0 or null. The absent list c is null, not an empty array.
    EXPECT_EQ(Serializer::ToJson(response),
              R"({"status":0,"t":1010,"r":null,"tm":5.0,"i":2,"h":0,"b":0,"c":null,"m":null})");
}

TEST(HarborRecords, RequestsAndMarketBodies) {
    HarborEventRequest request;
    request.index = 3;
    request.shipType = HarborShipType::GiantCargo;
    EXPECT_EQ(Serializer::ToJson(request), R"({"index":3,"shipType":10})");
    EXPECT_EQ(Serializer::ToJson(HarborUpdateMissionStatesRequest{}), "{}");
    EXPECT_EQ(Serializer::ToJson(BourseConigRequest{}), "{}");
    // The market route's request body is an empty market reply.
    EXPECT_EQ(Serializer::ToJson(BourseConfigResponse{}), R"({"status":0,"bourseConfig":null})");

    BououseTradeRequest trade;
    trade.isSell = true;
    trade.amount = 5;
    trade.partType = PartType::Glass;
    trade.slot = 1;
    EXPECT_EQ(Serializer::ToJson(trade), R"({"isSell":true,"amount":5,"partType":50,"slot":1})");

    // The input already has the member order and number format that the writer uses, so the same
    // text can be expected back below. The capital B of BaseOverallPrice must survive among
    // lower-case keys.
    const auto market = Serializer::FromJson<BourseConfigResponse>(
        R"({"status":0,"bourseConfig":{"id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
        R"("prices":[{"t":35,"g1":0,"aG1":12,"g2":0,"aG2":0,"v":3}],"BaseOverallPrice":900}})");
    ASSERT_TRUE(market.bourseConfig && market.bourseConfig->prices);
    EXPECT_EQ(market.bourseConfig->BaseOverallPrice, 900);
    EXPECT_EQ(Serializer::ToJson(market),
              R"({"status":0,"bourseConfig":{"id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
              R"("prices":[{"t":35,"g1":0,"aG1":12,"g2":0,"aG2":0,"v":3}],"BaseOverallPrice":900}})");

    // Both enums arrive by name here, whereas the request above writes shipType as a number.
    const auto missions = Serializer::FromJson<HarborUpdateMissionStatesResponse>(
        R"({"harborShipMissions":[{"shipType":"Submarine","missionState":"Locked"}]})");
    ASSERT_TRUE(missions.harborShipMissions && missions.harborShipMissions->size() == 1);
    EXPECT_EQ(missions.harborShipMissions->front()->shipType, HarborShipType::Submarine);
}

}  // namespace
}  // namespace Korvane::CxShared
