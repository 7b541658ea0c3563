// The player record on the wire: the golden document, reading what peers send, malformed text.
#include <gtest/gtest.h>

#include <string>

#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/SerializationError.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/model/ModelTestSupport.h"

namespace Korvane::CxShared {
namespace {

using ModelTest::ReadGolden;
using Serialization::Serializer;

// Comparing text rather than records also pins the order of the members, the number format and the
// escaping.
TEST(PlayerProfileGolden, ReadsAndWritesBackByteForByte) {
    const std::string golden = ReadGolden("player_profile.json");
    const auto profile = Serializer::FromJson<PlayerProfile>(golden);
    EXPECT_EQ(Serializer::ToJson(profile), golden);
}

// A round trip alone could pass with a value stored in the wrong member and written back from
// there, so values are checked here by name.
TEST(PlayerProfileGolden, ReadsEveryPartIntoItsMembers) {
    const auto p = Serializer::FromJson<PlayerProfile>(ReadGolden("player_profile.json"));
    EXPECT_EQ(p.username, "Captain \"Nemo\" \u0646\u0627\u062e\u062f\u0627");
    EXPECT_EQ(p.gem, -3);
    EXPECT_EQ(p.lastLogin, 1709288130123.4567);
    // Presence and size are asserted, not just expected, because the next lines dereference the
    // optional and index the list; a failure has to stop the test first.
    ASSERT_TRUE(p.linkedAccounts && p.linkedAccounts->size() == 2);
    EXPECT_EQ((*p.linkedAccounts)[1].type, LinkedAccountType::None);
    EXPECT_FALSE((*p.linkedAccounts)[0].authCode);
    ASSERT_TRUE(p.battlePassData);
    EXPECT_EQ(p.battlePassData->Level, BattlePassLevel::Gold);
    ASSERT_TRUE(p.dailyTaskPanelData && p.dailyTaskPanelData->dailyTasks);
    EXPECT_EQ((*p.dailyTaskPanelData->dailyTasks)[1].reward->Value, "36_4");
    EXPECT_EQ(p.dailyTaskPanelData->givenTimeDailyReward.Kind(), DateTimeKind::Utc);
    ASSERT_TRUE(p.chests && p.chests->size() == 4);
    EXPECT_EQ((*p.chests)[1].chestType, ChestType::None);
    ASSERT_TRUE(p.items && p.items->size() == 3);
    EXPECT_EQ((*p.items)[2].health, 0.75f);
    EXPECT_EQ((*p.items)[2].owner, Owner::theirs);
    ASSERT_TRUE(p.decks && p.decks->size() == 3);
    EXPECT_TRUE((*p.decks)[1].empty());
    EXPECT_EQ((*p.decks)[0][3], WeaponType::None);
    ASSERT_TRUE(p.factoryStatus && p.factoryStatus->harborMissions);
    EXPECT_EQ((*p.factoryStatus->harborMissions)[0].missionID, "NeedsTutorial");
    ASSERT_TRUE(p.tournamentStatus && p.tournamentStatus->activeTournament);
    EXPECT_EQ(p.tournamentStatus->activeTournament->type, TournamentType::ChooseForOpponent);
    ASSERT_TRUE(p.unconsumedRewards && p.unconsumedRewards->size() == 3);
    EXPECT_EQ((*p.unconsumedRewards)[2].Reason, RewardReason::NotDefined);
    // A tick is 100 nanoseconds, so the remainder is the fraction of the second, .1234567 here;
    // the check shows that all seven digits survive reading.
    EXPECT_EQ((*p.unconsumedRewards)[0].GivenTime.Ticks() % 10'000'000, 1'234'567);
    ASSERT_TRUE(p.dailyDeals && p.dailyDeals->size() == 3);
    EXPECT_TRUE((*p.dailyDeals)[0].IsDailyDealCoin());
    EXPECT_FALSE((*p.dailyDeals)[1].CanPurchase());
    EXPECT_TRUE(p.shopGemPurchased);
    ASSERT_TRUE(p.offers);
    EXPECT_FALSE(p.offers->ArenaPack);
    EXPECT_EQ(p.offers->StarterPack->GivenTime, 1.5);
    EXPECT_EQ(p.crownChest, 1);
}

TEST(PlayerProfileDefaults, FreshRecordIsZeroAndNull) {
    // Absent values are written as null instead of being left out, and floating-point zeros as
    // 0.0. Adding, renaming or reordering a member of the record changes this text.
    EXPECT_EQ(
        Serializer::ToJson(PlayerProfile{}),
        R"({"profileVersion":0,"hid":null,"username":null,"bio":null,"abTestGroup":null,"avatarId":null,)"
        R"("weaponsUsageCount":null,"trophy":0,"level":0,"xp":0,"linkedAccounts":null,"battlePassData":null,)"
        R"("dailyTaskPanelData":null,"coin":0,"gem":0,"chests":null,"keys":0,"keysUpdateTimestamp":0.0,)"
        R"("registerTime":0.0,"lastLogin":0.0,"winLoseDifference":0,"winStreak":0,"winStreakRecord":0,)"
        R"("numBattles":0,"numBotBattles":0,"numWins":0,"maxTrophy":0,"numBattleCoinsRemained":0,)"
        R"("numDesynchs":0,"achievements":null,"items":null,"parts":null,"selectedDeck":0,"decks":null,)"
        R"("factoryStatus":null,"tournamentStatus":null,"unconsumedRewards":null,"dailyDeals":null,)"
        R"("shopGemPurchased":false,"currentTutorialStep":0,"lastReceivedTrophyReward":0,"sendLog":false,)"
        R"("offers":null,"piggyBank":null,"crown":0,"totalGainedCrowns":0,"totalLostCrowns":0,"crownChest":0})");
}

// A member missing from the text leaves the optional empty, while an empty object creates the
// record with its constructor values, such as -1 for LastParticipatedBattlePass and 1.0 for
// health.
TEST(PlayerProfileDefaults, ConstructorValuesSurviveMissingMembers) {
    const auto absent = Serializer::FromJson<PlayerProfile>(R"({"coin":5})");
    EXPECT_FALSE(absent.battlePassData);
    EXPECT_EQ(absent.coin, 5);

    const auto empty = Serializer::FromJson<PlayerProfile>(R"({"battlePassData":{},"items":[{}]})");
    ASSERT_TRUE(empty.battlePassData);
    EXPECT_EQ(empty.battlePassData->LastParticipatedBattlePass, -1);
    ASSERT_TRUE(empty.items && empty.items->size() == 1);
    EXPECT_EQ(empty.items->front().health, 1.0f);
    EXPECT_EQ(empty.items->front().weaponType, WeaponType::Shutgun);
}

// Member names and enum names match in any letter case, enums may also arrive as numbers, and
// unknown members are skipped together with whatever is nested in them.
TEST(PlayerProfileReading, ToleratesWhatPeersSend) {
    const auto p = Serializer::FromJson<PlayerProfile>(
        R"({"HID":"abc","Coin":12,"unknownMember":{"deep":[1,2,{"x":null}]},"futureFlag":true,)"
        R"("chests":[{"chestType":"Giant"},{"CHESTTYPE":"crownchest"},{"chestType":7}],)"
        R"("battlePassData":{"level":"Gold","crown":3},)"
        R"("items":[{"weaponType":"Gatling","Level":4,"owner":"theirs"}],)"
        R"("decks":[["Cannon",36,"none"]],"offers":{"personal":{"id":"p","seen":true}}})");
    EXPECT_EQ(p.hid, "abc");
    EXPECT_EQ(p.coin, 12);
    ASSERT_TRUE(p.chests && p.chests->size() == 3);
    EXPECT_EQ((*p.chests)[0].chestType, ChestType::Giant);
    EXPECT_EQ((*p.chests)[1].chestType, ChestType::CrownChest);
    EXPECT_EQ((*p.chests)[2].chestType, ChestType::BattlePassChest_1);
    EXPECT_EQ(p.battlePassData->Level, BattlePassLevel::Gold);
    EXPECT_EQ(p.battlePassData->Crown, 3);
    // The text sends this record without the member, so the constructor's value must remain.
    EXPECT_EQ(p.battlePassData->LastParticipatedBattlePass, -1);
    EXPECT_EQ(p.items->front().weaponType, WeaponType::Gatling);
    EXPECT_EQ(p.items->front().level, 4);
    EXPECT_EQ(p.items->front().owner, Owner::theirs);
    // The three spellings meet in one deck: a name, the number 36 for Gatling, and a name in lower
    // case.
    EXPECT_EQ((*p.decks)[0],
              (std::vector<WeaponType>{WeaponType::Cannon, WeaponType::Gatling, WeaponType::None}));
    ASSERT_TRUE(p.offers && p.offers->Personal);
    EXPECT_EQ(p.offers->Personal->ID, "p");
    EXPECT_TRUE(p.offers->Personal->Seen);
    EXPECT_FALSE(p.offers->SpecialEvent);
}

// The flag follows from RewardType. Both entries send the opposite of the derived answer, so
// taking the flag from the text would fail both checks.
TEST(PlayerProfileReading, ReadOnlyCurrencyFlagIsIgnored) {
    const auto p = Serializer::FromJson<PlayerProfile>(
        R"({"unconsumedRewards":[{"RewardType":2,"IsCurrency":true},{"RewardType":1,"IsCurrency":false}]})");
    ASSERT_TRUE(p.unconsumedRewards && p.unconsumedRewards->size() == 2);
    EXPECT_FALSE((*p.unconsumedRewards)[0].IsCurrency());
    EXPECT_TRUE((*p.unconsumedRewards)[1].IsCurrency());
}

TEST(PlayerProfileReading, RejectsMalformedTextNamingThePosition) {
    const struct {
        const char* text;
        // Counted in bytes from 0. A bad value is reported where it starts, so "five" gives 8,
        // opening quote included; the unclosed object gives the end of its text, 12. The fraction
        // 1.5 and the number too large for an int are refused, not truncated or wrapped.
        size_t offset;  // of the offending text
    } cases[] = {
        {R"({"coin":5,"gem":})", 16},
        {R"({"coin":"five"})", 8},
        {R"({"chests":[{"chestType":"Platinum"}]})", 24},
        {R"({"items":[{"level":1.5}]})", 19},
        {R"({"coin":99999999999})", 8},
        {R"({"hid":"abc")", 12},
        {R"([])", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)Serializer::FromJson<PlayerProfile>(c.text);
            // Reached when reading returned normally, which is a failure for every row of the
            // table.
            ADD_FAILURE() << "accepted";
        } catch (const Serialization::SerializationError& error) {
            EXPECT_TRUE(error.HasPosition()) << error.what();
            EXPECT_EQ(error.Offset(), c.offset) << error.what();
            // The message has to state the same offset as the accessor, since a log may hold
            // nothing but the text.
            EXPECT_NE(std::string(error.what()).find("byte offset " + std::to_string(c.offset)),
                      std::string::npos)
                << error.what();
        }
    }
}

// Populating writes members as it reads them and does not roll back. By the time the missing gem
// value raises the error, coin is already 10 and "b" has been appended, while hid, which comes
// later in the text, still has its old value.
TEST(PlayerProfileReading, FailedPopulateKeepsWhatItHadNotReached) {
    PlayerProfile profile;
    profile.coin = 1;
    profile.gem = 2;
    profile.hid = "before";
    profile.achievements = std::vector<std::string>{"a"};
    EXPECT_ANY_THROW(
        Serializer::OverwtriteObject(R"({"coin":10,"achievements":["b"],"gem":,"hid":"after"})", profile));
    EXPECT_EQ(profile.coin, 10);
    EXPECT_EQ(profile.achievements, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(profile.gem, 2);
    EXPECT_EQ(profile.hid, "before");
}

// What happens to existing content depends on the type of the member: a list grows, an Array is
// replaced, a nested record is merged member by member, and a member the text does not name stays
// as it was.
TEST(PlayerProfilePopulate, MergesIntoTheExistingRecord) {
    PlayerProfile profile = Serializer::FromJson<PlayerProfile>(
        R"({"coin":1,"items":[{"weaponType":1},{"weaponType":2}],"decks":[[1,2]],"battlePassData":{"Crown":4}})");
    Serializer::OverwtriteObject(
        R"({"gem":7,"items":[{"weaponType":3},{"weaponType":4},{"weaponType":5}],"decks":[[9]],)"
        R"("battlePassData":{"ProgressFree":2}})",
        profile);
    EXPECT_EQ(profile.coin, 1);
    EXPECT_EQ(profile.gem, 7);
    ASSERT_TRUE(profile.items);
    // Two elements were there and three arrive. Applying the same text again would append three
    // more.
    EXPECT_EQ(profile.items->size(), 5u) << "a list member receives the new elements after its own";
    ASSERT_TRUE(profile.decks);
    // The old deck {1, 2} is gone as a whole; the new 9 is not added to it.
    EXPECT_EQ(*profile.decks, (Array<std::vector<WeaponType>>{{WeaponType::AntiMissile}}))
        << "an array is replaced";
    EXPECT_EQ(profile.battlePassData->Crown, 4) << "a record member is filled in place";
    EXPECT_EQ(profile.battlePassData->ProgressFree, 2);
}

}  // namespace
}  // namespace Korvane::CxShared
