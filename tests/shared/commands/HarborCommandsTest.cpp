// The harbor commands and the seed functions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/commands/FactoryCommands.h"
#include "shared/random/Random.h"
#include "shared/rules/FactoryRules.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/commands/CommandTestSupport.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;
using Testing::CommandWorld;
using Testing::ExpectMalformed;
using Testing::ExpectRefused;
using Testing::Json;
using Testing::kNowMs;

// Slots of a new harbor: 0 TurboBoat and 1 Explorer waiting, 2 Merchant unlocked, 3 to 10 locked.
std::vector<HarborShipMission>& Missions(PlayerProfile& profile) {
    return *profile.factoryStatus->harborMissions;
}

// Repeats the draw a command is expected to make: a new generator from the same seed and three
// islands. It matches only if the command also starts a fresh Random for each draw.
std::vector<HarborIslandType> Islands(const GameParam& param, std::int32_t seed) {
    Random random(seed);
    return param.factoryConfig->GetRandomIslands(&random, 3);
}

RewardItem Item(RewardType type, int id, int amount) {
    return RewardItem{type, id, amount, false};
}

// The short seed takes the first six code units as a*b - c*d + e*f; ABCDEF gives 4290 - 4556 +
// 4830 = 4564, and letters after the sixth do not count. The emoji literal is split in front of
// ABCD because C++ would otherwise read those letters as further digits of the hex escape.
TEST(SeedsFromText, UseUtf16CodeUnitsWithWrapAround) {
    EXPECT_EQ(FactoryCommand::getSeedFromString("ABCDEF"), 65 * 66 - 67 * 68 + 69 * 70);
    EXPECT_EQ(FactoryCommand::getSeedFromString("ABCDEFGHIJ"), 65 * 66 - 67 * 68 + 69 * 70);
    // Six U+FFFF: 65535 * 65535 wraps in 32 bits.
    std::string maxUnits;
    for (int i = 0; i < 6; ++i)
        maxUnits += "\xEF\xBF\xBF";
    // The three products are equal, so the result is one product: 4294836225 - 4294967296 =
    // -131071 as a signed 32-bit value.
    EXPECT_EQ(FactoryCommand::getSeedFromString(maxUnits), static_cast<std::int32_t>(4294836225u));
    // A character beyond the first plane counts as its two surrogates.
    EXPECT_EQ(FactoryCommand::getSeedFromString("\xF0\x9F\x98\x80"
                                                "ABCD"),
              static_cast<std::int32_t>(0xD83Du * 0xDE00u - 65u * 66u + 67u * 68u));
    // Five units cannot fill the three pairs, so the function throws.
    EXPECT_THROW(FactoryCommand::getSeedFromString("ABCDE"), RuleError);

    // The strong seed is 1 plus the sum of all code units, with no minimum length: PLAYER01 gives
    // 1 + 558 = 559, and empty text gives 1.
    EXPECT_EQ(FactoryCommand::getStrongSeedFromString("PLAYER01"), 1 + 80 + 76 + 65 + 89 + 69 + 82 + 48 + 49);
    EXPECT_EQ(FactoryCommand::getStrongSeedFromString(""), 1);
    EXPECT_EQ(FactoryCommand::getStrongSeedFromString("\xC3\xA9\xF0\x9F\x98\x80"),
              1 + 0xE9 + 0xD83D + 0xDE00);
}

TEST(UnlockShip, PaysDrawsIslandsFromTheHidAndOpensTheNextSlot) {
    CommandWorld world;  // slot 2 costs 4 Gear and 2 Wire
    PlayerProfile expected = world.profile;
    Missions(expected)[2].missionState = MissionState::WaitingForCommand;
    // The seed is the slot index plus 559, the strong seed worked out above for PLAYER01, so
    // different slots of one player start from different seeds.
    Missions(expected)[2].candidIslands = Islands(world.param, 2 + 559);
    Missions(expected)[3].missionState = MissionState::Unlocked;
    (*expected.parts)[0].amount = 16;
    (*expected.parts)[1].amount = 10;
    EXPECT_EQ(world.Call("UnlockShip", "2").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    EXPECT_EQ(Missions(world.profile)[2].candidIslands->size(), 3u);

    // Another record with the same hid draws the same islands.
    CommandWorld twin;
    // Changes a field outside the harbor to show that the draw does not depend on it.
    twin.profile.coin = 5;
    EXPECT_EQ(twin.Call("UnlockShip", "2").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Missions(twin.profile)[2].candidIslands, Missions(world.profile)[2].candidIslands);

    for (const char* content : {"4" /*locked*/, "-1", "11", "2147483647"}) {
        ExpectRefused(world, "UnlockShip", content, CommandStatusCode::Invalid);
    }
    (*world.profile.parts)[1].amount = 2;
    ExpectRefused(world, "UnlockShip", "3", CommandStatusCode::HaveNotEnoughResources);
    for (const char* content : {"\"3\"", "null", "3.5"})
        ExpectMalformed(world, "UnlockShip", content);
}

TEST(UnlockShip, AnyUnlockedStateIsAcceptedButNoMissionIsOverwritten) {
    CommandWorld world;
    HarborShipMission& traveling = Missions(world.profile)[0];
    traveling.missionState = MissionState::Traveling;
    // The next slot is on a trip, so the step that opens a locked successor must leave it alone.
    Missions(world.profile)[1].missionState = MissionState::Traveling;
    EXPECT_EQ(world.Call("UnlockShip", "0").Status,
              CommandStatusCode::Succeeded);  // costs nothing for slot 0
    EXPECT_EQ(Missions(world.profile)[0].missionState, MissionState::WaitingForCommand);
    EXPECT_EQ(Missions(world.profile)[0].candidIslands, Islands(world.param, 559));
    EXPECT_EQ(Missions(world.profile)[1].missionState, MissionState::Traveling);

    Missions(world.profile)[10].missionState = MissionState::Unlocked;
    EXPECT_EQ(world.Call("UnlockShip", "10").Status, CommandStatusCode::Succeeded);  // the last slot
    EXPECT_EQ(Missions(world.profile).size(), 11u);
}

// Starts from a copy of the slot's mission, so ship type, id and offers agree with the record, and
// sets only what the player chooses. The slot number is not checked.
HarborShipMission Prepared(const PlayerProfile& profile, std::size_t slot, HarborIslandType island,
                           std::vector<WeaponType> cards, bool turbo) {
    HarborShipMission mission = (*profile.factoryStatus->harborMissions)[slot];
    mission.islandType = island;
    mission.equipedCards = std::move(cards);
    mission.isTurbo = turbo;
    return mission;
}

// Checks only the form, 16 characters from A to Z and 0 to 9, and not a particular value. An
// absent id fails.
bool IsMissionId(const std::optional<std::string>& id) {
    if (!id || id->size() != 16)
        return false;
    for (char c : *id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

TEST(DispatchShip, SendsTheWaitingShipWithItsStats) {
    CommandWorld world;
    // One card may be equipped twice here and gaps are allowed, whereas UpdateDeck refuses a
    // repeated card.
    const std::vector<WeaponType> boosts{WeaponType::Cannon, WeaponType::None, WeaponType::Cannon,
                                         WeaponType::None};
    const HarborShipMission content = Prepared(world.profile, 0, HarborIslandType::Atlantis, boosts, false);
    const CommandResponse response = world.Call("DispatchShip", Serializer::ToJson(content));
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);

    const HarborShipMission& sent = Missions(world.profile)[0];
    EXPECT_TRUE(IsMissionId(sent.missionID)) << sent.missionID.value_or("");
    // Built anew because world.profile has already been changed; this relies on MakeProfile giving
    // the same record each time.
    PlayerProfile expected = Testing::MakeProfile();
    HarborShipMission& mission = Missions(expected)[0];
    mission = content;
    // Taken over from the result, so the comparison covers everything but the id, whose form was
    // checked above.
    mission.missionID = sent.missionID;
    mission.startTimestamp = kNowMs;
    mission.shipHealth = 250;  // TurboBoat grades: h h, s m, d l, r m, l L
    mission.speed = 4;
    mission.power = 4;
    mission.radar = 6;
    mission.luck = 1;
    // An empty list, not an absent one: the trip starts with a place to collect into.
    mission.collectedRewards.emplace();
    mission.lastIndex = 0;
    mission.missionState = MissionState::Traveling;
    EXPECT_EQ(Json(world.profile), Json(expected));
}

TEST(DispatchShip, ATurboTripPaysItsTravelTimeInGems) {
    CommandWorld world;  // Explorer: 45 minutes / 2 = 1 350 000 ms: 23 gems
    // 1 350 000 / 60 000 is 22.5, and a started minute costs a full gem, so 22 is one short and 23
    // is exact.
    world.profile.gem = 22;
    const std::string content =
        Serializer::ToJson(Prepared(world.profile, 1, HarborIslandType::Volcano, {}, true));
    ExpectRefused(world, "DispatchShip", content, CommandStatusCode::HaveNotEnoughResources);
    world.profile.gem = 23;
    EXPECT_EQ(world.Call("DispatchShip", content).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.gem, 0);
    EXPECT_EQ(Missions(world.profile)[1].missionState, MissionState::Traveling);
    EXPECT_TRUE(Missions(world.profile)[1].isTurbo);
}

TEST(DispatchShip, RefusesWhatTheSlotDoesNotOfferOrThePlayerDoesNotOwn) {
    CommandWorld world;
    // Each case starts from a mission slot 0 would accept, with Hormuz among its offers, and
    // breaks a single field, so that field is the cause of the refusal.
    auto content = [&](auto change) {
        HarborShipMission mission = Prepared(world.profile, 0, HarborIslandType::Hormuz, {}, false);
        change(mission);
        return Serializer::ToJson(mission);
    };
    // The ship type must name a ship that is waiting: Merchant exists, but its slot is only
    // unlocked. Unknown numbers such as 77 still parse and get a status, while the unknown name
    // Yacht below throws.
    const std::string refused[] = {
        content([](HarborShipMission& m) { m.shipType = HarborShipType::Merchant; }),   // not waiting
        content([](HarborShipMission& m) { m.shipType = HarborShipType::Destroyer; }),  // no configuration
        content([](HarborShipMission& m) { m.shipType = HarborShipType::None; }),
        content([](HarborShipMission& m) { m.shipType = static_cast<HarborShipType>(77); }),
        content([](HarborShipMission& m) { m.islandType = HarborIslandType::Pompei; }),  // not offered
        content([](HarborShipMission& m) { m.islandType = HarborIslandType::None; }),
        content([](HarborShipMission& m) { m.equipedCards = std::vector<WeaponType>{WeaponType::Tesla}; }),
        content([](HarborShipMission& m) {
            m.equipedCards = std::vector<WeaponType>{static_cast<WeaponType>(-9)};
        }),
        content(
            [](HarborShipMission& m) { m.equipedCards = std::vector<WeaponType>{WeaponType::BaseTower}; }),
    };
    for (const std::string& c : refused)
        ExpectRefused(world, "DispatchShip", c, CommandStatusCode::Invalid);
    for (const char* c : {"{", "3", R"({"shipType":"Yacht"})", R"({"missionState":[]})"}) {
        ExpectMalformed(world, "DispatchShip", c);
    }
}

TEST(DispatchShip, KeepsTheSlotsOwnOffersAndPossibleRewards) {
    CommandWorld world;
    // Madagascar is one of the slot's own offers, so the dispatch itself is valid. The fields set
    // below are claims by the sender, such as 100000 gems already collected, that must not reach
    // the record.
    HarborShipMission content = Prepared(world.profile, 0, HarborIslandType::Madagascar, {}, false);
    content.candidIslands = std::vector<HarborIslandType>{HarborIslandType::Madagascar};
    content.possibleRewards = std::vector<RewardItem>{Item(RewardType::Gem, 0, 100000)};
    content.collectedRewards = std::vector<RewardItem>{Item(RewardType::Gem, 0, 100000)};
    content.shipHealth = 100000;
    content.missionState = MissionState::Successful;
    EXPECT_EQ(world.Call("DispatchShip", Serializer::ToJson(content)).Status, CommandStatusCode::Succeeded);
    const HarborShipMission& sent = Missions(world.profile)[0];
    EXPECT_EQ(sent.candidIslands,
              (std::vector<HarborIslandType>{HarborIslandType::Hormuz, HarborIslandType::Atlantis,
                                             HarborIslandType::Madagascar}));
    EXPECT_FALSE(sent.possibleRewards.has_value());
    EXPECT_TRUE(sent.collectedRewards->empty());
    // Calculated from the ship's grades as in the plain dispatch, not taken from the content.
    EXPECT_EQ(sent.shipHealth, 250);
    EXPECT_EQ(sent.missionState, MissionState::Traveling);
}

TEST(MissionStates, ReturnAndFailure) {
    CommandWorld world;
    HarborShipMission& mission = Missions(world.profile)[0];
    mission.missionState = MissionState::Traveling;
    // A ship without health cannot return; 1 point is enough.
    mission.shipHealth = 0;
    ExpectRefused(world, "MissionReturn", "0", CommandStatusCode::Invalid);
    Missions(world.profile)[0].shipHealth = 1;
    PlayerProfile expected = world.profile;
    Missions(expected)[0].missionState = MissionState::Successful;
    EXPECT_EQ(world.Call("MissionReturn", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    // Slot 0 is Successful by now, so a second return is refused, and slot 1 is still waiting.
    for (const char* content : {"0", "1", "-1", "11", "2147483647", "-2147483648"})
        ExpectRefused(world, "MissionReturn", content, CommandStatusCode::Invalid);

    Missions(world.profile)[0].missionState = MissionState::Failed;
    Missions(world.profile)[0].collectedRewards = std::vector<RewardItem>{Item(RewardType::Coin, 0, 40)};
    // Copied again because slot 0 was edited by hand after the first comparison.
    expected = world.profile;
    // A failure gives up the collected rewards and begins the preparation time at the current
    // clock value.
    Missions(expected)[0].missionState = MissionState::Preparing;
    Missions(expected)[0].collectedRewards->clear();
    Missions(expected)[0].startTimestamp = kNowMs;
    EXPECT_EQ(world.Call("MissionFailure", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    for (const char* content : {"0", "1", "-1", "11", "2147483647", "-2147483648"})
        ExpectRefused(world, "MissionFailure", content, CommandStatusCode::Invalid);
    for (const char* name : {"MissionReturn", "MissionFailure"})
        ExpectMalformed(world, name, "[0]");
}

TEST(MissionRecoverShip, PaysForTheCollectedRewardsInGems) {
    CommandWorld world;
    HarborShipMission& mission = Missions(world.profile)[1];
    mission.missionState = MissionState::Failed;
    mission.collectedRewards =
        std::vector<RewardItem>{Item(RewardType::Gem, 0, 5), Item(RewardType::Coin, 0, 150)};
    PlayerProfile expected = world.profile;
    // The rewards stay in the mission; recovery only makes it Successful, the state
    // MissionClaimResources accepts.
    Missions(expected)[1].missionState = MissionState::Successful;
    expected.gem -= 7;  // 5 + ceil(150 / 100)
    EXPECT_EQ(world.Call("MissionRecoverShip", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // 2 Radar of value 3: ceil(1000 * 6 / 60000) = 1 gem; cards add nothing.
    Missions(world.profile)[1].missionState = MissionState::Failed;
    Missions(world.profile)[1].collectedRewards = std::vector<RewardItem>{
        Item(RewardType::Part, static_cast<int>(PartType::Radar), 2), Item(RewardType::Card, 1, 50)};
    world.profile.gem = 0;
    ExpectRefused(world, "MissionRecoverShip", "1", CommandStatusCode::HaveNotEnoughResources);
    world.profile.gem = 1;
    EXPECT_EQ(world.Call("MissionRecoverShip", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.gem, 0);
    for (const char* content : {"1", "2", "-1", "11", "2147483647", "-2147483648"}) {
        ExpectRefused(world, "MissionRecoverShip", content, CommandStatusCode::Invalid);
    }
}

TEST(MissionPrepareSkip, PaysTheRestOfThePreparationAndDrawsFromTheMissionId) {
    CommandWorld world;
    HarborShipMission& mission = Missions(world.profile)[1];  // Explorer: half of 1 350 000 ms
    mission.missionState = MissionState::Preparing;
    mission.islandType = HarborIslandType::Volcano;
    // Preparation lasts 675 000 ms, so 100 000 ms after the start 575 000 remain: 9.58 minutes,
    // rounded up to 10 gems.
    mission.startTimestamp = kNowMs - 100000;  // 575 000 ms left: 10 gems
    const std::string id = *mission.missionID;
    PlayerProfile expected = world.profile;
    HarborShipMission& skipped = Missions(expected)[1];
    skipped.missionState = MissionState::WaitingForCommand;
    skipped.islandType = HarborIslandType::None;
    // The seed comes from the mission id, not from the hid and slot as in UnlockShip, so the id
    // needs at least six code units.
    skipped.candidIslands = Islands(world.param, FactoryCommand::getSeedFromString(id));
    expected.gem -= 10;
    world.profile.gem = 9;
    ExpectRefused(world, "MissionPrepareSkip", "1", CommandStatusCode::HaveNotEnoughResources);
    // Puts back the gems the expected copy started from: it was made before the 9 was set, and the
    // comparison covers the gem count.
    world.profile.gem = 100;
    EXPECT_EQ(world.Call("MissionPrepareSkip", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // After the preparation time it costs nothing and still draws the islands.
    Missions(world.profile)[1].missionState = MissionState::Preparing;
    // 700 000 ms is past the 675 000 needed.
    Missions(world.profile)[1].startTimestamp = kNowMs - 700000;
    // Cleared so that the islands compared below must come from a new draw; they are equal because
    // the mission id, and with it the seed, is the same.
    Missions(world.profile)[1].candidIslands.reset();
    world.profile.gem = 0;
    EXPECT_EQ(world.Call("MissionPrepareSkip", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Missions(world.profile)[1].candidIslands, skipped.candidIslands);

    for (const char* content : {"1", "2", "-1", "11", "2147483647", "-2147483648"}) {
        ExpectRefused(world, "MissionPrepareSkip", content, CommandStatusCode::Invalid);
    }
}

TEST(MissionClaimResources, CreditsPartsGemsAndCoins) {
    CommandWorld world;
    HarborShipMission& mission = Missions(world.profile)[0];
    mission.missionState = MissionState::Successful;
    // Radar is not in stock and gets a new entry, while part id 0 adds to the first existing one.
    // The Card reward has no counterpart in the expected record, so claiming leaves the card count
    // alone.
    mission.collectedRewards = std::vector<RewardItem>{
        Item(RewardType::Part, static_cast<int>(PartType::Radar), 2), Item(RewardType::Gem, 0, 3),
        Item(RewardType::Coin, 0, 40), Item(RewardType::Card, 1, 9), Item(RewardType::Part, 0, 1)};
    PlayerProfile expected = world.profile;
    Missions(expected)[0].missionState = MissionState::Preparing;
    Missions(expected)[0].collectedRewards->clear();
    // Claiming ends like a failure does, with an empty list and a new preparation period, but with
    // the rewards credited.
    Missions(expected)[0].startTimestamp = kNowMs;
    expected.parts->push_back(Part{PartType::Radar, 2});
    (*expected.parts)[0].amount += 1;
    expected.gem += 3;
    expected.coin += 40;
    std::vector<std::vector<std::string>> reasons;
    const int id = PlayerProfileEx::OnResourceChange.Add(
        [&](const PlayerProfileEx::ResourcesEventData& data) { reasons.push_back(data.Data); });
    EXPECT_EQ(world.Call("MissionClaimResources", "0").Status, CommandStatusCode::Succeeded);
    PlayerProfileEx::OnResourceChange.Remove(id);
    EXPECT_EQ(Json(world.profile), Json(expected));
    // Five rewards raise just two events. The assertion stops the test before reasons[1] would be
    // read out of range.
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[1], (std::vector<std::string>{"Factory", "MissionClaimResources"}));

    // A mission without a collected list grants nothing.
    Missions(world.profile)[1].missionState = MissionState::Successful;
    // An absent list is a different case from an empty one and must not be dereferenced.
    Missions(world.profile)[1].collectedRewards.reset();
    const int coins = world.profile.coin;
    EXPECT_EQ(world.Call("MissionClaimResources", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.coin, coins);
    // Slot 0 is Preparing again, so the same rewards cannot be claimed twice.
    for (const char* content : {"0", "2", "-1", "11", "2147483647", "-2147483648"}) {
        ExpectRefused(world, "MissionClaimResources", content, CommandStatusCode::Invalid);
    }
}

}  // namespace
}  // namespace Korvane::CxShared
