// Complete battles: bot against bot to a decisive end, record and replay with identical per-tick
// hashes, and the golden recording that pins the rules' arithmetic.

#include <set>

#include "battle/headless/BattleRunner.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// Plays whole battles without a display and compares them through their hashes and results.
// RunBots plays two bots against each other and returns a recording of inputs, hashes and result;
// Replay computes a battle anew from such a recording, and the tests compare the two. For the
// online case OnlineStream first turns a bot battle's orders into a server stream. The tests share
// this one runner, built at the first call and const, so each battle must start from its own fresh
// state for the comparisons to hold.
const BattleRunner& Runner() {
    static const BattleRunner runner(TestGameParam(), TestProfile(Owner::ours), TestProfile(Owner::theirs));
    return runner;
}

TEST(BotBattles, EndDecisivelyWithoutErrors) {
    std::set<Owner> losers;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        BotRunOptions options;
        options.seed = seed;
        options.hashEvery = 0;
        std::vector<std::string> log;
        const BattleRecording battle = Runner().RunBots(options, &log);
        EXPECT_TRUE(battle.result.ended);
        EXPECT_NE(battle.result.loser, Owner::none);
        EXPECT_GT(battle.result.unitsSpawned, 0);
        EXPECT_FALSE(battle.inputs.empty());
        // The message is only evaluated when the expectation fails, that is when the log has an
        // entry, so front() is never called on an empty log.
        EXPECT_TRUE(log.empty()) << log.front();
        losers.insert(battle.result.loser);
    }
    EXPECT_EQ(losers.size(), 2u);  // each side loses some
}

TEST(BotBattles, ReplayInAFreshStateGivesIdenticalHashesForManySeeds) {
    for (int seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        BotRunOptions options;
        options.seed = seed;
        const BattleRecording recorded = Runner().RunBots(options);
        // With the default options there is one hash per tick, so an index in the list is a tick
        // number.
        ASSERT_EQ(recorded.tickHashes.size(), static_cast<std::size_t>(recorded.result.ticks));
        const BattleRecording replayed = Runner().Replay(recorded);
        ASSERT_EQ(replayed.tickHashes.size(), recorded.tickHashes.size());
        for (std::size_t i = 0; i < recorded.tickHashes.size(); ++i) {
            // ASSERT stops at the first differing tick, the one worth looking at, since later
            // ticks build on it.
            ASSERT_EQ(replayed.tickHashes[i], recorded.tickHashes[i]) << "tick " << i;
        }
        EXPECT_EQ(replayed.result, recorded.result);
    }
}

TEST(BotBattles, DifferentSeedsPlayDifferentBattles) {
    BotRunOptions a, b;
    a.seed = 5;
    b.seed = 6;
    // Guards the tests that expect equality: a hash that ignored the battle would pass them but
    // fail here.
    EXPECT_NE(Runner().RunBots(a).result.finalHash, Runner().RunBots(b).result.finalHash);
}

TEST(BotBattles, ARecordingSurvivesItsJsonForm) {
    BotRunOptions options;
    options.seed = 3;
    const BattleRecording recorded = Runner().RunBots(options);
    const std::string text = CxShared::Serialization::Serializer::ToJson(recorded);
    const auto read = CxShared::Serialization::Serializer::FromJson<BattleRecording>(text);
    // The hashes must match exactly, so the times and other numbers in the inputs have to come
    // through the text without loss.
    EXPECT_EQ(Runner().Replay(read).tickHashes, recorded.tickHashes);
}

// An online stream: server ticks every 120 ms and the orders of a bot battle relayed by the server
// (stamped with battle times), arriving over frames of 40 ms.
BattleRecording OnlineStream(const BattleRecording& orders, double firstTick) {
    BattleRecording stream;
    stream.mode = CxShared::GameMode::PVP;
    stream.seed = orders.seed;
    stream.frameMs = 40;
    stream.startClock = orders.startClock;
    // The last server tick falls on frame 3 * 2199 = 6597, so the limit leaves room for the whole
    // stream.
    stream.maxFrames = 8000;
    std::vector<std::pair<double, BattleEvent>> relayed;
    for (const RecordedInput& input : orders.inputs) {
        BattleEvent e = input.event;
        e.tm += firstTick;  // offline battle times start at 0
        relayed.emplace_back(e.tm, e);
    }
    // Kept across the ticks, so each order is sent once. The loop below stops at the first order
    // not yet due and so relies on the orders being sorted by time.
    std::size_t next = 0;
    for (int k = 0; k < 2200; ++k) {
        const double t = firstTick + 120.0 * k;
        // Orders due before the next tick go in ahead of the current one, on the same frame. With
        // firstTick 1000000, an order at battle time 250 gets 1000250; tick 1 stops at 1000240, so
        // it goes out with tick 2 on frame 6. Orders at 264000 ms or later are left out.
        for (; next < relayed.size() && relayed[next].first < t + 120; ++next) {
            stream.inputs.push_back({3 * k, RecordedInputKind::RelayedEvent, relayed[next].second, 0});
        }
        stream.inputs.push_back({3 * k, RecordedInputKind::ServerTick, BattleEvent{}, t});
    }
    return stream;
}

TEST(OnlineBattles, ARelayedStreamReplaysIdenticallyInFreshStates) {
    BotRunOptions options;
    options.seed = 21;
    const BattleRecording offline = Runner().RunBots(options);
    const BattleRecording stream = OnlineStream(offline, 1.0e6);
    std::vector<std::string> log;
    const BattleRecording first = Runner().Replay(stream, &log);
    const BattleRecording second = Runner().Replay(stream);
    // Two replays that did nothing would also have equal hashes, so the battle must be shown to
    // have run.
    EXPECT_GT(first.result.ticks, 100);
    EXPECT_GT(first.result.unitsSpawned, 0);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(first.tickHashes, second.tickHashes);
    EXPECT_EQ(first.result, second.result);
    EXPECT_TRUE(first.result.ended);
}

TEST(OnlineBattles, AnInsaneRecordingIsRefusedBeforeItRuns) {
    BattleRecording bad;
    bad.frameMs = 0;
    EXPECT_THROW(Runner().Replay(bad), std::invalid_argument);
    // The frame length is made valid again, so only the huge frame count can cause the second
    // refusal.
    bad.frameMs = 120;
    bad.maxFrames = 2000000000;
    EXPECT_THROW(Runner().Replay(bad), std::invalid_argument);
}

// The golden recording, made once by the battle runner tool (battle_runner bots --seed 11 --out):
// any change of the rules' arithmetic, orders or draws changes its hashes.
TEST(GoldenBattle, ReplaysToItsRecordedHashesAndResult) {
    const auto golden = ReadJsonFile<BattleRecording>(TestDataPath("golden_battle.json"));
    // Without this, a golden file with no hashes could pass with nothing compared.
    ASSERT_FALSE(golden.tickHashes.empty());
    const BattleRecording replayed = Runner().Replay(golden);
    // Equal sizes are required before the loop, which indexes both lists with one counter.
    ASSERT_EQ(replayed.tickHashes.size(), golden.tickHashes.size());
    for (std::size_t i = 0; i < golden.tickHashes.size(); ++i) {
        ASSERT_EQ(replayed.tickHashes[i], golden.tickHashes[i]) << "first difference at tick " << i;
    }
    EXPECT_EQ(replayed.result, golden.result);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
