// Whole documents read and written back byte for byte: the configuration bundle of the login
// reply, a factory state with harbor missions in every kind of state, and the market price list.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shared/model/GameConfig.h"
#include "shared/model/factory/BourseConfigDTO.h"
#include "shared/model/factory/FactoryStatus.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;

// Reads in binary mode, so line ends arrive unchanged, and keeps a trailing line break if the file
// has one. A file that cannot be opened is reported with its path and yields an empty string,
// without stopping here. CX_SOURCE_DIR has to be defined by the build as the source root.
std::string ReadGolden(const std::string& name) {
    const std::string path = std::string(CX_SOURCE_DIR) + "/tests/shared/model/golden/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the golden text, writes the value out again and compares the two exactly, so the file
// must already be in the writer's own form, including member order, spacing and number format. A
// difference does not stop the test: the value is still returned for checks on single members.
template <class T>
T ExpectRoundTrip(const std::string& goldenName) {
    const std::string golden = ReadGolden(goldenName);
    T value = Serializer::FromJson<T>(golden);
    EXPECT_EQ(Serializer::ToJson(value), golden) << goldenName;
    return value;
}

TEST(GoldenTest, GameConfigRoundTripsByteForByte) {
    const GameConfig config = ExpectRoundTrip<GameConfig>("GameConfig.json");

    // The text was mapped onto the members, not carried through.
    ASSERT_TRUE(config.gameParam.has_value());
    // A reference into config, valid as long as config lives.
    const GameParam& param = *config.gameParam;
    EXPECT_EQ(param.GetItemConfig(WeaponType::Cannon).name, "Cannon");
    EXPECT_EQ(param.GetItemConfig(WeaponType::FastFreeze).chargeTime, 2.4f);
    // An absent attribute stays an empty optional instead of becoming a default value.
    EXPECT_EQ(param.GetItemConfig(WeaponType::Cannon).attribute, std::nullopt);
    EXPECT_EQ(param.GetItemConfig(WeaponType::Shutgun).ingradientsAndPieces->at(2).type, PartType::Wire);
    EXPECT_FALSE(param.GetItemConfig(WeaponType::HeavyFreeze).ingradientsAndPieces.has_value());
    EXPECT_EQ(param.GetPirateConfig(PirateType::Rider).movementType, MovementType::Air);
    EXPECT_EQ(param.GetRequiredForUpgrade(RarityType::Common).requiredCards->at(13), 5000);
    // The result is a whole number: 250 coins give 2 gems at the rate in the file.
    EXPECT_EQ(param.ResourceConversionRate->ConvertCoinToGem(250), 2);
    // An empty guarantee list and a missing one are different values; chest 0 has the first and
    // chest 2 the second.
    EXPECT_TRUE(param.chestConfigs->at(0).guarantee->empty());
    EXPECT_FALSE(param.chestConfigs->at(2).guarantee.has_value());
    EXPECT_FALSE(param.arenaConfig->at(1).prizes->at(1).Prize.has_value());
    // Find reports a level without a prize as a null pointer, so a present level can be
    // dereferenced directly, as on the next line.
    EXPECT_EQ(param.battlePass->Prizes->at(2).Prizes->Find(BattlePassLevel::Free), nullptr);
    EXPECT_EQ(param.battlePass->Prizes->at(1).Prizes->Find(BattlePassLevel::Gold)->Value, "7");
    EXPECT_TRUE(param.extraConfigs->isSuddenDeathActivated);

    const FactoryConfig& factory = *param.factoryConfig;
    // "L" and "l" are two grades: the lowest and the second.
    EXPECT_EQ(factory.constants->GetShipStatValue(ShipStatType::h, StatValue::L), 50.0f);
    EXPECT_EQ(factory.constants->GetShipStatValue(ShipStatType::h, StatValue::l), 80.0f);
    EXPECT_EQ(factory.shipConfig->Find(HarborShipType::TurboBoat)->GetStatValue(param, ShipStatType::s),
              5.0f);
    EXPECT_EQ(*factory.unlockShip->at(2).Find(PartType::BlueprintShip), 1);
    EXPECT_EQ(*factory.constants->cards->Find(WeaponType::Gatling)->Find(ShipStatType::s), 0.75f);
    EXPECT_EQ(factory.GetSpeedBoost(true), 4.5f);

    ASSERT_TRUE(config.StoreConfig.has_value());
    EXPECT_EQ(config.StoreConfig->ShopItem->size(), 3u);
    EXPECT_EQ(config.TutorialSteps->steps->at(1).stepPos, DialogCrewPos::None);
    EXPECT_EQ(config.Offers->PurchasedPackages->at(1), "coin_pack_1");
}

TEST(GoldenTest, FactoryStatusRoundTripsByteForByte) {
    const FactoryStatus status = ExpectRoundTrip<FactoryStatus>("FactoryStatus.json");
    const HarborShipMission& traveling = status.harborMissions->at(0);
    EXPECT_EQ(traveling.missionState, MissionState::Traveling);
    EXPECT_EQ(traveling.equipedCards->at(1), WeaponType::None);
    // Doubles of this size lie 2^-12, about 0.00024, apart, so four decimals are needed to name
    // exactly this one. Rounding to whole milliseconds or passing through a float would break the
    // round trip.
    EXPECT_EQ(traveling.startTimestamp, 1735689600123.4568);
    // The reward's id is a plain integer, so the part type is cast for the comparison.
    EXPECT_EQ(traveling.collectedRewards->at(0).id, static_cast<int>(PartType::Gold));
    // Null and empty lists stay apart.
    EXPECT_FALSE(status.harborMissions->at(1).equipedCards.has_value());
    EXPECT_TRUE(status.harborMissions->at(3).equipedCards->empty());
    EXPECT_EQ(status.harborMissions->at(4).islandType, HarborIslandType::Locked);
    EXPECT_EQ(status.craftProcesses->at(2).type, PartType::Unlocked);
}

TEST(GoldenTest, BourseConfigRoundTripsByteForByte) {
    const BourseConfigDTO bourse = ExpectRoundTrip<BourseConfigDTO>("BourseConfigDTO.json");
    // Checks that the identifier was really parsed and prints in lower case with hyphens.
    EXPECT_EQ(bourse.id.ToString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(bourse.prices->at(1).t, PartType::TitaniumAlloy);
}

// Compares the start, one inner slot and the end of a newly initialised factory with literal text,
// so that nulls, empty lists and zeros are each written as expected.
TEST(GoldenTest, NewPlayersFactoryWritesItsNullsAndEmptyLists) {
    FactoryStatus status;
    // The fixed seed makes Init repeatable. The literals below belong to seed 0, so a change in
    // what Init draws, or in which order, can change them.
    Random random(0);
    status.Init(random);
    const std::string json = Serializer::ToJson(status);
    // The first slot has an empty collectedRewards list, while slot2 below has null there; the
    // writer must keep them apart.
    const std::string slot0 =
        R"({"lastIndex":0,"missionState":2,"shipType":0,"islandType":0,"candidIslands":[9,1,8],)"
        R"("equipedCards":null,"missionID":"NeedsTutorial","startTimestamp":0.0,"shipHealth":0,)"
        R"("possibleRewards":null,"collectedRewards":[],"speed":0,"luck":0,"radar":0,"power":0,"isTurbo":false})";
    const std::string slot2 =
        R"({"lastIndex":0,"missionState":1,"shipType":3,"islandType":0,"candidIslands":null,)"
        R"("equipedCards":null,"missionID":"59YL349BZS7YTCGQ","startTimestamp":0.0,"shipHealth":0,)"
        R"("possibleRewards":null,"collectedRewards":null,"speed":0,"luck":0,"radar":0,"power":0,"isTurbo":false})";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that also proves slot0 is the first mission.
    EXPECT_EQ(json.rfind(R"({"harborMissions":[)" + slot0 + ",", 0), 0u) << json;
    // Only the presence of this mission is checked, not its position.
    EXPECT_NE(json.find(slot2), std::string::npos) << json;
    const std::string lines =
        R"("marketProcesses":[)"
        R"({"type":-1,"ingredient1":0,"ingredient2":0,"amount":0,"startTimestamp":0.0},)"
        R"({"type":-1,"ingredient1":0,"ingredient2":0,"amount":0,"startTimestamp":0.0},)"
        R"({"type":-1,"ingredient1":0,"ingredient2":0,"amount":0,"startTimestamp":0.0},)"
        R"({"type":-1,"ingredient1":0,"ingredient2":0,"amount":0,"startTimestamp":0.0},)"
        R"({"type":-1,"ingredient1":0,"ingredient2":0,"amount":0,"startTimestamp":0.0},)"
        R"({"type":-1,"ingredient1":0,"ingredient2":0,"amount":0,"startTimestamp":0.0}],"partBluePrints":[]})";
    // Compares the tail of the text: six idle market processes of type -1, then an empty blueprint
    // list and the closing brace.
    EXPECT_EQ(json.substr(json.size() - lines.size()), lines);
}

}  // namespace
}  // namespace Korvane::CxShared
