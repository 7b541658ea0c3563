// The reward request and its typed payloads, and the reward replies.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shared/net/records/RewardRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;

// Sets the reason only; Data stays null until a test adds a payload or assigns text.
GiveRewardsRequest RequestFor(RewardReason reason) {
    GiveRewardsRequest request;
    request.Reason = reason;
    return request;
}

TEST(GiveRewardsRequest, PayloadTypesPairWithExactlyOneReason) {
    // Each reason is tried against each payload type. Comparing the answer with the expected
    // pairing checks refusals as well as matches: for Battle, for instance, all the answers must
    // be false.
    const RewardReason reasons[] = {
        RewardReason::NotDefined, RewardReason::Chest,     RewardReason::Battle, RewardReason::DailyDeal,
        RewardReason::BattlePass, RewardReason::DailyTask, RewardReason::League};
    for (RewardReason reason : reasons) {
        // Adds the numeric reason to a failure message, since the checks in the loop are the same
        // lines for every reason.
        SCOPED_TRACE(static_cast<int>(reason));
        const auto request = RequestFor(reason);
        EXPECT_EQ(request.IsDataValid<GiveRewardChestData>(), reason == RewardReason::Chest);
        EXPECT_EQ(request.IsDataValid<GiveRewardBattlePassData>(), reason == RewardReason::BattlePass);
        EXPECT_EQ(request.IsDataValid<GiveRewardDailyTask>(), reason == RewardReason::DailyTask);
        // The common base and an unrelated record pair with no reason at all, so a payload must be
        // one of the concrete types.
        EXPECT_FALSE(request.IsDataValid<GiveRewardDataBase>());
        EXPECT_FALSE(request.IsDataValid<RewardItem>());
    }
}

TEST(GiveRewardsRequest, ChestPayloadTravelsAsTextAndTranslatesBack) {
    auto request = RequestFor(RewardReason::Chest);
    GiveRewardChestData chest;
    chest.Type = ChestType::Giant;
    chest.Id = 2;
    // AddData stores the payload as JSON text in Data, so the request carries a string and not a
    // nested object.
    request.AddData(chest);
    EXPECT_EQ(request.Data, R"({"Type":1,"Id":2})");
    // Because Data is a string, writing the request escapes the quotes of the inner JSON.
    EXPECT_EQ(Serializer::ToJson(request), R"({"Reason":0,"Data":"{\"Type\":1,\"Id\":2}"})");

    // Two parses are needed to get the payload back: FromJson removes the escaping and restores
    // the text, then Translate reads that text into the typed record.
    const auto back = Serializer::FromJson<GiveRewardsRequest>(Serializer::ToJson(request));
    const auto payload = back.Translate<GiveRewardChestData>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->Type, ChestType::Giant);
    EXPECT_EQ(payload->Id, 2);
    // Asking for a type that does not pair with the reason gives an empty result and does not
    // throw, so callers have to test the result before using it.
    EXPECT_FALSE(back.Translate<GiveRewardDailyTask>());
    EXPECT_FALSE(back.Translate<GiveRewardBattlePassData>());
}

TEST(GiveRewardsRequest, OtherPayloadsWithTheirReasons) {
    auto pass = RequestFor(RewardReason::BattlePass);
    GiveRewardBattlePassData level;
    level.Level = BattlePassLevel::Gold;
    pass.AddData(level);
    EXPECT_EQ(pass.Data, R"({"Level":1})");
    // Translate is called on the same request here, without a trip through JSON, so it depends
    // only on Reason and Data.
    EXPECT_EQ(pass.Translate<GiveRewardBattlePassData>()->Level, BattlePassLevel::Gold);

    auto task = RequestFor(RewardReason::DailyTask);
    GiveRewardDailyTask daily;
    daily.IsDaily = true;
    task.AddData(daily);
    EXPECT_EQ(task.Data, R"({"IsDaily":true})");
    EXPECT_TRUE(task.Translate<GiveRewardDailyTask>()->IsDaily);
}

TEST(GiveRewardsRequest, RefusesAPayloadThatDoesNotFitAndKeepsItsData) {
    auto request = RequestFor(RewardReason::Chest);
    // A marker value that shows whether a refused AddData has touched the field.
    request.Data = "kept";
    try {
        request.AddData(GiveRewardDailyTask{});
        // Reached only when AddData did not throw. ADD_FAILURE records the failure and still lets
        // the check on Data run.
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "data type to add give reward request is not valid");
    }
    EXPECT_EQ(request.Data, "kept");
}

TEST(GiveRewardsRequest, TranslatingMissingOrMalformedDataIsAnError) {
    auto request = RequestFor(RewardReason::Chest);
    // Data is still null here. Only std::exception is required, so the exact error type for
    // missing or cut-off text is left open.
    EXPECT_THROW((void)request.Translate<GiveRewardChestData>(), std::exception);
    request.Data = R"({"Type":)";
    EXPECT_THROW((void)request.Translate<GiveRewardChestData>(), std::exception);
    // A payload that does not fit is answered with nothing before the text is looked at.
    EXPECT_FALSE(request.Translate<GiveRewardDailyTask>());
}

TEST(GiveRewardsResponse, CarriesTheAnsweredRequestAsAValue) {
    // The request sits inside the reply with its payload still as escaped text, so translating it
    // needs the Reason beside it: 8 is DailyTask, which allows GiveRewardDailyTask.
    const auto response = Serializer::FromJson<GiveRewardsResponse>(
        R"({"status":1,"rewards":[{"Reason":7,"GivenTime":"2024-03-01T10:15:30Z","PackageType":null,)"
        R"("Prize":{"Type":3,"Value":"6"}}],"profile":null,"request":{"Reason":8,"Data":"{\"IsDaily\":false}"}})");
    EXPECT_EQ(response.status, ResponseCode::Failed);
    ASSERT_TRUE(response.rewards && response.rewards->size() == 1);
    EXPECT_EQ(response.rewards->front().Prize->Type, RewardType::Chest);
    // The Z at the end of the text must give a UTC time.
    EXPECT_EQ(response.rewards->front().GivenTime, DateTime(2024, 3, 1, 10, 15, 30, DateTimeKind::Utc));
    EXPECT_FALSE(response.profile);
    EXPECT_FALSE(response.request.Translate<GiveRewardDailyTask>()->IsDaily);

    // The request is held by value, so an empty reply writes it as an object with default members,
    // while the optional rewards and profile become null.
    EXPECT_EQ(Serializer::ToJson(GiveRewardsResponse{}),
              R"({"status":0,"rewards":null,"profile":null,"request":{"Reason":0,"Data":null}})");
}

TEST(GiveRewardsResponseOLD, WritesTheOpenedChest) {
    GiveRewardsResponseOLD response;
    // The braces fill type, id, amount and isNew in that order, and the expected JSON has the same
    // order.
    response.rewards = std::vector<RewardItem>{{RewardType::Card, 36, 4, true}};
    // None is -1, so the enum must be written as a signed number.
    response.chestType = ChestType::None;
    EXPECT_EQ(Serializer::ToJson(response),
              R"({"status":0,"rewards":[{"rewardType":2,"id":36,"amount":4,"isNew":true}],"profile":null,)"
              R"("chestType":-1})");
}

}  // namespace
}  // namespace Korvane::CxShared
