// Paying keys or gems to open a chest (the server's rule).

#include <gtest/gtest.h>

#include "shared/net/records/RewardRecords.h"
#include "shared/rules/RewardTools.h"
#include "shared/rules/RuleError.h"
#include "tests/shared/rules/RulesFixture.h"

namespace Korvane::CxShared {
namespace {

using Testing::Json;

// Checks how RewardTools::SinkPrice charges a profile for opening a chest. The tests build a
// request, usually with ChestRequest, and send it through a SinkWorld, then compare the returned
// flag with the balances left in the profile. Slot chests are paid with keys, gems covering the
// missing ones, while shop chests are paid with gems. A price that cannot be met gives false and
// leaves the balances alone, whereas a bad slot number or a request for something other than a
// chest raises RuleError.
GiveRewardsRequest ChestRequest(ChestType type, int slot) {
    GiveRewardsRequest request;
    request.Reason = RewardReason::Chest;
    GiveRewardChestData data;
    data.Type = type;
    data.Id = slot;
    request.AddData(data);
    return request;
}

// Sink changes the profile held here, so successive calls on one SinkWorld see the balances and
// slots left by earlier ones.
struct SinkWorld {
    GameParam param = Testing::MakeGameParam();  // Giant costs 5 keys; 4 gems per missing key
    PlayerProfile profile = Testing::MakeProfile();
    StoreConfig store = Testing::MakeStoreConfig();  // CHEST_SHOP_1 costs 30 gems

    bool Sink(const GiveRewardsRequest& request) {
        return RewardTools::SinkPrice(request, profile, param, store);
    }
};

TEST(SinkPrice, KeysOrGemsForMissingKeysOpenASlotChest) {
    const struct {
        int keys;
        int gems;
        bool paid;
        int keysAfter;
        int gemsAfter;
    } cases[] = {
        {5, 0, true, 0, 0},                           // keys enough
        {7, 3, true, 2, 3},    {3, 20, true, 0, 12},  // 2 keys missing: 8 gems
        {3, 8, true, 0, 0},    {3, 7, false, 3, 7},   // floor(7 / 4) + 3 < 5
        {0, 19, false, 0, 19},
    };
    for (const auto& c : cases) {
        // Paying alters keys, gems and the slot, so a row must not inherit the previous row's
        // world. In the last row 5 missing keys need 20 gems, and 19 is one short.
        SinkWorld world;
        world.profile.keys = c.keys;
        world.profile.gem = c.gems;
        // Taken after the balances are set, so a refused payment can be compared over the whole
        // profile and a partial charge would show.
        const std::string before = Json(world.profile);
        EXPECT_EQ(world.Sink(ChestRequest(ChestType::Giant, 2)), c.paid) << c.keys << " " << c.gems;
        EXPECT_EQ(world.profile.keys, c.keysAfter);
        EXPECT_EQ(world.profile.gem, c.gemsAfter);
        // A paid chest leaves its slot empty; a refused one stays where it was.
        EXPECT_EQ((*world.profile.chests)[2].chestType, c.paid ? ChestType::None : ChestType::Giant);
        if (!c.paid) {
            EXPECT_EQ(Json(world.profile), before);
        }
    }
}

TEST(SinkPrice, ThePriceIsTheSlotsOwnChest) {
    SinkWorld world;  // slot 0 holds a Bronze chest (3 keys), whatever the request names
    world.profile.keys = 3;
    EXPECT_TRUE(world.Sink(ChestRequest(ChestType::Tutorial, 0)));
    EXPECT_EQ(world.profile.keys, 0);
    // An empty slot is an ordinary refusal and gives false, while the slot numbers 3 and -1 below
    // are errors and throw.
    EXPECT_FALSE(world.Sink(ChestRequest(ChestType::Bronze, 1)));  // an empty slot
    EXPECT_THROW(world.Sink(ChestRequest(ChestType::Bronze, 3)), RuleError);
    EXPECT_THROW(world.Sink(ChestRequest(ChestType::Bronze, -1)), RuleError);
}

TEST(SinkPrice, AShopChestCostsItsCatalogueGems) {
    SinkWorld world;
    world.profile.gem = 30;
    EXPECT_TRUE(world.Sink(ChestRequest(ChestType::ChestShop_1, 0)));
    EXPECT_EQ(world.profile.gem, 0);
    // The first purchase used up the 30 gems, so the same request now fails.
    EXPECT_FALSE(world.Sink(ChestRequest(ChestType::ChestShop_1, 0)));
    // With plenty of gems, the two refusals below cannot come from a short balance.
    world.profile.gem = 1000;
    EXPECT_FALSE(world.Sink(ChestRequest(ChestType::ChestShop_2, 0)));  // not in the catalogue
    EXPECT_FALSE(world.Sink(ChestRequest(ChestType::CrownChest, 0)));
    EXPECT_EQ(world.profile.gem, 1000);

    GiveRewardsRequest notAChest;
    notAChest.Reason = RewardReason::DailyTask;
    notAChest.Data = R"({"IsDaily":true})";
    EXPECT_THROW(world.Sink(notAChest), RuleError);
    EXPECT_TRUE(RewardTools::IsMenuChest(ChestType::Tutorial));
    EXPECT_FALSE(RewardTools::IsMenuChest(ChestType::ChestShop_1));
}

}  // namespace
}  // namespace Korvane::CxShared
