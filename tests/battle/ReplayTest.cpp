// Complete battles: bot against bot to a decisive end, record and replay with identical per-tick
// hashes, and the golden recording that pins the rules' arithmetic.

#include <set>

#include "client/battle/headless/BattleRunner.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

const BattleRunner& Runner() {
    static const BattleRunner runner(TestGameParam(), TestProfile(Owner::ours),
                                     TestProfile(Owner::theirs));
    return runner;
}

TEST(BotBattles, EndDecisivelyWithoutErrors) {
    std::set<Owner> losers;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        BotRunOptions options;
        options.seed = seed;
        options.hashTicks = false;
        std::vector<std::string> log;
        const BattleRecording battle = Runner().RunBots(options, &log);
        EXPECT_TRUE(battle.result.ended);
        EXPECT_NE(battle.result.loser, Owner::none);
        EXPECT_GT(battle.result.unitsSpawned, 0);
        EXPECT_FALSE(battle.inputs.empty());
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
        ASSERT_EQ(recorded.tickHashes.size(), static_cast<std::size_t>(recorded.result.ticks));
        const BattleRecording replayed = Runner().Replay(recorded);
        ASSERT_EQ(replayed.tickHashes.size(), recorded.tickHashes.size());
        for (std::size_t i = 0; i < recorded.tickHashes.size(); ++i) {
            ASSERT_EQ(replayed.tickHashes[i], recorded.tickHashes[i]) << "tick " << i;
        }
        EXPECT_EQ(replayed.result, recorded.result);
    }
}

TEST(BotBattles, DifferentSeedsPlayDifferentBattles) {
    BotRunOptions a, b;
    a.seed = 5;
    b.seed = 6;
    EXPECT_NE(Runner().RunBots(a).result.finalHash, Runner().RunBots(b).result.finalHash);
}

TEST(BotBattles, ARecordingSurvivesItsJsonForm) {
    BotRunOptions options;
    options.seed = 3;
    const BattleRecording recorded = Runner().RunBots(options);
    const std::string text = CxShared::Serialization::Serializer::ToJson(recorded);
    const auto read = CxShared::Serialization::Serializer::FromJson<BattleRecording>(text);
    EXPECT_EQ(Runner().Replay(read).tickHashes, recorded.tickHashes);
}

// The golden recording, made once by the battle runner tool (battle_runner bots --seed 11 --out):
// any change of the rules' arithmetic, orders or draws changes its hashes.
TEST(GoldenBattle, ReplaysToItsRecordedHashesAndResult) {
    const auto golden = ReadJsonFile<BattleRecording>(TestDataPath("golden_battle.json"));
    ASSERT_FALSE(golden.tickHashes.empty());
    const BattleRecording replayed = Runner().Replay(golden);
    ASSERT_EQ(replayed.tickHashes.size(), golden.tickHashes.size());
    for (std::size_t i = 0; i < golden.tickHashes.size(); ++i) {
        ASSERT_EQ(replayed.tickHashes[i], golden.tickHashes[i]) << "first difference at tick " << i;
    }
    EXPECT_EQ(replayed.result, golden.result);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
