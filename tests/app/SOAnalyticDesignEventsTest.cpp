/*
 * Checks how typed analytics records become calls on a local analytics backend. The fixture
 * activates a collection that holds one adapter; each test fills a record, passes it through Send
 * and compares the result with the full list of calls the backend holds after one runner step.
 * Because whole lists are compared, an extra call fails a test just as a missing one does. Some
 * records also write to the engine log, which is read separately and is not cleared by Send.
 */
#include <gtest/gtest.h>

#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/analytics/SOAnalyticDesignEvents.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace Analytics;
using Event = IAnalyticEvent;
using CxShared::BattleResult;
using CxShared::GameMode;

class SOAnalyticDesignEventsTest : public HeadlessAppTest {
protected:
    SOAnalyticDesignEventsTest() {
        collection_.SetAnalyticsList({&adapter_});
        // Activation has to finish inside Spawn, because no runner step follows before the result
        // is checked.
        Engine::Future<void> done =
            engine_.Spawn(collection_.Activate(engine_, AnalyticsClients::Local(backend_, {})));
        // An ASSERT macro returns from its function and so cannot be used in a constructor. With
        // EXPECT a failed activation is reported, but the test body still runs.
        EXPECT_TRUE(done.HasSucceeded());
    }
    template <class T>
    std::vector<AnalyticsCall> Send(T record) {
        // Dropping the calls of earlier records lets a test send many records in a row and compare
        // each one alone.
        backend_.Clear();
        collection_.SendEvent(std::move(record));
        runner_.Step();
        return backend_.Calls();
    }
    // An absent value stays distinct from 0.0f, so an event without a value does not match one
    // that carries zero.
    static AnalyticsCall Design(std::string name, std::optional<float> value = std::nullopt) {
        return {"DesignEvents", "NewDesignEvent", std::move(name), value};
    }

    LocalAnalyticsBackend backend_;
    // Declared before the collection, which is given its address, so the adapter is destroyed
    // after it.
    SOAnalyticDesignEvents adapter_;
    SOAnalyticCollection collection_;
};

TEST_F(SOAnalyticDesignEventsTest, EachRecordBecomesItsDesignEvent) {
    Event::MatchmakeTimeEvent matchmake;
    // 1234.5 and 180000.25 fit a float exactly, so comparing with == does not depend on rounding.
    matchmake.MatchmakeTime = 1234.5;
    EXPECT_EQ(Send(matchmake), std::vector{Design("Matchmake:MatchmakeTime", 1234.5f)});
    Event::GameDurationEvent duration;
    duration.GameDuration = 180000.25;
    EXPECT_EQ(Send(duration), std::vector{Design("Battle:BattleTime", 180000.25f)});
    // The battle number becomes the last part of the name and the event carries no value.
    Event::FirstBattlesStartEvent start;
    start.NthBattle = 3;
    EXPECT_EQ(Send(start), std::vector{Design("Battle:BattleStart:3")});
    Event::CriticalPingEvent critical;
    critical.PingTime = 2500.5f;
    EXPECT_EQ(Send(critical), std::vector{Design("Quality:Ping:CriticalPing", 2500.5f)});
    Event::MeanPingEvent mean;
    mean.PingTime = 88.25f;
    EXPECT_EQ(Send(mean), std::vector{Design("Quality:Ping:MeanPing", 88.25f)});
    Event::ResolutionRatioEvent ratio;
    // Text and number differ on purpose: the name takes "2.2" and the value keeps 2.1666667, so a
    // name built from the number would fail.
    ratio.ResolutionRatioString = "2.2";
    ratio.ResolutionRatio = 2.1666667f;
    EXPECT_EQ(Send(ratio), std::vector{Design("Quality:ResolutionRatio:2.2", 2.1666667f)});
    Event::MeanFPS fps;
    fps.FPS = 57;
    fps.Scene = "MenuScene";
    EXPECT_EQ(Send(fps), std::vector{Design("Quality:FPS:MeanFPS:MenuScene", 57.0f)});
    Event::RateUs rate;
    rate.Rate = 5;
    EXPECT_EQ(Send(rate), std::vector{Design("Quality:Rate", 5.0f)});
    Event::SendingBattleEmote emote;
    emote.Code = "GG";
    EXPECT_EQ(Send(emote), std::vector{Design("Battle:BattleEmote:GG")});
}

TEST_F(SOAnalyticDesignEventsTest, BattleTypeIsHumanOnlyForPlayerAgainstPlayer) {
    // Tournament gives "Bot" like PVE and the tutorials. A mode absent from this table is not
    // checked.
    const std::vector<std::pair<GameMode, const char*>> cases = {
        {GameMode::PVP, "Human"},      {GameMode::PVE, "Bot"},        {GameMode::Tutorial_1, "Bot"},
        {GameMode::Tutorial_2, "Bot"}, {GameMode::Tutorial_3, "Bot"}, {GameMode::Tutorial_4, "Bot"},
        {GameMode::Tournament, "Bot"},
    };
    for (const auto& [mode, kind] : cases) {
        Event::MatchmakeBotVsManEvent e;
        e.PVEorPVP = mode;
        EXPECT_EQ(Send(e), std::vector{Design(std::string("Matchmake:BattleType:") + kind)});
    }
}

TEST_F(SOAnalyticDesignEventsTest, BattleEndNamesTheResultAndValuesOnlyAWin) {
    // Lose and Draw carry an explicit 0.0f, not an absent value, so only the name tells them
    // apart.
    const std::vector<std::tuple<BattleResult, const char*, float>> cases = {
        {BattleResult::Win, "Battle:BattleEnd:4:Win", 1.0f},
        {BattleResult::Lose, "Battle:BattleEnd:4:Lose", 0.0f},
        {BattleResult::Draw, "Battle:BattleEnd:4:Draw", 0.0f},
    };
    for (const auto& [result, name, value] : cases) {
        Event::FirstBattlesEndEvent e;
        e.NthBattle = 4;
        e.BattleResult = result;
        EXPECT_EQ(Send(e), std::vector{Design(name, value)});
    }
}

TEST_F(SOAnalyticDesignEventsTest, TutorialStepsArePaddedToThreeDigitsAndNeverTruncated) {
    // The number is padded with zeros and the key follows it without a separator: 7 gives "T_007"
    // and then "A_Deck_Click", while 1234 keeps all four digits.
    const std::vector<std::tuple<int, const char*>> cases = {
        {7, "TutorialStep:T_007A_Deck_Click:Dialog"},
        {42, "TutorialStep:T_042A_Deck_Click:Dialog"},
        {1234, "TutorialStep:T_1234A_Deck_Click:Dialog"},
    };
    for (const auto& [index, name] : cases) {
        Event::TutorialStepEvent e;
        e.StepIndex = index;
        e.StepKey = "A_Deck_Click";
        e.StepType = CxShared::StepType::Dialog;
        e.DiffFromPreviousStep = 12;
        EXPECT_EQ(Send(e), std::vector{Design(name, 12.0f)});
    }
}

TEST_F(SOAnalyticDesignEventsTest, SetArenaSetsTheDimensionsAndLogsTheArena) {
    struct Case {
        int arena;
        const char* group;
        const char* dimension2;
        const char* dimension3;
    };
    // Arena numbers get at least two digits, and an empty group becomes "N". The other groups fit
    // a cut to two characters followed by trimming: " B7" becomes " B" and then "B", whereas
    // trimming first would leave "B7".
    const std::vector<Case> cases = {
        {5, "", "Arena_05", "N"},  {12, "AB", "Arena_12", "AB"}, {123, " B7", "Arena_123", "B"},
        {0, "C", "Arena_00", "C"}, {7, "XYZ", "Arena_07", "XY"},
    };
    for (const Case& c : cases) {
        // The log keeps growing across records, and each case expects exactly one line in it.
        engineLog_.clear();
        Event::SetArenaEvent e;
        e.Arena = c.arena;
        e.ABTestGroup = c.group;
        EXPECT_EQ(Send(e), (std::vector<AnalyticsCall>{
                               {"DesignEvents", "SetCustomDimension02", c.dimension2, std::nullopt},
                               {"DesignEvents", "SetCustomDimension03", c.dimension3, std::nullopt}}));
        EXPECT_EQ(EngineLines(Engine::LogType::Log),
                  std::vector<std::string>{std::string("SetArena: ") + c.dimension2});
    }
}

TEST_F(SOAnalyticDesignEventsTest, SpendingRecordsOnlyWriteTheEngineLog) {
    Event::ConsumeGemEvent gem;
    gem.Amount = 30;
    EXPECT_TRUE(Send(gem).empty());
    Event::ConsumeCoinEvent coin;
    coin.Amount = 250;
    EXPECT_TRUE(Send(coin).empty());
    // Both lines are still there because Send clears the backend only. The two records sent after
    // this check are tested just for making no backend call.
    EXPECT_EQ(EngineLines(Engine::LogType::Log),
              (std::vector<std::string>{"SendConsumeGem: 30", "SendConsumeCoin: 250"}));
    Event::SetRecordingEvent recording;
    EXPECT_TRUE(Send(recording).empty());
    Event::ItemUsageEvent usage;
    EXPECT_TRUE(Send(usage).empty());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
