/*
 * Looks up every command by name in the registry and runs commands on a test world to pin down
 * what callers rely on. An entry joins a name to a function and to whether a client may send it;
 * CommandArgs carries the content, profile and store to that function, and the response's status
 * goes into a report that is sent as JSON. A run through the registry must undo a command that
 * fails, while a direct call does not. Tests that run commands build a new world for each case, so
 * a changed profile does not reach the next one.
 */
#include "shared/commands/CommandExecutionMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shared/commands/CommandResult.h"
#include "shared/rules/RuleError.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/commands/CommandTestSupport.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;
using Testing::CommandWorld;
using Testing::Json;

TEST(CommandExecutionMap, HoldsExactlyTheTwentyNineCommands) {
    const std::set<std::string> expected{"SetTheTaskAsDone",
                                         "UpdateDeck",
                                         "UpdateDeckIndex",
                                         "UpgradeCard",
                                         "UpdateName",
                                         "UpdateBio",
                                         "UpdateAvatar",
                                         "RestartTournament",
                                         "UpdateTutorialStep",
                                         "AddRewardToProfile",
                                         "AddTrophyRoadRewardToProfile",
                                         "AddTrophyRoadRewardToProfileAndConsume",
                                         "AddBattlePassRewardToProfile",
                                         "AddBattlePassRewardToProfileAndConsume",
                                         "AddDailyTaskRewardToProfile",
                                         "ConsumeReward",
                                         "PurchaseByInGameCurrencyAndAddReward",
                                         "MissionReturn",
                                         "MissionRecoverShip",
                                         "MissionPrepareSkip",
                                         "MissionFailure",
                                         "MissionClaimResources",
                                         "UnlockShip",
                                         "UnlockCraftLine",
                                         "SkipCraftTime",
                                         "ClaimCraftedPart",
                                         "StartCraftPart",
                                         "CraftCard",
                                         "DispatchShip"};
    std::set<std::string> names;
    // The address check shows that the lookup returns the entry in the map itself and not a copy.
    for (const CommandEntry& entry : CommandExecutionMap::Map()) {
        names.insert(std::string(entry.Name));
        EXPECT_EQ(&CommandExecutionMap::GetCommand(entry.Name), &entry);
        EXPECT_NE(entry.Function, nullptr);
    }
    EXPECT_EQ(names, expected);
    // The set would hide a name that is listed twice; the count beside it rules that out.
    EXPECT_EQ(CommandExecutionMap::Map().size(), 29u);
    EXPECT_EQ(CommandExecutionMap::GetCommand("ConsumeReward").Name, "ConsumeReward");
}

TEST(CommandExecutionMap, UnknownNamesAreNotFound) {
    // Names must match to the letter: a different first letter case or a trailing space is already
    // unknown. GetCommand throws for them, while FindCommand answers null.
    for (const char* name : {"", "consumeReward", "ConsumeRewardByType", "UpdateDeck "}) {
        EXPECT_THROW(CommandExecutionMap::GetCommand(name), CommandNotFound) << name;
        EXPECT_EQ(CommandExecutionMap::FindCommand(name), nullptr);
    }
    // Caught here as std::out_of_range, so callers that only know the standard type can handle it
    // too. The message is compared whole, with the missing name in it.
    try {
        CommandExecutionMap::GetCommand("Nope");
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "The given key 'Nope' was not present in the dictionary.");
    }
}

TEST(CommandExecutionMap, OnlyTheUnpaidShopGrantIsServerOnly) {
    for (const CommandEntry& entry : CommandExecutionMap::Map()) {
        // The comparison works both ways: it fails if this one command is opened to clients, and
        // also if any other command is closed to them.
        EXPECT_EQ(entry.AcceptedFromClient, entry.Name != "AddRewardToProfile") << entry.Name;
    }
}

TEST(CommandRecords, FreshResponseAndReport) {
    const CommandResponse response;
    // A response starts out as a failure, so a command that sets no status is not taken for a
    // success.
    EXPECT_EQ(response.Status, CommandStatusCode::InvalidArgs);
    EXPECT_NE(response.ContentAs<std::monostate>(), nullptr);

    CommandResult result;
    EXPECT_EQ(result.ClientStatus, CommandStatusCode::ClientDefault);
    EXPECT_EQ(result.ServerStatus, CommandStatusCode::ServerDefault);
    // The two sides start with different defaults, so a report that nobody has filled in is not
    // valid. It becomes valid once both statuses are equal, even though neither says that the
    // command succeeded.
    EXPECT_FALSE(result.IsValid());
    result.ServerStatus = CommandStatusCode::ClientDefault;
    EXPECT_TRUE(result.IsValid());
}

TEST(CommandRecords, AReportOfARunCommand) {
    CommandWorld world;
    const std::string content = Serializer::ToJson(2);
    const CommandResponse response = world.Run("UpdateDeckIndex", content);
    CommandResult report;
    report.Name = "UpdateDeckIndex";
    report.ClientStatus = response.Status;
    // The content is JSON carried as text inside the report, so the number 2 is written as "2" in
    // quotes. ServerStatus is left at its default, which is written as 1.
    report.JsonContent = content;
    EXPECT_EQ(Serializer::ToJson(report),
              R"({"Name":"UpdateDeckIndex","ClientStatus":4,"ServerStatus":1,"JsonContent":"2"})");
    const CommandResult back = Serializer::FromJson<CommandResult>(Serializer::ToJson(report));
    EXPECT_EQ(back.ClientStatus, CommandStatusCode::Succeeded);
    EXPECT_EQ(back.JsonContent, "2");

    CommandResultBatch batch;
    // The second, untouched report shows that a missing name or content is written as null and not
    // left out.
    batch.ResultBatch = std::vector<CommandResult>{report, CommandResult{}};
    EXPECT_EQ(
        Serializer::ToJson(batch),
        R"({"ResultBatch":[{"Name":"UpdateDeckIndex","ClientStatus":4,"ServerStatus":1,"JsonContent":"2"},)"
        R"({"Name":null,"ClientStatus":0,"ServerStatus":1,"JsonContent":null}]})");
}

TEST(CommandArgs, AllShopItemsAreTheCatalogueThenTheDailyDeals) {
    CommandWorld world;
    // Cut to three items so that the order can be checked: indexes 0 to 2 are the catalogue, and 3
    // and 4 the two daily deals. The list points into the world's own store and profile, so these
    // must outlive it and must not be resized while it is in use.
    world.store.ShopItem->resize(3);
    const CommandArgs args = world.Args("null");
    const std::vector<const ShopItem*> items = args.GetAllShopItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], &(*world.store.ShopItem)[0]);
    EXPECT_EQ(items[2], &(*world.store.ShopItem)[2]);
    EXPECT_EQ(items[3], &(*world.profile.dailyDeals)[0]);
    EXPECT_EQ(items[4], &(*world.profile.dailyDeals)[1]);
    EXPECT_EQ(args.RawContent(), "null");

    // Without a profile or store the item list is empty and the content can still be read, but
    // asking for the profile is a RuleError. A command that needs the profile fails in the same
    // way.
    CommandArgs bare("3");
    EXPECT_TRUE(bare.GetAllShopItems().empty());
    EXPECT_EQ(bare.GetContent<int>(), 3);
    EXPECT_THROW(bare.ProfileRef(), RuleError);
    EXPECT_THROW(CommandExecutionMap::GetCommand("UpdateName").Run(bare), RuleError);
}

// The registry puts the record back when a command fails part-way: here the first tutorial chest
// has added its cards to the first deck and credited its coins when it meets a card kind the
// configuration lacks.
TEST(CommandRun, AnErrorLeavesTheRecordAsItWas) {
    // The same failure is run both ways. The direct call shows that the profile really has changed
    // when the error comes, so the equal profile after the registry run is a true undo and not a
    // command that failed before its first change.
    for (bool throughRegistry : {false, true}) {
        CommandWorld world;
        world.profile.currentTutorialStep = Testing::kStepIntro;
        // Fifteen items leave the indexes 0 to 14, so looking up number 15 is what throws.
        world.param.items->resize(15);  // no BaseCommonRider (15)
        const std::string before = Json(world.profile);
        if (throughRegistry) {
            EXPECT_THROW(world.Run("ConsumeReward", R"({"RewardType":3})"), std::out_of_range);
            EXPECT_EQ(Json(world.profile), before);
        } else {
            EXPECT_THROW(world.Call("ConsumeReward", R"({"RewardType":3})"), std::out_of_range);
            EXPECT_NE(Json(world.profile), before) << "the command itself stops part-way";
        }
    }
}

// Every command that reads a content refuses text that is no JSON value of its type with an
// error and leaves the record alone; the commands without content ignore it.
TEST(CommandRun, MalformedContentIsAnErrorForEveryCommandThatReadsOne) {
    // These commands do not read the content, so bad text would not make them fail and they are
    // skipped below.
    const std::set<std::string> noContent{"UpdateName", "RestartTournament", "AddTrophyRoadRewardToProfile",
                                          "AddTrophyRoadRewardToProfileAndConsume"};
    for (const CommandEntry& entry : CommandExecutionMap::Map()) {
        if (noContent.count(std::string(entry.Name)) != 0)
            continue;
        // Besides broken JSON, the list has a well-formed array of the wrong type, a literal cut
        // short, and a second value after a complete one, so reading must check the type and the
        // end of the text too.
        for (const char* content : {"", "{", "[", "\"", "nul", "{\"a\":}", "[1,2,3]", "1 2", "\u0000"}) {
            CommandWorld world;
            const std::string before = Json(world.profile);
            // Any error type will do, since the commands need not all fail in the same way; what
            // counts is that the profile stays as it was.
            EXPECT_ANY_THROW(world.Run(entry.Name, content)) << entry.Name << " " << content;
            EXPECT_EQ(Json(world.profile), before) << entry.Name << " " << content;
        }
    }
}

}  // namespace
}  // namespace Korvane::CxShared
