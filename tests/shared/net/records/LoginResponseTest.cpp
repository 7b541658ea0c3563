// The login reply: the player record and the whole configuration bundle in one body.
#include <gtest/gtest.h>

#include <string>

#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/model/ModelTestSupport.h"

namespace Korvane::CxShared {
namespace {

using ModelTest::ReadGolden;
using Serialization::Serializer;

// The file must already be in the writer's own form: a changed member order, a dropped member or
// another number format makes the texts differ.
TEST(LoginResponseGolden, ReadsAndWritesBackByteForByte) {
    const std::string golden = ReadGolden("login_response.json");
    const auto response = Serializer::FromJson<LoginResponse>(golden);
    EXPECT_EQ(Serializer::ToJson(response), golden);
}

TEST(LoginResponseGolden, CarriesTheRecordAndEveryCatalogue) {
    // The response must stay in scope for the whole test, because config and param below are
    // references into it and copy nothing.
    const auto response = Serializer::FromJson<LoginResponse>(ReadGolden("login_response.json"));
    EXPECT_EQ(response.status, ResponseCode::Successfull);
    // Each optional level is asserted before the checks reach through it, so a missing catalogue
    // ends the test with a failure instead of a null dereference.
    ASSERT_TRUE(response.playerProfile);
    EXPECT_EQ(response.playerProfile->hid, "K7Q2M9XA");
    ASSERT_TRUE(response.gameConfig);
    const GameConfig& config = *response.gameConfig;

    ASSERT_TRUE(config.gameParam);
    const GameParam& param = *config.gameParam;
    EXPECT_EQ(param.GetItemConfig(WeaponType::Cannon).rarityType, RarityType::Epic);
    // Exact float equality is meant here: the small value written in exponent form must parse to
    // the same float as the literal.
    EXPECT_EQ(param.GetItemConfig(WeaponType::Cannon).hullDamage, 1e-05f);
    ASSERT_TRUE(param.factoryConfig && param.factoryConfig->shipConfig);
    EXPECT_TRUE(param.factoryConfig->shipConfig->ContainsKey(HarborShipType::GiantCargo));
    ASSERT_TRUE(param.battlePass && param.battlePass->Prizes);
    // The second entry has a Prizes dictionary without a Free key. ContainsKey asks about the key
    // without needing a value for it.
    EXPECT_FALSE((*param.battlePass->Prizes)[1].Prizes->ContainsKey(BattlePassLevel::Free));

    ASSERT_TRUE(config.StoreConfig && config.StoreConfig->ShopItem);
    EXPECT_EQ((*config.StoreConfig->ShopItem)[0].Currency, ShopCurrency::RealMoney);
    EXPECT_EQ(config.StoreConfig->PiggyBank->Discount, 50);
    ASSERT_TRUE(config.TutorialSteps && config.TutorialSteps->steps);
    EXPECT_EQ((*config.TutorialSteps->steps)[1].stepKey, "A_Chest_Click");
    ASSERT_TRUE(config.Offers && config.Offers->StarterPack);
    EXPECT_EQ(config.Offers->StarterPack->size(), 2u);
    EXPECT_EQ(config.Offers->SpecialEvent->front().Data->Entries->back().Type, OfferSpecialEventType::Popup);
    // Duration is compared as a double, and 172800000 is a whole number that a double holds
    // exactly.
    EXPECT_EQ(config.Offers->ArenaPack->front().Data->Duration, 172800000.0);
}

// A body with nothing but a status must leave both large members empty instead of building default
// ones. Writing the record back still names them, as explicit nulls, so the output is longer than
// the input.
TEST(LoginResponse, FailedLoginCarriesNothingElse) {
    const auto response = Serializer::FromJson<LoginResponse>(R"({"status":1})");
    EXPECT_EQ(response.status, ResponseCode::Failed);
    EXPECT_FALSE(response.playerProfile);
    EXPECT_FALSE(response.gameConfig);
    EXPECT_EQ(Serializer::ToJson(response), R"({"status":1,"playerProfile":null,"gameConfig":null})");
}

}  // namespace
}  // namespace Korvane::CxShared
