// The card, unit and crew tables and the progression tables of the configuration tree: every
// list the rules index by enum value has every entry, and every card can be played.

#include <gtest/gtest.h>

#include <set>

#include "tests/assets/ContentFiles.h"
#include "tests/assets/ContentRules.h"

namespace Korvane::CxShared::ContentTest {
namespace {

TEST(ItemContent, ListsIndexedByEnumValueHaveAnEntryForEveryValue) {
    const GameParam& param = Param();
    ASSERT_TRUE(param.items && param.pirates && param.crews && param.requiredForUpgrade);
    ASSERT_EQ(param.items->size(), static_cast<std::size_t>(kWeaponTypeCount));
    for (int i = 0; i < kWeaponTypeCount; ++i) {
        // Names carry a four-letter prefix: the card portrait is named after the rest.
        EXPECT_EQ(param.items->at(i).name, "Itm_" + NameOf(static_cast<WeaponType>(i))) << i;
    }
    ASSERT_EQ(param.pirates->size(), static_cast<std::size_t>(kPirateTypeCount));
    for (int i = 0; i < kPirateTypeCount; ++i) {
        EXPECT_EQ(static_cast<int>(param.pirates->at(i).pirateType), i);
        EXPECT_EQ(param.pirates->at(i).name, NameOf(static_cast<PirateType>(i)));
    }
    EXPECT_EQ(param.crews->size(), static_cast<std::size_t>(kCrewTypeCount));
    EXPECT_EQ(param.requiredForUpgrade->size(), 4u);  // Common .. Legendary
}

TEST(ItemContent, KindsWithoutBattleLogicAreMarkedUnavailable) {
    // The item factory gives these kinds no class of their own: as cards they would never act.
    const GameParam& param = Param();
    for (WeaponType kind : {WeaponType::Shutgun, WeaponType::HeavyFreeze, WeaponType::Decharger,
                            WeaponType::AntiMissile, WeaponType::SolidShield, WeaponType::TieHead}) {
        EXPECT_EQ(param.GetItemConfig(kind).itemClass, ItemClass::Unavailable) << NameOf(kind);
    }
    EXPECT_EQ(param.GetItemConfig(WeaponType::Base).itemClass, ItemClass::Base);
    // The base towers fire through the tower logic, which only runs for the Tower class.
    EXPECT_EQ(param.GetItemConfig(WeaponType::BaseTower).itemClass, ItemClass::Tower);
    EXPECT_EQ(Cards(param).size(), 32u);
}

TEST(ItemContent, EveryCardIsPlayableAndUnlocksInAnArena) {
    const GameParam& param = Param();
    const int arenas = static_cast<int>(param.arenaConfig->size());
    for (WeaponType kind : Cards(param)) {
        SCOPED_TRACE(NameOf(kind));
        const ItemConfig& c = param.GetItemConfig(kind);
        EXPECT_NE(c.rarityType, RarityType::None);
        EXPECT_GE(c.unlockLevel, 1);
        EXPECT_LE(c.unlockLevel, arenas);
        // Mana starts at 10 and never exceeds 20: every card is affordable from the start.
        EXPECT_GE(c.mana, 1);
        EXPECT_LE(c.mana, 10);
        EXPECT_GT(c.health, 0.0f);
        switch (c.itemClass) {
            case ItemClass::Tower:
                EXPECT_GT(c.deviceDamage, 0.0f);
                EXPECT_GT(c.chargeTime, 0.0f);
                EXPECT_GT(c.range, 0.0f);
                break;
            case ItemClass::Weapon:
                EXPECT_GT(c.deviceDamage, 0.0f);
                EXPECT_GE(c.firesPerCargoLoad, 1);
                EXPECT_GT(c.bulletSpeed, 0.0f);
                EXPECT_GT(c.chargeTime, 0.0f);
                break;
            case ItemClass::System:
                EXPECT_GT(c.chargeTime, 0.0f);
                break;
            case ItemClass::TrainingCamp: {
                EXPECT_GE(c.firesPerCargoLoad, 1);
                const PirateConfig& unit = param.GetPirateConfig(c.pirateType);
                EXPECT_GT(unit.health, 0.0f);
                EXPECT_GT(unit.speed, 0.0f);
                EXPECT_GT(unit.coolDown, 0.0f);
                EXPECT_NE(c.pirateType, PirateType::TieHead);  // the tie-breaker's own unit
                break;
            }
            default:
                ADD_FAILURE() << "a card of class " << NameOf(c.itemClass);
        }
    }
}

TEST(ItemContent, SystemsCarryTheValuesTheirLogicDividesBy) {
    const GameParam& param = Param();
    // Drains divide by these: a zero would end a system on its first tick or never.
    const ItemConfig& shield = param.GetItemConfig(WeaponType::BubbleShield);
    EXPECT_GT(shield.addChargeTime * static_cast<float>(shield.firesPerCargoLoad), 0.0f);
    EXPECT_GT(param.GetItemConfig(WeaponType::Booster).endurance, 0.0f);
    // Heals are negative damage; the boost multiplies.
    EXPECT_LT(param.GetItemConfig(WeaponType::Healer).deviceDamage, 0.0f);
    EXPECT_LT(param.GetItemConfig(WeaponType::Repair).deviceDamage, 0.0f);
    EXPECT_GT(param.GetItemConfig(WeaponType::Booster).deviceDamage, 1.0f);
    EXPECT_GT(param.GetItemConfig(WeaponType::Booster).addChargeTime, 0.0f);
    EXPECT_LT(param.GetItemConfig(WeaponType::Booster).addChargeTime, 1.0f);
    for (WeaponType kind : {WeaponType::Healer, WeaponType::Repair, WeaponType::BubbleShield}) {
        EXPECT_GE(param.GetItemConfig(kind).firesPerCargoLoad, 1) << NameOf(kind);
    }
    EXPECT_LT(param.GetPirateConfig(PirateType::Ampulance).damage, 0.0f);  // the medic heals
}

TEST(ItemContent, UpgradeTablesCoverEveryLevelOfEveryRarity) {
    const GameParam& param = Param();
    for (int r = 1; r <= 4; ++r) {
        const auto rarity = static_cast<RarityType>(r);
        SCOPED_TRACE(NameOf(rarity));
        const RequiredForUpgrade& table = param.GetRequiredForUpgrade(rarity);
        for (const auto* list :
             {&table.requiredCards, &table.requiredCoins, &table.requiredXP, &table.requiredTrophy}) {
            ASSERT_TRUE(list->has_value());
            // The chest roll reads entries 12 and 13; a card at the top level still looks up its own.
            EXPECT_GE((*list)->size(), static_cast<std::size_t>(kTopLevel + 1));
        }
        const auto& cards = *table.requiredCards;
        const auto& coins = *table.requiredCoins;
        for (int level = MinimumLevel(rarity); level < kTopLevel; ++level) {
            EXPECT_GT(cards[level], 0) << level;
            if (level > MinimumLevel(rarity)) {
                EXPECT_GE(cards[level], cards[level - 1]) << level;
                EXPECT_GE(coins[level], coins[level - 1]) << level;
            }
        }
        // No card collects the entry at the top level: the top level is never left.
        EXPECT_GT(cards[kTopLevel], 100000);
    }
    const auto& gained = *param.gainedXPForUpgradeLevels;
    ASSERT_GE(gained.size(), static_cast<std::size_t>(kTopLevel));
    for (int level = 2; level <= kTopLevel; ++level)
        EXPECT_GT(gained[level - 1], 0) << level;
}

TEST(ItemContent, PlayerLevelsStartAtZeroAndRise) {
    const auto& thresholds = *Param().requiredXPForLevels;
    ASSERT_EQ(thresholds.size(), static_cast<std::size_t>(kTopLevel));
    EXPECT_EQ(thresholds[0], 0);
    for (std::size_t i = 1; i < thresholds.size(); ++i)
        EXPECT_GT(thresholds[i], thresholds[i - 1]) << i;
}

TEST(ItemContent, CrewEntriesFollowTheirType) {
    const auto& crews = *Param().crews;
    std::set<std::string> avatars;
    for (int i = 0; i < kCrewTypeCount; ++i) {
        EXPECT_EQ(crews[i].avatar, "Crew_" + NameOf(static_cast<CrewType>(i)));
        avatars.insert(crews[i].avatar.value_or(""));
    }
    EXPECT_EQ(avatars.size(), static_cast<std::size_t>(kCrewTypeCount));
}

TEST(ItemContent, SettingsTheRulesDivideByArePositive) {
    const GameParam& param = Param();
    EXPECT_GT(param.ResourceConversionRate->CoinToGem, 0);
    EXPECT_GT(param.gemToKeyRatio, 0.0f);
    EXPECT_GT(param.healthRegenerationFactor, 0.0f);
    EXPECT_LT(param.healthRegenerationFactor, 0.01f);  // a placed tower lasts about a minute unhurt
    EXPECT_EQ(param.cdnBaseUrl, "");
    EXPECT_GE(param.botConfig->emoteProbability, 0.0f);
    EXPECT_LE(param.botConfig->emoteProbability, 1.0f);
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
