// The server's small rules: credentials, player names, command-line options and battle rewards.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "server/Credentials.h"
#include "server/PlayerNames.h"
#include "server/ServerOptions.h"
#include "server/battle/BattleRewards.h"
#include "shared/rules/GameParamEx.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer {
namespace {

using namespace CxShared;

// Digest turns a session secret into the text that Matches later compares a presented secret
// against. A fresh secret from RandomHex(32) has to pass IsSessionId, so the generator and the
// shape check must be changed together.
TEST(Credentials, SessionDigestMatchesOnlyItsSecret) {
    const std::string session = Credentials::RandomHex(32);
    ASSERT_TRUE(Credentials::IsSessionId(session));
    const std::string digest = Credentials::Digest(session);
    EXPECT_NE(digest, session);
    EXPECT_TRUE(Credentials::Matches(session, digest));
    // Swapping only the last character between 'a' and 'b' gives a different secret of the same
    // length, still in lowercase hex. The refusal below therefore comes from the digest and not
    // from a malformed secret.
    std::string other = session;
    other.back() = other.back() == 'a' ? 'b' : 'a';
    EXPECT_FALSE(Credentials::Matches(other, digest));
    EXPECT_FALSE(Credentials::Matches("", digest));
    // A digest that has lost its first character must not match, so comparing only the part both
    // texts share would not be enough.
    EXPECT_FALSE(Credentials::Matches(session, digest.substr(1)));
    // The standard digest of "abc".
    EXPECT_EQ(Credentials::Digest("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
}

TEST(Credentials, IdsHaveTheirShapesAndTextFromOutsideIsRefused) {
    std::set<std::string> hids;
    for (int i = 0; i < 50; ++i) {
        const std::string hid = Credentials::NewHid();
        EXPECT_TRUE(Credentials::IsHid(hid)) << hid;
        hids.insert(hid);
    }
    // The set drops repeats, so at least 46 different ids are needed out of 50: up to four chance
    // repeats are tolerated, a stuck generator is not.
    EXPECT_GT(hids.size(), 45u);
    EXPECT_TRUE(Credentials::IsUserId(Credentials::RandomHex(16)));
    // Apart from the empty text and the path, each entry breaks one rule of the shape: an
    // uppercase last digit, 31 characters, 33 characters, and a slash in the middle of 32.
    for (const char* bad :
         {"", "../../etc/passwd", "0123456789abcdef0123456789abcdeF", "0123456789abcdef0123456789abcde",
          "0123456789abcdef0123456789abcdef0", "0123456789abcdef/123456789abcdef"}) {
        EXPECT_FALSE(Credentials::IsUserId(bad)) << bad;
    }
    // After the empty text come eight letters, ten letters, nine in lowercase, and nine characters
    // holding a slash or a zero. Length, case and alphabet are each checked, and the digit zero is
    // outside the alphabet.
    for (const char* bad : {"", "ABCDEFGH", "ABCDEFGHJK", "abcdefghj", "ABCD/FGHJ", "ABCDEFGH0"}) {
        EXPECT_FALSE(Credentials::IsHid(bad)) << bad;
    }
}

TEST(PlayerNames, CleansOrRefuses) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    // Spaces around a name are trimmed and 24 characters is the longest name kept. A control
    // character or bytes that are not UTF-8 refuse the whole name; they are not stripped out of
    // it. A name of spaces alone is refused just as an empty one is.
    const std::vector<Case> cases{
        {"  Captain  ", "Captain"},
        {"شما", "شما"},
        {std::string(24, 'x'), std::string(24, 'x')},
        {std::string(25, 'x'), std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"bad\nname", std::nullopt},
        {"bell\x07", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanPlayerName(c.in), c.out) << c.in;
}

TEST(ServerOptions, ParsesEveryOptionAndRefusesBadOnes) {
    std::string error;
    // Here each value is an argument of its own after the option's name. Zero is a legal value for
    // the file port and the match wait, while a tick of zero is refused further down.
    const std::vector<std::string> args{
        "--host",   "0.0.0.0", "--port",    "9000", "--file-port",     "0", "--data-dir", "/tmp/x",
        "--assets", "/tmp/a",  "--tick-ms", "50",   "--match-wait-ms", "0"};
    const auto options = ParseOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->filePort, 0);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    EXPECT_EQ(options->assetsDir, "/tmp/a");
    EXPECT_EQ(options->tickInterval.count(), 50);
    EXPECT_EQ(options->matchWait.count(), 0);
    // Neither this option nor the clock shift file is in args, so both still hold their defaults;
    // the next list sets them.
    EXPECT_FALSE(options->replayAgreedBattles);

    EXPECT_TRUE(options->clockShiftFile.empty());

    // The joined form splits at the first '=' only, so --assets=/tmp/a=b keeps "/tmp/a=b" as its
    // value. The options without '=' are plain switches.
    const std::vector<std::string> joined{
        "--port=57350",   "--assets=/tmp/a=b", "--no-file-port", "--version", "--clock-shift-file=/tmp/shift",
        "--replay-agreed"};
    const auto withEquals = ParseOptions(joined, error);
    ASSERT_TRUE(withEquals) << error;
    EXPECT_EQ(withEquals->port, 57350);
    EXPECT_EQ(withEquals->assetsDir, "/tmp/a=b");
    EXPECT_FALSE(withEquals->serveFiles);
    EXPECT_EQ(withEquals->clockShiftFile, "/tmp/shift");
    EXPECT_TRUE(withEquals->replayAgreedBattles);

    // The message is compared in full. It ends with the refused value, so for an empty value it
    // stops after the colon and space.
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--bogus"}, "unknown option: --bogus"},
             {{"--port"}, "--port needs a value"},
             {{"--no-file-port=1"}, "--no-file-port takes no value: --no-file-port=1"},
             {{"--port=x"}, "bad value for --port: x"},
             // Every option that takes a value refuses an empty one.
             {{"--host="}, "bad value for --host: "},
             {{"--data-dir", ""}, "bad value for --data-dir: "},
             {{"--tls-cert="}, "bad value for --tls-cert: "},
             {{"--tls-key="}, "bad value for --tls-key: "},
             {{"--assets="}, "bad value for --assets: "},
             {{"--tick-ms="}, "bad value for --tick-ms: "}}) {
        // Cleared on each pass so that a message left by the previous case cannot stand in for
        // this one.
        error.clear();
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error, message);
    }

    const auto defaults = ParseOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->host, "127.0.0.1");  // loopback unless asked

    // Numbers must fit their range and be read to the end: 70000 is above the highest port, 65535,
    // and "12x" has a character left over. Here it is enough that some message is given.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--port", "70000"},
                                                                                     {"--port", "-1"},
                                                                                     {"--port", "12x"},
                                                                                     {"--port"},
                                                                                     {"--verbose", "1"},
                                                                                     {"stray"},
                                                                                     {"--tick-ms", "0"},
                                                                                     {"--host", ""}}) {
        error.clear();
        EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// Apply changes the profile it is given. player is a copy and GoogleTest builds a new fixture for
// each test, so one test's rewards never reach the next; param is only read.
class BattleRewardsTest : public ::testing::Test {
protected:
    const GameParam& param = Testing::SourceContent().param;
    PlayerProfile player = Testing::SourceContent().newPlayer;
};

TEST_F(BattleRewardsTest, AWinPaysTrophiesCoinsAndABronzeChest) {
    const int coinsBefore = player.coin;
    // Looked up before Apply runs, because the amount is asked for with this player and Apply
    // changes the player's trophies.
    const int expectedCoins =
        GameParamEx::GetChestReward(param, player, ChestType::Bronze, RewardType::Coin).amount;
    ASSERT_GT(expectedCoins, 0);
    const auto response =
        BattleRewardRules::Apply(player, param, GameMode::PVP, BattleResult::Win, 2, 1, false);
    EXPECT_EQ(response.battleResult, BattleResult::Win);
    EXPECT_EQ(response.trophyReward, BattleRewardRules::kTrophiesForWin);
    EXPECT_EQ(response.coinReward, expectedCoins);
    EXPECT_EQ(response.chestReward, ChestType::Bronze);
    // The coins are an unconsumed battle reward until claimed.
    EXPECT_EQ(player.coin, coinsBefore);
    // Stops the test here if the list has another size, since front() on an empty list is
    // undefined.
    ASSERT_EQ(player.unconsumedRewards->size(), 1u);
    const RewardEntry& coins = player.unconsumedRewards->front();
    EXPECT_EQ(coins.Reason, RewardReason::Battle);
    EXPECT_EQ(coins.RewardType, RewardType::Coin);
    EXPECT_EQ(coins.Amount, expectedCoins);
    EXPECT_EQ(player.trophy, BattleRewardRules::kTrophiesForWin);
    // The new player's first win is also a new best, so the maximum has to rise with the trophies.
    EXPECT_EQ(player.maxTrophy, player.trophy);
    EXPECT_EQ((*player.chests)[0].chestType, ChestType::Bronze);
    EXPECT_EQ(player.numBattles, 1);
    EXPECT_EQ(player.numWins, 1);
    EXPECT_EQ(player.winStreak, 1);
    EXPECT_EQ(player.battlePassData->Crown, 2);
    EXPECT_EQ(player.battlePassData->TotalLostCrowns, 1);
}

TEST_F(BattleRewardsTest, ChestsFillFreeSlotsOnlyAndLossesNeverGoBelowZero) {
    // The size counts slots, free ones included, so it stays the same while wins fill them. With n
    // slots, wins 1 to n each give a bronze chest and win n + 1 gives None.
    const std::size_t slots = player.chests->size();
    for (std::size_t i = 0; i < slots; ++i) {
        EXPECT_EQ(
            BattleRewardRules::Apply(player, param, GameMode::PVE, BattleResult::Win, 3, 0, true).chestReward,
            ChestType::Bronze);
    }
    const auto full = BattleRewardRules::Apply(player, param, GameMode::PVE, BattleResult::Win, 3, 0, true);
    EXPECT_EQ(full.chestReward, ChestType::None);
    // The win that found no free slot still counts as a bot battle, hence the extra one.
    EXPECT_EQ(player.numBotBattles, static_cast<int>(slots) + 1);

    PlayerProfile fresh = Testing::SourceContent().newPlayer;
    fresh.trophy = 5;
    fresh.winStreak = 4;
    const auto lost = BattleRewardRules::Apply(fresh, param, GameMode::PVP, BattleResult::Lose, 0, 3, false);
    // The answer reports what was really taken: from 5 trophies a loss can take only 5, which
    // leaves 0.
    EXPECT_EQ(lost.trophyReward, -5);
    EXPECT_EQ(fresh.trophy, 0);
    EXPECT_EQ(fresh.winStreak, 0);
    EXPECT_EQ(lost.chestReward, ChestType::None);
}

TEST_F(BattleRewardsTest, TutorialsGiveTheTutorialChestAndDesynchsNothing) {
    const int coins = player.coin;
    const auto tutorial =
        BattleRewardRules::Apply(player, param, GameMode::Tutorial_1, BattleResult::Win, 3, 0, true);
    EXPECT_EQ(tutorial.chestReward, ChestType::Tutorial);
    // A tutorial win pays its chest but no trophies, although the result passed in is a Win.
    EXPECT_EQ(tutorial.trophyReward, 0);
    EXPECT_EQ(player.trophy, 0);
    EXPECT_EQ(player.coin, coins);

    // An unfinished battle and a number outside the enum are both handled as a desynch, so a
    // result the rules do not know cannot pay anything.
    for (BattleResult odd : {BattleResult::Desynch, BattleResult::InGame, static_cast<BattleResult>(77)}) {
        // A new profile for each result keeps the expected desynch count at 1; a shared one would
        // reach 3.
        PlayerProfile p = Testing::SourceContent().newPlayer;
        const auto response = BattleRewardRules::Apply(p, param, GameMode::PVP, odd, 3, 0, false);
        EXPECT_EQ(response.battleResult, BattleResult::Desynch);
        EXPECT_EQ(p.numDesynchs, 1);
        EXPECT_EQ(p.trophy, 0);
        EXPECT_EQ(p.coin, Testing::SourceContent().newPlayer.coin);
    }
}

TEST_F(BattleRewardsTest, CrownsOutsideAHullsPhasesAreClamped) {
    // Gained and lost crowns are each held to 0 to 3 before they are added: 1000 becomes 3 and -4
    // becomes 0, so a negative count cannot lower the stored total. Crowns count in a draw too.
    BattleRewardRules::Apply(player, param, GameMode::PVP, BattleResult::Draw, 1000, -4, false);
    EXPECT_EQ(player.battlePassData->Crown, 3);
    EXPECT_EQ(player.battlePassData->TotalLostCrowns, 0);
}

}  // namespace
}  // namespace Korvane::CxServer
