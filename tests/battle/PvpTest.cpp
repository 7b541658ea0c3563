// One online battle computed by both clients: a relayed stream played from both sides must give
// the same per-tick hashes and the same outcome, over many seeds and decks, mirrored and not; each
// side's recording replays alone; and the check finds a stream that differs.

#include <set>

#include "battle/BattleFrame.h"
#include "battle/BoardModel.h"
#include "battle/headless/BattleRunner.h"
#include "battle/headless/PvpRunner.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::Serialization::Serializer;

struct Pairing {
    const char* name;
    Owner first;   // test profile playing side 0
    Owner second;  // and side 1
};

constexpr Pairing kPairings[] = {
    {"different decks", Owner::ours, Owner::theirs},
    {"different decks, sides swapped", Owner::theirs, Owner::ours},
    {"mirrored deck", Owner::ours, Owner::ours},
    {"mirrored other deck", Owner::theirs, Owner::theirs},
};

TEST(PvpBattles, BothSidesComputeTheSameBattleForManySeedsAndDecks) {
    int ended = 0;
    int battles = 0;
    std::set<Owner> losersOfSide0;
    for (const Pairing& pairing : kPairings) {
        const PvpRunner runner(TestGameParam(), TestProfile(pairing.first), TestProfile(pairing.second));
        for (int seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(pairing.name) + ", seed " + std::to_string(seed));
            PvpRunOptions options;
            options.seed = seed;
            const PvpRunReport report = runner.Run(options);
            ASSERT_EQ(report.firstDivergentTick, -1);
            ASSERT_TRUE(report.sameOutcome) << Serializer::ToJson(report.sides[0].result) << " / "
                                            << Serializer::ToJson(report.sides[1].result);
            ASSERT_FALSE(report.sides[0].tickHashes.empty());
            ++battles;
            if (report.sides[0].result.ended) {
                ++ended;
                losersOfSide0.insert(report.sides[0].result.loser);
            }
        }
    }
    EXPECT_GT(ended, battles / 2);
    EXPECT_EQ(losersOfSide0.size(), 2u);  // side 0 wins some and loses some
}

TEST(PvpBattles, EachSidesRecordingReplaysAloneWithItsHashes) {
    const PvpRunner pvp(TestGameParam(), TestProfile(Owner::ours), TestProfile(Owner::theirs));
    PvpRunOptions options;
    options.seed = 21;
    const PvpRunReport report = pvp.Run(options);
    ASSERT_TRUE(report.Agreed());
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const BattleRecording& recorded = report.sides[side];
        const Owner own = side == 0 ? Owner::ours : Owner::theirs;
        const Owner rival = side == 0 ? Owner::theirs : Owner::ours;
        const BattleRunner runner(TestGameParam(), TestProfile(own), TestProfile(rival));
        const auto json = Serializer::ToJson(recorded);
        const BattleRecording replayed = runner.Replay(Serializer::FromJson<BattleRecording>(json));
        EXPECT_EQ(PvpRunner::FirstDivergentTick(recorded.tickHashes, replayed.tickHashes), -1);
        EXPECT_EQ(replayed.result.finalHash, recorded.result.finalHash);
        EXPECT_EQ(replayed.result.loser, recorded.result.loser);
    }
}

TEST(PvpBattles, TheCheckFindsTheFirstTickOfAStreamThatDiffers) {
    const PvpRunner pvp(TestGameParam(), TestProfile(Owner::ours), TestProfile(Owner::theirs));
    PvpRunOptions options;
    options.seed = 22;
    const PvpRunReport report = pvp.Run(options);
    ASSERT_TRUE(report.Agreed());
    const BattleRunner side1(TestGameParam(), TestProfile(Owner::theirs), TestProfile(Owner::ours));

    // Side 1's stream without one relayed order: the replay differs from the tick it would have run.
    BattleRecording lost = report.sides[1];
    std::size_t dropped = lost.inputs.size();
    for (std::size_t i = 0; i < lost.inputs.size(); ++i) {
        if (lost.inputs[i].kind == RecordedInputKind::RelayedEvent)
            dropped = i;
        if (dropped != lost.inputs.size() && lost.inputs[i].frame > 200)
            break;
    }
    ASSERT_LT(dropped, lost.inputs.size());
    lost.inputs.erase(lost.inputs.begin() + static_cast<std::ptrdiff_t>(dropped));
    const BattleRecording replayed = side1.Replay(lost);
    const std::int64_t tick = PvpRunner::FirstDivergentTick(report.sides[0].tickHashes, replayed.tickHashes);
    EXPECT_GE(tick, 0);

    // Replays hashed only every 64th tick (as the server's are) find the same first tick, also
    // when it lies between two hashed ones; the stream as relayed differs nowhere.
    const BattleRunner side0(TestGameParam(), TestProfile(Owner::ours), TestProfile(Owner::theirs));
    auto sparse = [](BattleRecording recording) {
        recording.hashEvery = 64;
        return recording;
    };
    const BattleRecording sparse0 = side0.Replay(sparse(report.sides[0]));
    const BattleRecording sparseLost = side1.Replay(sparse(lost));
    EXPECT_EQ(sparseLost.tickHashes.size(), replayed.tickHashes.size() / 64);
    EXPECT_NE(tick % 64, 63) << "the divergent tick is a hashed one: the test shows no search";
    EXPECT_EQ(FirstDivergentTick(side0, sparse0, side1, sparseLost), tick);
    EXPECT_EQ(FirstDivergentTick(side0, sparse0, side1, side1.Replay(sparse(report.sides[1]))), -1);

    // The same stream replayed as the wrong side is not the same battle either.
    BattleRecording wrongSide = report.sides[1];
    wrongSide.side = 0;
    EXPECT_GE(PvpRunner::FirstDivergentTick(report.sides[0].tickHashes, side1.Replay(wrongSide).tickHashes),
              0);
}

// The golden online battle, made once by the battle runner tool (battle_runner pvp --seed 7 --out
// golden_pvp): each side's recording replays with its hashes, and the two hash lists are one.
TEST(PvpBattles, TheGoldenOnlineBattleReplaysFromBothSides) {
    const auto side0 = ReadJsonFile<BattleRecording>(TestDataPath("golden_pvp.side0.json"));
    const auto side1 = ReadJsonFile<BattleRecording>(TestDataPath("golden_pvp.side1.json"));
    ASSERT_EQ(side1.side, 1);
    EXPECT_EQ(PvpRunner::FirstDivergentTick(side0.tickHashes, side1.tickHashes), -1);
    const BattleRunner first(TestGameParam(), TestProfile(Owner::ours), TestProfile(Owner::theirs));
    const BattleRunner second(TestGameParam(), TestProfile(Owner::theirs), TestProfile(Owner::ours));
    const BattleRecording replayed0 = first.Replay(side0);
    const BattleRecording replayed1 = second.Replay(side1);
    EXPECT_EQ(PvpRunner::FirstDivergentTick(side0.tickHashes, replayed0.tickHashes), -1);
    EXPECT_EQ(PvpRunner::FirstDivergentTick(side1.tickHashes, replayed1.tickHashes), -1);
    EXPECT_EQ(replayed0.result, side0.result);
    EXPECT_EQ(replayed1.result, side1.result);
    EXPECT_TRUE(PvpRunner::SameOutcome(replayed0.result, replayed1.result));
    // As the server's replay hashes them, every 64th tick and at the end: one battle too.
    BattleRecording sparse0 = side0, sparse1 = side1;
    sparse0.hashEvery = sparse1.hashEvery = 64;
    EXPECT_EQ(FirstDivergentTick(first, first.Replay(sparse0), second, second.Replay(sparse1)), -1);
}

TEST(BattleFrameTest, TheViewOfSideOneIsThePointReflectionOfTheFrame) {
    BattleState state(TestGameParam());
    BattleScope scope(state);
    const Point ours = BoardModel::locToCoordinate(Owner::ours, 12.5f, 3.25f);
    const Point theirs = BoardModel::locToCoordinate(Owner::theirs, 12.5f, 3.25f);
    EXPECT_EQ(ToView(ours).x, ours.x);  // side 0 sees the frame as it is
    EXPECT_EQ(ToViewDegrees(30), 30);
    EXPECT_EQ(OwnerOfSide(0), Owner::ours);
    state.side = 1;
    EXPECT_NEAR(ToView(ours).x, theirs.x, 1e-5);
    EXPECT_NEAR(ToView(ours).y, theirs.y, 1e-5);
    EXPECT_NEAR(FromView(ToView(theirs)).y, theirs.y, 1e-5);
    EXPECT_EQ(ToViewDegrees(30), 210);
    EXPECT_EQ(OwnerOfSide(0), Owner::theirs);
    EXPECT_EQ(Frame(Owner::ours), Owner::theirs);
    EXPECT_EQ(Frame(Owner::none), Owner::none);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
