// The owned card's upgrade and craft lookups in the configuration tree.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/Part.h"
#include "shared/model/profile/Item.h"

namespace Korvane::CxShared {
namespace {

Part MakePart(PartType type, int amount) {
    Part part;
    part.type = type;
    part.amount = amount;
    return part;
}

// Builds a tree with entries for Shutgun, Cannon and FastFreeze, in that order, and upgrade tables
// for Common and Rare. The gaps are deliberate test material: FastFreeze has neither a rarity
// table nor a parts list, and Gatling has no entry at all.
class ItemLookups : public ::testing::Test {
protected:
    void SetUp() override {
        param.items.emplace(3);
        ItemConfig& shutgun = (*param.items)[0];
        shutgun.rarityType = RarityType::Common;
        shutgun.ingradientsAndPieces = std::vector<Part>{
            MakePart(PartType::Gear, 9), MakePart(PartType::Wire, 3), MakePart(PartType::Lens, 5)};
        // Two parts are one too few for getIngredients, which needs three.
        ItemConfig& cannon = (*param.items)[1];
        cannon.rarityType = RarityType::Rare;
        cannon.ingradientsAndPieces =
            std::vector<Part>{MakePart(PartType::Gear, 1), MakePart(PartType::Chip, 2)};
        (*param.items)[2].rarityType = RarityType::None;

        // Entry 0 serves Common and entry 1 Rare. The level indexes requiredCards directly, so the
        // leading 0 belongs to level 0.
        param.requiredForUpgrade.emplace(2);
        (*param.requiredForUpgrade)[0].requiredCards = std::vector<int>{0, 2, 4, 10};
        (*param.requiredForUpgrade)[1].requiredCards = std::vector<int>{0, 1, 3};
    }

    Item Card(WeaponType type, int level) const {
        Item item;
        item.weaponType = type;
        item.level = level;
        return item;
    }

    GameParam param;
};

// The weapon type finds the item, its rarity finds the table and the level finds the number:
// Shutgun is Common, so level 3 reads {0, 2, 4, 10}[3], which is 10.
TEST_F(ItemLookups, RequiredCardsComeFromTheRarityTableAtTheLevel) {
    EXPECT_EQ(Card(WeaponType::Shutgun, 1).getRequiredCards(param), 2);
    EXPECT_EQ(Card(WeaponType::Shutgun, 3).getRequiredCards(param), 10);
    EXPECT_EQ(Card(WeaponType::Cannon, 2).getRequiredCards(param), 3);
}

TEST_F(ItemLookups, RequiredCardsOutsideTheTablesAreErrors) {
    // The Common table ends at index 3, so level 4 is the first one past it.
    EXPECT_THROW((void)Card(WeaponType::Shutgun, 4).getRequiredCards(param), std::out_of_range);
    EXPECT_THROW((void)Card(WeaponType::Shutgun, -1).getRequiredCards(param), std::out_of_range);
    EXPECT_THROW((void)Card(WeaponType::FastFreeze, 1).getRequiredCards(param), std::out_of_range)
        << "rarity None has no table";
    EXPECT_THROW((void)Card(WeaponType::Gatling, 1).getRequiredCards(param), std::out_of_range)
        << "a kind without an items entry";
    EXPECT_THROW((void)Card(WeaponType::None, 1).getRequiredCards(param), std::out_of_range);
}

// The first configured part, Gear, is left out and the other two are multiplied by 2 to the power
// of level - 1: at level 4, wire is 3 * 8 = 24 and lens 5 * 8 = 40. Level 0 gives 0, not half.
TEST_F(ItemLookups, IngredientsDoublePerLevelWithoutTouchingTheConfiguration) {
    const struct {
        int level;
        int wire;
        int lens;
    } cases[] = {{1, 3, 5}, {2, 6, 10}, {4, 24, 40}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto ingredients = Card(WeaponType::Shutgun, c.level).getIngredients(param);
        ASSERT_EQ(ingredients.size(), 2u);
        EXPECT_EQ(ingredients[0].type, PartType::Wire);
        EXPECT_EQ(ingredients[0].amount, c.wire);
        EXPECT_EQ(ingredients[1].type, PartType::Lens);
        EXPECT_EQ(ingredients[1].amount, c.lens);
    }
    // Had a call scaled the configured parts in place, these amounts would have changed and later
    // calls would have compounded the error.
    const auto& configured = *(*param.items)[0].ingradientsAndPieces;
    EXPECT_EQ(configured[1].amount, 3);
    EXPECT_EQ(configured[2].amount, 5);
}

TEST_F(ItemLookups, IngredientsNeedThreeEntriesAndASaneLevel) {
    EXPECT_THROW((void)Card(WeaponType::Cannon, 1).getIngredients(param), std::out_of_range);
    EXPECT_THROW((void)Card(WeaponType::FastFreeze, 1).getIngredients(param), std::out_of_range)
        << "no parts list";
    EXPECT_THROW((void)Card(WeaponType::Shutgun, 33).getIngredients(param), std::out_of_range);
    // 3 * 2^30 is 3221225472, too large for an int, and the expected result is the wrapped value
    // -1073741824. The shift is done on an unsigned number to keep it well defined.
    EXPECT_EQ(Card(WeaponType::Shutgun, 31).getIngredients(param)[0].amount, static_cast<int>(3u << 30));
}

}  // namespace
}  // namespace Korvane::CxShared
