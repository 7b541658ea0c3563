/*
 * Covers the coin conversion, weapon class matching, the lists looked up by enum position, and the
 * crew values that build on those lists. The trees are filled with just the entries a test needs,
 * so an enum value past the end or an absent list must surface as std::out_of_range. The
 * conversion reports an impossible division as std::domain_error instead.
 */
#include "shared/model/config/GameParam.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/model/config/Crew.h"

namespace Korvane::CxShared {
namespace {

struct CoinCase {
    int coin;
    int expected;
};

// The quotient is truncated toward zero and a zero quotient becomes 1. With a rate of 100, 250
// gives 2 and -250 gives -2, but -50 truncates to 0 and so gives 1.
TEST(ConversionRateTest, ConvertCoinToGemTruncatesAndNeverGivesZero) {
    ConversionRate rate;
    rate.CoinToGem = 100;
    constexpr CoinCase kCases[] = {
        {0, 1}, {99, 1}, {100, 1}, {250, 2}, {-50, 1}, {-99, 1}, {-250, -2}, {2147483647, 21474836},
    };
    for (const CoinCase& c : kCases) {
        EXPECT_EQ(rate.ConvertCoinToGem(c.coin), c.expected) << c.coin;
    }
}

TEST(ConversionRateTest, BrokenRatesAreErrorsNotCrashes) {
    ConversionRate rate;  // CoinToGem 0, as a configuration missing the member reads
    EXPECT_THROW(rate.ConvertCoinToGem(10), std::domain_error);
    rate.CoinToGem = -1;
    // A negative rate is divided by as it stands; it is not an error in itself.
    EXPECT_EQ(rate.ConvertCoinToGem(5), -5);
    // The smallest int divided by -1 would be 2147483648, one more than an int can hold. It is
    // written as a subtraction because the literal 2147483648 does not fit in an int.
    EXPECT_THROW(rate.ConvertCoinToGem(-2147483647 - 1), std::domain_error);
}

// A tree whose items are indexed by WeaponType up to Cannon, with the given classes.
GameParam TreeWithItemClasses(std::initializer_list<ItemClass> classes) {
    GameParam param;
    param.items.emplace();
    for (ItemClass itemClass : classes) {
        // Position is the key: the first class passed in belongs to Shutgun and the second to
        // Cannon.
        ItemConfig item;
        item.itemClass = itemClass;
        param.items->push_back(item);
    }
    return param;
}

TEST(GameParamTest, MatchClass) {
    // Shutgun is a Weapon, Cannon a Tower; Base and BaseTower have no entries at all.
    const GameParam param = TreeWithItemClasses({ItemClass::Weapon, ItemClass::Tower});
    struct Case {
        WeaponType type;
        ItemClass target;
        bool expected;
    };
    // The rows pin the order of the decisions. Base kinds are refused first, even against All; All
    // then accepts the rest without reading an entry; a real class is compared with the item's
    // entry last.
    constexpr Case kCases[] = {
        {WeaponType::Base, ItemClass::All, false},      {WeaponType::BaseTower, ItemClass::All, false},
        {WeaponType::Base, ItemClass::Base, false},     {WeaponType::Cannon, ItemClass::All, true},
        {WeaponType::Gatling, ItemClass::All, true},  // All needs no entry
        {WeaponType::None, ItemClass::All, true},       {WeaponType::Cannon, ItemClass::Tower, true},
        {WeaponType::Cannon, ItemClass::Weapon, false}, {WeaponType::Shutgun, ItemClass::Weapon, true},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(param.MatchClass(c.type, c.target), c.expected)
            << static_cast<int>(c.type) << " " << static_cast<int>(c.target);
    }
    // A kind without an entry cannot be matched against a real class.
    EXPECT_THROW(param.MatchClass(WeaponType::Gatling, ItemClass::Tower), std::out_of_range);
    EXPECT_THROW(param.MatchClass(WeaponType::None, ItemClass::Tower), std::out_of_range);
    EXPECT_THROW(GameParam{}.MatchClass(WeaponType::Cannon, ItemClass::Tower), std::out_of_range);
}

TEST(GameParamTest, PositionalListsAreBoundsChecked) {
    GameParam param;
    // None of the four lists has been emplaced yet, so even the first position must throw.
    EXPECT_THROW(param.GetItemConfig(WeaponType::Shutgun), std::out_of_range);
    EXPECT_THROW(param.GetPirateConfig(PirateType::Sawman), std::out_of_range);
    EXPECT_THROW(param.GetCrewConfig(CrewType::CommonShooter1), std::out_of_range);
    EXPECT_THROW(param.GetRequiredForUpgrade(RarityType::Common), std::out_of_range);

    // This makes two default entries, for Shutgun and Cannon, which leaves FastFreeze at position
    // 2 just past the end.
    param.items.emplace(2);
    (*param.items)[1].mana = 4;
    param.pirates.emplace(1);
    (*param.pirates)[0].speed = 1.5f;
    param.crews.emplace(1);
    (*param.crews)[0].avatar = "shooter";
    param.requiredForUpgrade.emplace(2);
    (*param.requiredForUpgrade)[1].requiredCards = std::vector<int>{2, 4};

    EXPECT_EQ(param.GetItemConfig(WeaponType::Cannon).mana, 4);
    EXPECT_THROW(param.GetItemConfig(WeaponType::None), std::out_of_range);
    EXPECT_THROW(param.GetItemConfig(WeaponType::FastFreeze), std::out_of_range);
    EXPECT_EQ(param.GetPirateConfig(PirateType::Sawman).speed, 1.5f);
    EXPECT_THROW(param.GetPirateConfig(PirateType::Rider), std::out_of_range);
    EXPECT_EQ(param.GetCrewConfig(CrewType::CommonShooter1).avatar, "shooter");
    EXPECT_THROW(param.GetCrewConfig(CrewType::CommonShooter2), std::out_of_range);
    // Requirements sit at rarity - 1: Rare is entry 1, None has no entry.
    EXPECT_EQ(param.GetRequiredForUpgrade(RarityType::Rare).requiredCards->at(1), 4);
    // Subtracting 1 from None gives position -1, which must be refused rather than used as an
    // index. Epic lands on position 2, past the two entries.
    EXPECT_THROW(param.GetRequiredForUpgrade(RarityType::None), std::out_of_range);
    EXPECT_THROW(param.GetRequiredForUpgrade(RarityType::Epic), std::out_of_range);
}

TEST(CrewTest, DefaultsStateAndBoosts) {
    GameParam param;
    param.crews.emplace(3);
    // Position 2 is the one CommonAgile1 reads below. Its boosts all differ, so a getter that
    // reads the wrong field is noticed.
    CrewConfig& agile = (*param.crews)[2];
    agile.cooldownBoost = 0.5f;
    agile.damageBoost = 0.25f;
    agile.healthBoost = 2.0f;
    agile.clevernessBoost = 0.75f;
    agile.speedBoost = 0.1f;

    Crew crew;
    EXPECT_EQ(crew.getGunId(), -1);
    EXPECT_EQ(crew.getHealth(), 1.0f);
    EXPECT_EQ(crew.getState(), Crew::State::None);
    EXPECT_FALSE(crew.isAutoFire());

    crew.crewType = CrewType::CommonAgile1;
    EXPECT_EQ(crew.getCoolDownBoost(param), 0.5f);
    EXPECT_EQ(crew.getDamageBoost(param), 0.25f);
    EXPECT_EQ(crew.getHealthBoost(param), 2.0f);
    EXPECT_EQ(crew.getCleverness(param), 0.75f);
    // The speed boost is configured as an increment and returned as a factor, 0.1 + 1.0, whereas
    // the other four values come back as stored.
    EXPECT_EQ(crew.getSpeedBoost(param), 0.1f + 1.0f);

    crew.setState(Crew::State::Moving);
    crew.setGunId(7);
    // The gun id stays 7 through both checks, so the change of state alone turns the crew
    // available.
    EXPECT_FALSE(crew.isAvailable());
    crew.setState(Crew::State::Deployed);
    EXPECT_TRUE(crew.isAvailable());
    // Resetting must undo both the gun and the state, returning them to the values of a fresh
    // crew.
    crew.reset();
    EXPECT_EQ(crew.getGunId(), -1);
    EXPECT_EQ(crew.getState(), Crew::State::None);

    crew.crewType = CrewType::CommonSmart3;  // beyond the three configured crews
    EXPECT_THROW(crew.getSpeedBoost(param), std::out_of_range);
}

}  // namespace
}  // namespace Korvane::CxShared
