/*
 * Runs named commands against the cached player profile and checks the three traces they leave:
 * the changed record, the log line and the report passed to the sink. Execute does all three for
 * one command, ExecuteCmd only changes the record, and ExecuteBatch gathers its reports into a
 * single message. The fixture installs a recording sink and a log listener before each test and
 * takes both away afterwards, since the sink pointer and the log event outlive the fixture. Thrown
 * exceptions are kept apart from failures by the rules: the former send no report, the latter do.
 */
#include "client/app/Command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandExecutionMap.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::CxClient {
namespace {

using CxShared::CommandResult;
using CxShared::CommandStatusCode;
using CxShared::PlayerProfile;
using Utility::Log;
using Utility::Cache::KCache;

// Keeps single and batch reports in separate lists, so a test can also show that a command did not
// use the other route.
class RecordingSink final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CommandResult& report) override { single.push_back(report); }
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch& reports) override {
        batches.push_back(reports);
    }
    std::vector<CommandResult> single;
    std::vector<CxShared::CommandResultBatch> batches;
};

// Flattens a report to "name client/server json", for example UpdateBio 4/1 "hello", where the
// first number is the client status and the second the server status. A missing name or content
// shows as "?", so it differs from the JSON text null.
std::string Describe(const CommandResult& r) {
    return r.Name.value_or("?") + " " + std::to_string(static_cast<int>(r.ClientStatus)) + "/" +
           std::to_string(static_cast<int>(r.ServerStatus)) + " " + r.JsonContent.value_or("?");
}

class CommandTest : public Testing::AppTest {
protected:
    // The profile pointer is the cached record itself, not a copy, so tests see a command's effect
    // through it and can prepare state by writing to it.
    CommandTest() {
        Command::SetReportSink(&sink_);
        logListener_ = Log::OnLogReceived.Subscribe([this](const std::string& line, const std::string&,
                                                           Utility::LogLevel) { logLines_.push_back(line); });
        profile_ = KCache::OurProfile().Value();
        KCache::OurProfile().OnChanged.Subscribe([this] { ++changes_; });
    }
    // The sink and the listener both refer to this fixture; left in place, the next command or log
    // line would reach a destroyed object.
    ~CommandTest() override {
        Command::SetReportSink(nullptr);
        Log::OnLogReceived.Unsubscribe(logListener_);
    }

    RecordingSink sink_;
    // Needed by the destructor to remove exactly this listener.
    Engine::SubscriptionId logListener_ = 0;
    std::vector<std::string> logLines_;
    std::shared_ptr<PlayerProfile> profile_;
    // Counts OnChanged of the cached profile; it stays 0 when a command alters the record without
    // announcing it.
    int changes_ = 0;
};

TEST_F(CommandTest, ExecuteRunsOnTheCachedRecordLogsAndReports) {
    const auto response = Command::Execute("UpdateBio", std::string("hello"));
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(profile_->bio, "hello");
    EXPECT_EQ(logLines_, std::vector<std::string>{"[KLOG Log][SOCommand] COMMAND: UpdateBio --> hello"});
    ASSERT_EQ(sink_.single.size(), 1u);
    // The report carries the content as JSON, hence the quotes around hello, while the log line
    // above shows the bare text.
    EXPECT_EQ(Describe(sink_.single[0]), "UpdateBio 4/1 \"hello\"");
    EXPECT_EQ(changes_, 0);  // the caller announces the change
    EXPECT_TRUE(sink_.batches.empty());
}

// A null argument clears the optional bio instead of storing an empty text. The log shows nothing
// after the arrow, but the report still carries the four letters null, so the receiver can tell
// that content was given.
TEST_F(CommandTest, NullContentIsTheJsonNullInArgumentsAndReport) {
    profile_->bio = "old";
    const auto response = Command::Execute("UpdateBio", nullptr);
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_FALSE(profile_->bio.has_value());
    EXPECT_EQ(logLines_, std::vector<std::string>{"[KLOG Log][SOCommand] COMMAND: UpdateBio --> "});
    ASSERT_EQ(sink_.single.size(), 1u);
    EXPECT_EQ(sink_.single[0].JsonContent, "null");
}

// A command refused by the rules still goes through the whole of Execute: it is logged and
// reported with its failing status, and the record ends up as it was.
TEST_F(CommandTest, AFailureByTheRulesIsReportedLikeASuccess) {
    ASSERT_TRUE(profile_->items && !profile_->items->empty());
    profile_->coin = 0;
    // A card the new player owns and can upgrade but for the coins.
    std::optional<CxShared::WeaponType> found;
    std::vector<CxShared::WeaponType> owned;  // a failed command puts the record back: no references into it
    for (const auto& item : *profile_->items)
        owned.push_back(item.weaponType);
    // The search uses ExecuteCmd because it neither logs nor reports; with Execute, the checks for
    // exactly one report and one log line below would count the attempts too.
    for (const CxShared::WeaponType type : owned) {
        if (Command::ExecuteCmd("UpgradeCard", type).Status == CommandStatusCode::HaveNotEnoughResources) {
            found = type;
            break;
        }
    }
    // Without a suitable card the rest would prove nothing, so the test stops here.
    ASSERT_TRUE(found);
    const CxShared::WeaponType card = *found;
    // Taken after the search, so the comparison covers the effect of the one Execute below and
    // nothing else.
    const std::string before = CxShared::Serialization::Serializer::ToJson(*profile_);
    const auto response = Command::Execute("UpgradeCard", card);
    EXPECT_EQ(response.Status, CommandStatusCode::HaveNotEnoughResources);
    EXPECT_EQ(CxShared::Serialization::Serializer::ToJson(*profile_), before);
    ASSERT_EQ(sink_.single.size(), 1u);
    EXPECT_EQ(sink_.single[0].ClientStatus, CommandStatusCode::HaveNotEnoughResources);
    // The same card appears as JSON in the report and as its enum text in the log.
    EXPECT_EQ(sink_.single[0].JsonContent, CxShared::Serialization::Serializer::ToJson(card));
    EXPECT_EQ(logLines_, std::vector<std::string>{"[KLOG Log][SOCommand] COMMAND: UpgradeCard --> " +
                                                  CxShared::EnumText(card)});
}

TEST_F(CommandTest, ExecuteReturnsTheHandlersResponseWithItsContent) {
    CxShared::RewardEntry entry;
    entry.RewardType = CxShared::RewardType::Coin;
    entry.Amount = 25;
    // The profile holds a single coin reward of 25. The command content names just the reward
    // type, and the handler finds the entry, pays it out and returns it, so the coins rise by 25.
    profile_->unconsumedRewards = std::vector<CxShared::RewardEntry>{entry};
    const int coins = profile_->coin;
    CxShared::RewardDTO content;
    content.RewardType = CxShared::RewardType::Coin;
    const auto response = Command::Execute("ConsumeReward", content);
    ASSERT_EQ(response.Status, CommandStatusCode::Succeeded);
    // ContentAs gives a pointer that is null when the content is not of the asked type, so it is
    // checked before use.
    const auto* given = response.ContentAs<CxShared::RewardEntry>();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->Amount, 25);
    EXPECT_EQ(profile_->coin, coins + 25);
    // Content without a text form of its own is logged by its type name, whereas the report
    // carries its full JSON.
    EXPECT_EQ(logLines_,
              std::vector<std::string>{
                  "[KLOG Log][SOCommand] COMMAND: ConsumeReward --> Korvane::CxShared::RewardDTO"});
    ASSERT_EQ(sink_.single.size(), 1u);
    EXPECT_EQ(sink_.single[0].JsonContent, CxShared::Serialization::Serializer::ToJson(content));
}

TEST_F(CommandTest, ExecuteCmdRunsWithoutLogOrReport) {
    EXPECT_EQ(Command::ExecuteCmd("UpdateAvatar", "Avatar_7").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(profile_->avatarId, "Avatar_7");
    EXPECT_TRUE(logLines_.empty());
    EXPECT_TRUE(sink_.single.empty());
}

TEST_F(CommandTest, UnknownNamesAndMalformedContentReachTheCallerAndSendNothing) {
    EXPECT_THROW(Command::Execute("NoSuchCommand", 1), CxShared::CommandNotFound);
    // The command name is known here; it is the content that cannot be turned into a card, and
    // that also ends in an exception before anything is logged or reported.
    EXPECT_THROW(Command::Execute("UpgradeCard", std::string("not a card")), std::exception);
    EXPECT_TRUE(sink_.single.empty());
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(CommandTest, ABatchIsReportedInOneMessageInExecutionOrder) {
    CommandBatch batch;
    batch.Add("UpdateBio", std::string("b"))
        .Add("UpdateAvatar", std::string("Avatar_1"))
        .Add("UpdateName", 5);
    const auto responses = Command::ExecuteBatch(batch);
    ASSERT_EQ(responses.size(), 3u);
    for (const auto& r : responses)
        EXPECT_EQ(r.Status, CommandStatusCode::Succeeded);
    // Three commands, one message: the sink is called once and the single list stays empty.
    ASSERT_EQ(sink_.batches.size(), 1u);
    ASSERT_TRUE(sink_.batches[0].ResultBatch);
    std::vector<std::string> reports;
    for (const auto& r : *sink_.batches[0].ResultBatch)
        reports.push_back(Describe(r));
    EXPECT_EQ(reports, (std::vector<std::string>{"UpdateBio 4/1 \"b\"", "UpdateAvatar 4/1 \"Avatar_1\"",
                                                 "UpdateName 4/1 5"}));
    EXPECT_TRUE(sink_.single.empty());
    // The lines go straight to the engine's log, without the level tag and section.
    EXPECT_EQ(engineLog_,
              (std::vector<std::string>{"COMMAND: UpdateBio --> b", "COMMAND: UpdateAvatar --> Avatar_1",
                                        "COMMAND: UpdateName --> 5"}));
    EXPECT_TRUE(logLines_.empty());
}

// The sink is called even with nothing to report, and the list is present but empty, so it
// serialises as [] and not as null or a missing field.
TEST_F(CommandTest, AnEmptyBatchSendsOneEmptyMessage) {
    EXPECT_TRUE(Command::ExecuteBatch(CommandBatch{}).empty());
    ASSERT_EQ(sink_.batches.size(), 1u);
    ASSERT_TRUE(sink_.batches[0].ResultBatch);
    EXPECT_TRUE(sink_.batches[0].ResultBatch->empty());
    EXPECT_EQ(CxShared::Serialization::Serializer::ToJson(sink_.batches[0]), R"({"ResultBatch":[]})");
}

// A batch is not a transaction. The entry before the unknown name keeps its effect, the one after
// it never runs, and the report of the finished first entry is not sent either.
TEST_F(CommandTest, AThrowingCommandStopsTheBatchAndSendsNothing) {
    CommandBatch batch;
    batch.Add("UpdateBio", std::string("first"))
        .Add("NoSuchCommand", 0)
        .Add("UpdateAvatar", std::string("Avatar_5"));
    EXPECT_THROW(Command::ExecuteBatch(batch), CxShared::CommandNotFound);
    EXPECT_EQ(profile_->bio, "first");  // already ran
    EXPECT_NE(profile_->avatarId, "Avatar_5");
    EXPECT_TRUE(sink_.batches.empty());
    EXPECT_THROW(batch.Add("UpdateBio", 1), std::invalid_argument);  // one entry per name
}

// The command itself does not depend on a sink: the record is changed and Succeeded is returned,
// and only the report is lost.
TEST_F(CommandTest, WithoutASinkTheReportIsDroppedWithAnError) {
    Command::SetReportSink(nullptr);
    EXPECT_EQ(Command::Execute("UpdateBio", std::string("x")).Status, CommandStatusCode::Succeeded);
    ASSERT_EQ(engineLog_.size(), 1u);
    EXPECT_EQ(engineLog_[0], "[KLOG Error][SOCommand] No report sink: the report of UpdateBio is not sent");
}

}  // namespace
}  // namespace Korvane::CxClient
