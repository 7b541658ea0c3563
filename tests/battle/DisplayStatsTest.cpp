// The display stats of the item kinds and the text formatting of the stat records.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "battle/BattleState.h"
#include "battle/ItemFactory.h"
#include "battle/camps/Camp.h"
#include "battle/display/ItemInfoStat.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using S = ItemInfoStat;
using DeckSelectionV2::InfoPanel::FormatFixed;

struct Row {
    enum Kind { Float, Int, Text };
    S type;
    Kind kind;
    // Int rows store their number as a float too, so one comparison serves both numeric kinds.
    // Text rows put 0 here as a filler.
    float value;       // numeric rows
    std::string text;  // GetValue() with the null translation
};

// A card at a level, the offset passed to GetItemDisplayStats, and the rows expected back in
// order. The offset counts on top of the card's level: a DefenceTower at level 1 has 40000 health,
// and with offset 1 it has 44000, a tenth more. Steps compound, so the BaseTower's 72600 at level
// 3 becomes 79860 with offset 1.
struct StatCase {
    WeaponType kind;
    int level;
    int levelOffset;
    std::vector<Row> rows;
};

// Values from the test configuration (tests/battle/data/test_game_param.json).
const StatCase kTowerCases[] = {
    {WeaponType::DefenceTower,
     1,
     0,
     {
         {S::Health, Row::Float, 40000.0f, "40000 "},
         {S::Damage, Row::Float, 900.0f, "900 "},
         {S::DamagePerSec, Row::Float, 1800.0f, "1800 "},
         {S::Range, Row::Float, 12.0f, "12 "},
         {S::FireRate, Row::Float, 0.5f, "0.5 UI/UIE_Time_Second"},
     }},
    {WeaponType::DefenceTower,
     1,
     1,
     {
         {S::Health, Row::Float, 44000.0f, "44000 "},
         {S::Damage, Row::Float, 990.000061f, "990 "},
         {S::DamagePerSec, Row::Float, 1980.00012f, "1980 "},
         {S::Range, Row::Float, 12.0f, "12 "},
         {S::FireRate, Row::Float, 0.5f, "0.5 UI/UIE_Time_Second"},
     }},
    {WeaponType::BaseTower,
     3,
     0,
     {
         {S::Health, Row::Float, 72600.0078f, "72600 "},
         {S::Range, Row::Float, 12.0f, "12 "},
         {S::Damage, Row::Float, 1452.0f, "1452 "},
         {S::FireRate, Row::Float, 0.899999976f, "0.9 UI/UIE_Time_Second"},
         {S::DamagePerSec, Row::Float, 1613.33337f, "1613 "},
     }},
    {WeaponType::BaseTower,
     3,
     1,
     {
         {S::Health, Row::Float, 79860.0078f, "79860 "},
         {S::Range, Row::Float, 12.0f, "12 "},
         {S::Damage, Row::Float, 1597.20007f, "1597 "},
         {S::FireRate, Row::Float, 0.899999976f, "0.9 UI/UIE_Time_Second"},
         {S::DamagePerSec, Row::Float, 1774.66675f, "1774 "},
     }},
    {WeaponType::LaserTower,
     2,
     0,
     {
         {S::Health, Row::Float, 38500.0f, "38500 "},
         {S::MinDamage, Row::Float, 220.0f, "220 "},
         {S::MaxDamage, Row::Float, 4400.0f, "4400 "},
         {S::Range, Row::Float, 12.0f, "12 "},
         {S::FireRate, Row::Float, 2.5f, "2.5 "},
     }},
    {WeaponType::FreezeTower,
     1,
     1,
     {
         {S::Health, Row::Float, 33000.0f, "33000 "},
         {S::Damage, Row::Float, 660.000061f, "660 "},
         {S::DamagePerSec, Row::Float, 660.000061f, "660 "},
         {S::FreezeTime, Row::Float, 2.0f, "2 UI/UIE_Time_Second"},
         {S::Range, Row::Float, 11.0f, "11 "},
         {S::FireRate, Row::Float, 1.0f, "1 UI/UIE_Time_Second"},
     }},
    {WeaponType::BazookaTower,
     1,
     0,
     {
         {S::Health, Row::Float, 35000.0f, "35000 "},
         {S::AreaDamage, Row::Float, 2500.0f, "2500 "},
         {S::Range, Row::Float, 14.0f, "14 "},
         {S::FireRate, Row::Float, 2.0f, "2 UI/UIE_Time_Second"},
     }},
    {WeaponType::FlameTower,
     1,
     1,
     {
         {S::Health, Row::Float, 44000.0f, "44000 "},
         {S::DamagePerSec, Row::Float, 1283.33325f, "1283 "},
         {S::Range, Row::Float, 6.0f, "6 "},
     }},
};
// TotalDamage is the damage of one bullet times BulletCount: Gatling at level 2 gives 880 x 12 =
// 10560, and with offset 1 it gives 968 x 12 = 11616. Damage grows with the level while
// BulletCount and Duration stay the same. FastFreeze at 1996.5 is shown as "1996 " because numbers
// from ten up lose their fraction instead of being rounded.
const StatCase kWeaponCases[] = {
    {WeaponType::Cannon,
     1,
     0,
     {
         {S::Damage, Row::Float, 4500.0f, "4500 "},
         {S::BulletCount, Row::Int, 3.0f, "3"},
     }},
    {WeaponType::Cannon,
     1,
     1,
     {
         {S::Damage, Row::Float, 4950.0f, "4950 "},
         {S::BulletCount, Row::Int, 3.0f, "3"},
     }},
    {WeaponType::FastFreeze,
     3,
     1,
     {
         {S::Damage, Row::Float, 1996.50024f, "1996 "},
         {S::StunAmount, Row::Float, 3.0f, "3 UI/UIE_Time_Second"},
         {S::BulletCount, Row::Int, 2.0f, "2"},
     }},
    {WeaponType::Gatling,
     2,
     0,
     {
         {S::Damage, Row::Float, 880.0f, "880 "},
         {S::TotalDamage, Row::Float, 10560.001f, "10560 "},
         {S::BulletCount, Row::Int, 12.0f, "12"},
         {S::Duration, Row::Float, 1.80000007f, "1.8 UI/UIE_Time_Second"},
     }},
    {WeaponType::Gatling,
     2,
     1,
     {
         {S::Damage, Row::Float, 968.0f, "968 "},
         {S::TotalDamage, Row::Float, 11616.0f, "11616 "},
         {S::BulletCount, Row::Int, 12.0f, "12"},
         {S::Duration, Row::Float, 1.80000007f, "1.8 UI/UIE_Time_Second"},
     }},
    {WeaponType::Parasite,
     1,
     0,
     {
         {S::TotalDamage, Row::Float, 6000.0f, "6000 "},
         {S::Duration, Row::Float, 2.0f, "2 UI/UIE_Time_Second"},
     }},
    {WeaponType::RainRocket,
     1,
     1,
     {
         {S::Damage, Row::Float, 3850.0f, "3850 "},
         {S::TotalDamage, Row::Float, 11550.0f, "11550 "},
         {S::BulletCount, Row::Int, 3.0f, "3"},
     }},
    {WeaponType::RocketLauncher,
     1,
     0,
     {
         {S::Damage, Row::Float, 6000.0f, "6000 "},
         {S::SideDamage, Row::Float, 1800.00012f, "1800 "},
         {S::BulletCount, Row::Int, 2.0f, "2"},
     }},
};
// Booster has the same rows with offset 0 and 1, so its percentages do not depend on the level.
// Its 29.9999962 is shown as "29 %", not "30 %", because the fraction is cut off; 42.857 becomes
// "42 %" in the same way. Shield and Heal do grow by a tenth, while the durations stay fixed.
const StatCase kSystemCases[] = {
    {WeaponType::Booster,
     1,
     0,
     {
         {S::BoostDamage, Row::Float, 29.9999962f, "29 %"},
         {S::BoostTime, Row::Float, 42.8571472f, "42 %"},
         {S::Duration, Row::Float, 12.0f, "12 UI/UIE_Time_Second"},
     }},
    {WeaponType::Booster,
     1,
     1,
     {
         {S::BoostDamage, Row::Float, 29.9999962f, "29 %"},
         {S::BoostTime, Row::Float, 42.8571472f, "42 %"},
         {S::Duration, Row::Float, 12.0f, "12 UI/UIE_Time_Second"},
     }},
    {WeaponType::BubbleShield,
     1,
     0,
     {
         {S::Shield, Row::Float, 20000.0f, "20000 "},
         {S::Duration, Row::Float, 10.0f, "10 UI/UIE_Time_Second"},
     }},
    {WeaponType::BubbleShield,
     1,
     1,
     {
         {S::Shield, Row::Float, 22000.0f, "22000 "},
         {S::Duration, Row::Float, 10.0f, "10 UI/UIE_Time_Second"},
     }},
    {WeaponType::Healer,
     1,
     0,
     {
         {S::Heal, Row::Float, 4000.0f, "4000 "},
         {S::Duration, Row::Float, 5.0f, "5 UI/UIE_Time_Second"},
     }},
    {WeaponType::Healer,
     1,
     1,
     {
         {S::Heal, Row::Float, 4400.0f, "4400 "},
         {S::Duration, Row::Float, 5.0f, "5 UI/UIE_Time_Second"},
     }},
    {WeaponType::Repair,
     2,
     0,
     {
         {S::Heal, Row::Float, 16500.0f, "16500 "},
         {S::Duration, Row::Float, 12.0f, "12 UI/UIE_Time_Second"},
     }},
    {WeaponType::Tesla,
     1,
     1,
     {
         {S::Damage, Row::Float, 3300.0f, "3300 "},
     }},
};
const StatCase kCampCases[] = {
    {WeaponType::BaseCommonPirate,
     1,
     0,
     {
         {S::Health, Row::Float, 6000.0f, "6000 "},
         {S::SquadHealth, Row::Float, 24000.0f, "24000 "},
         {S::DamagePerSec, Row::Float, 16.666666f, "16 "},
         {S::SquadDamage, Row::Float, 66.6666641f, "66 "},
         {S::Count, Row::Int, 4.0f, "4"},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Medium"},
     }},
    {WeaponType::BaseCommonPirate,
     1,
     1,
     {
         {S::Health, Row::Float, 6600.0f, "6600 "},
         {S::SquadHealth, Row::Float, 26400.0f, "26400 "},
         {S::DamagePerSec, Row::Float, 18.333334f, "18 "},
         {S::SquadDamage, Row::Float, 73.3333359f, "73 "},
         {S::Count, Row::Int, 4.0f, "4"},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Medium"},
     }},
    {WeaponType::BaseCommonMinion,
     2,
     0,
     {
         {S::Health, Row::Float, 2750.0f, "2750 "},
         {S::SquadHealth, Row::Float, 13750.0f, "13750 "},
         {S::Damage, Row::Float, 11.0f, "11 "},
         {S::DamagePerSec, Row::Float, 11.0f, "11 "},
         {S::SquadDamage, Row::Float, 55.0f, "55 "},
         {S::Count, Row::Int, 5.0f, "5"},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Medium"},
         {S::FireRate, Row::Float, 1.0f, "1 UI/UIE_Time_Second"},
     }},
    {WeaponType::BaseRoboDrill,
     1,
     1,
     {
         {S::Health, Row::Float, 7700.0f, "7700 "},
         {S::SquadHealth, Row::Float, 23100.0f, "23100 "},
         {S::DamagePerSec, Row::Float, 22.0f, "22 "},
         {S::SquadDamage, Row::Float, 66.0f, "66 "},
         {S::Shield, Row::Int, 1.0f, "1"},
         {S::Count, Row::Int, 3.0f, "3"},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Slow"},
     }},
    {WeaponType::BombHead,
     1,
     0,
     {
         {S::Health, Row::Float, 5000.0f, "5000 "},
         {S::SquadHealth, Row::Float, 10000.0f, "10000 "},
         {S::ExplosiveDamage, Row::Float, 100.0f, "100 "},
         {S::SquadDamage, Row::Float, 200.0f, "200 "},
         {S::Count, Row::Int, 2.0f, "2"},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Medium"},
     }},
    {WeaponType::BaseAmpulance,
     1,
     1,
     {
         {S::Health, Row::Float, 5500.0f, "5500 "},
         {S::Repair, Row::Float, -16.5f, "-16.5 "},
         {S::RepairPerSec, Row::Float, -11.0f, "-11 "},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Medium"},
         {S::Count, Row::Int, 2.0f, "2"},
     }},
    {WeaponType::BaseGorilla,
     1,
     0,
     {
         {S::Health, Row::Float, 25000.0f, "25000 "},
         {S::Damage, Row::Float, 150.0f, "150 "},
         {S::TowerDamage, Row::Float, 1500.0f, "1500 "},
         {S::Count, Row::Int, 1.0f, "1"},
         {S::Speed, Row::Text, 0.0f, "Stats/STT_Slow"},
         {S::HitPerSec, Row::Float, 2.0f, "2 UI/UIE_Time_Second"},
     }},
};

// Runs one StatCase per test against the shared test configuration.
class DisplayStats : public ::testing::TestWithParam<StatCase> {
protected:
    // Declared before scope, because members are built in declaration order and destroyed in
    // reverse: the state exists before the scope takes it and outlives it.
    BattleState state{TestGameParam()};
    // ItemFactory::initializeItem takes just the card, so the battle state has to reach it through
    // this scope.
    BattleScope scope{state};
};

// Builds the item from the card as a battle would, asks for its stats at the offset, and compares
// them with the expected rows one by one: stat type, record class, numeric value and finished
// text. Checking the class separately catches a count that turns into a float row, which would
// gain a trailing space.
TEST_P(DisplayStats, RowsInOrderWithTheirKindValueAndText) {
    const StatCase& c = GetParam();
    CxShared::Item card;
    card.weaponType = c.kind;
    card.level = c.level;
    const auto item = ItemFactory::initializeItem(card);
    const ItemInfoStatList stats = item->GetItemDisplayStats(c.levelOffset);
    // Fatal on purpose: the loop indexes c.rows with the positions of stats, so a longer list
    // would read past the end of the expected rows.
    ASSERT_EQ(stats.size(), c.rows.size());
    for (std::size_t i = 0; i < stats.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const Row& want = c.rows[i];
        const ItemInfoStatPair& got = *stats[i];
        EXPECT_EQ(got.Type, want.type);
        // Null for a record without a number, which is how text rows skip the value check below.
        const auto* number = dynamic_cast<const ItemInfoStatFloat*>(&got);
        const bool isInt = dynamic_cast<const ItemInfoStatInt*>(&got) != nullptr;
        switch (want.kind) {
            case Row::Float:
                // A float row must not be an ItemInfoStatInt as well, so the cast to
                // ItemInfoStatFloat is not enough by itself to identify the kind.
                EXPECT_TRUE(number != nullptr && !isInt);
                break;
            case Row::Int:
                EXPECT_TRUE(isInt);
                break;
            case Row::Text:
                EXPECT_NE(dynamic_cast<const ItemInfoStatString*>(&got), nullptr);
                break;
        }
        if (number != nullptr) {
            // Allows a few units in the last place. The expected literals carry the rounding of
            // the level multiplication, such as 990.000061 for 900 x 1.1.
            EXPECT_FLOAT_EQ(number->Value, want.value);
        }
        EXPECT_EQ(got.GetValue(), want.text);
    }
}

// Builds names such as kindN_level3_plus1, where N is the number of the weapon type. GoogleTest
// accepts letters, digits and underscores here and requires unique names, so two cases in one
// table must not share kind, level and offset.
std::string CaseName(const ::testing::TestParamInfo<StatCase>& info) {
    return "kind" + std::to_string(static_cast<int>(info.param.kind)) + "_level" +
           std::to_string(info.param.level) + "_plus" + std::to_string(info.param.levelOffset);
}

// The tables are separate suites, so a failure names its group, and the same kind, level and
// offset could appear in two tables without a name clash.
INSTANTIATE_TEST_SUITE_P(Towers, DisplayStats, ::testing::ValuesIn(kTowerCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Weapons, DisplayStats, ::testing::ValuesIn(kWeaponCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Systems, DisplayStats, ::testing::ValuesIn(kSystemCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Camps, DisplayStats, ::testing::ValuesIn(kCampCases), CaseName);

// The rows of the next level pair with the current ones by index and kind.
TEST(DisplayStatsLists, EveryKindBuildsTheSameRowKindsAtTheNextLevel) {
    BattleState state{TestGameParam()};
    BattleScope scope{state};
    int withStats = 0;
    // The loop index doubles as the WeaponType number, so the walk covers every entry of the
    // configured item list without naming the kinds.
    for (int k = 0; k < static_cast<int>(state.param.items->size()); ++k) {
        CxShared::Item card;
        card.weaponType = static_cast<WeaponType>(k);
        card.level = 2;
        const auto item = ItemFactory::initializeItem(card);
        // Both lists come from the same item, so a difference between them can come from the
        // offset alone.
        const auto now = item->GetItemDisplayStats(0);
        const auto next = item->GetItemDisplayStats(1);
        // Fatal because the loop reads next with the indices of now.
        ASSERT_EQ(now.size(), next.size()) << "kind " << k;
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i]->Type, next[i]->Type) << "kind " << k;
            // Dereferencing makes typeid report the record's dynamic class. Equal stat types are
            // not enough: a BulletCount that was an integer now and a float at the next level
            // would pass the check above and fail here.
            EXPECT_EQ(typeid(*now[i]), typeid(*next[i])) << "kind " << k;
        }
        // Two empty lists agree with each other, so the comparisons above pass for a kind that
        // shows nothing. Counting the kinds with rows keeps a kind from losing its stats
        // unnoticed.
        withStats += now.empty() ? 0 : 1;
    }
    // An exact number, so adding a kind with stats to the test configuration means updating it as
    // well.
    EXPECT_EQ(withStats, 33);  // every tower, weapon, system and camp kind of the factory
}

TEST(DisplayStatsLists, TheBaseItemAndAnEmptySlotShowNoStats) {
    BattleState state{TestGameParam()};
    BattleScope scope{state};
    CxShared::Item base;
    base.weaponType = WeaponType::Base;
    base.level = 1;
    EXPECT_TRUE(ItemFactory::initializeItem(base)->GetItemDisplayStats(0).empty());
    // A plain ItemController stands for the empty slot; it was never given a card or a level and
    // must still answer with an empty list.
    EXPECT_TRUE(ItemController().GetItemDisplayStats(0).empty());
}

TEST(DisplayStatsLists, ACampWithoutItsUnitConfigurationShowsNoStats) {
    // A copy, so that shortening the unit list does not reach the other tests. It is declared
    // before the state, which keeps a reference to its configuration.
    GameParam param = TestGameParam();
    // Indices 0 and 1 remain. The minion camp's unit configuration lies beyond them, so looking it
    // up has to be checked against the size.
    param.pirates->resize(2);  // no Fly (2) and beyond
    BattleState state{param};
    BattleScope scope{state};
    CxShared::Item card;
    card.weaponType = WeaponType::BaseCommonMinion;
    card.level = 1;
    // The whole list is dropped, including rows such as Count or Speed, rather than being returned
    // in part.
    EXPECT_TRUE(ItemFactory::initializeItem(card)->GetItemDisplayStats(0).empty());
}

TEST(DisplayStatsLists, TheSpeedStatBandsTheUnitSpeed) {
    GameParam param = TestGameParam();
    BattleState state{param};
    BattleScope scope{state};
    CxShared::Item card;
    card.weaponType = WeaponType::BaseCommonPirate;
    card.level = 1;
    const auto item = ItemFactory::initializeItem(card);
    // The cast to a reference throws if the factory does not build a Camp for this kind, which
    // fails the test at once. The reference points into item, so item must stay alive while it is
    // used.
    const auto& camp = dynamic_cast<const Camp&>(*item);
    struct Band {
        float speed;
        const char* text;
    };
    // The values sit on both sides of the two limits: below 1 is slow, 1 up to and including 1.5
    // is medium, and above 1.5 is fast. Changing a < to a <= at either limit breaks one of these
    // cases.
    for (const Band band : {Band{0.99f, "Stats/STT_Slow"}, Band{1.0f, "Stats/STT_Medium"},
                            Band{1.5f, "Stats/STT_Medium"}, Band{1.51f, "Stats/STT_Fast"}}) {
        // GetSpeedStat takes the unit as an argument, so the speeds are tried without touching the
        // configuration the state refers to.
        CxShared::PirateConfig unit;
        unit.speed = band.speed;
        EXPECT_EQ(camp.GetSpeedStat(unit)->GetValue(), band.text) << band.speed;
    }
}

// A translation that marks its terms and may be Persian.
class MarkingTerms : public ITerms {
public:
    explicit MarkingTerms(std::string language) : language_(std::move(language)) {}
    // The brackets show that a term went through the translation, and how often: a term translated
    // twice would carry two pairs.
    std::string Translate(std::string_view term) const override { return "<" + std::string(term) + ">"; }
    // The formatting reads this code to decide on which side of the number the suffix goes; "fa"
    // puts it in front.
    std::string LanguageCode() const override { return language_; }

private:
    std::string language_;
};

// From ten up the fraction is cut, so 12.7 gives 12. Below ten a value with a fraction gets one
// rounded decimal, which is why 9.99 reads "10.0" while 10 reads "10". Whole values below ten,
// negative ones included, take the ceiling and show no decimal: 3 and -11. A value too large for a
// 32-bit integer, such as 3e10, stops at 2147483647.
TEST(StatText, FloatNumbersTakeTheWholePartFromTenOneDecimalBelowElseTheCeiling) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {12.7f, "12 "},   {10.0f, "10 "},   {9.99f, "10.0 "},     {2.5f, "2.5 "},
        {3.0f, "3 "},     {2.45f, "2.5 "},  {0.04f, "0.0 "},      {0.0f, "0 "},
        {-2.5f, "-2.5 "}, {-11.0f, "-11 "}, {99999.9f, "99999 "}, {3e10f, "2147483647 "},
    };
    for (const Case& c : cases) {
        // Built without a suffix, and the separating space is still written after the number.
        EXPECT_EQ(ItemInfoStatFloat(S::Damage, c.value).GetValue(), c.text) << c.value;
    }
}

// The flag after the suffix says whether it is a term to translate. "%" passes false and stays as
// it is, while the time unit comes back in brackets.
TEST(StatText, TheSuffixFollowsAfterOneSpaceAndPrecedesInPersian) {
    const MarkingTerms english("en");
    const MarkingTerms persian("fa");
    EXPECT_EQ(ItemInfoStatFloat(S::Duration, 2.5f, "UI/UIE_Time_Second", true, english).GetValue(),
              "2.5 <UI/UIE_Time_Second>");
    EXPECT_EQ(ItemInfoStatFloat(S::Duration, 2.5f, "UI/UIE_Time_Second", true, persian).GetValue(),
              "<UI/UIE_Time_Second> 2.5");
    EXPECT_EQ(ItemInfoStatFloat(S::BoostTime, 42.8f, "%", false, english).GetValue(), "42 %");
    // With an empty suffix the Persian order still writes the separator, so the space ends up in
    // front of the number.
    EXPECT_EQ(ItemInfoStatFloat(S::Damage, 3.0f, persian).GetValue(), " 3");
    // Translated once, at construction.
    EXPECT_EQ(ItemInfoStatFloat(S::Duration, 1, "UI/UIE_Time_Second", true, english).Suffix(),
              "<UI/UIE_Time_Second>");
}

// Integer records write the bare number, so the language, which moves a float's suffix, has no
// effect on them.
TEST(StatText, IntegersShowNoSuffixAndNoSpace) {
    const MarkingTerms persian("fa");
    EXPECT_EQ(ItemInfoStatInt(S::Count, 7).GetValue(), "7");
    EXPECT_EQ(ItemInfoStatInt(S::Count, 7, persian).GetValue(), "7");
    EXPECT_EQ(ItemInfoStatInt(S::Count, -3).GetValue(), "-3");
    // The number is still kept as a float, which lets the table test compare Int and Float rows
    // through the same member.
    EXPECT_EQ(ItemInfoStatInt(S::Count, 7).Value, 7.0f);
}

// The record puts "Stats/" in front of the given name before it asks for the translation. The
// brackets enclose the prefix too, which shows that the full term is looked up and not the bare
// name.
TEST(StatText, TextStatsShowTheTranslationOfTheirStatsTerm) {
    EXPECT_EQ(ItemInfoStatString(S::Type, "Ground").GetValue(), "Stats/Ground");
    const MarkingTerms english("en");
    EXPECT_EQ(ItemInfoStatString(S::Type, "Ground", english).GetValue(), "<Stats/Ground>");
}

// The value is first brought to seven significant digits and then rounded, with ties going away
// from zero. So 0.25 gives 0.3 and 2.5 gives 3, where printf would usually give 0.2 and 2. The
// float nearest 123456789 is 123456792, which seven digits turn into 123456800. A negative value
// that rounds to zero loses its sign: -0.04 gives "0.0".
TEST(StatText, FixedFormatsRoundHalfAwayFromZeroOnSevenDigits) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {2.5f, 0, "3"},    {-2.5f, 0, "-3"},           {0.5f, 0, "1"},
        {0.4f, 0, "0"},    {-0.04f, 1, "0.0"},         {9.96f, 1, "10.0"},
        {0.25f, 1, "0.3"}, {1234567.0f, 0, "1234567"}, {123456789.0f, 0, "123456800"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

// These numbers are the keys under which the label table finds a stat's term. Inserting a kind in
// the middle of the enumeration would shift the later ones onto other labels; the samples spread
// over the range make such a shift visible.
TEST(StatText, TheStatKindsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(S::Type), 0);
    EXPECT_EQ(static_cast<int>(S::Repair), 2);
    EXPECT_EQ(static_cast<int>(S::DamagePerSec), 9);
    EXPECT_EQ(static_cast<int>(S::FireRate), 15);
    EXPECT_EQ(static_cast<int>(S::Shield), 23);
    EXPECT_EQ(static_cast<int>(S::Speed), 25);
    EXPECT_EQ(static_cast<int>(S::TowerDamage), 29);
    EXPECT_EQ(static_cast<int>(S::SquadHealth), 35);
    EXPECT_EQ(static_cast<int>(S::StunAmount), 42);
}

// The battle state's translation reaches the rows the items build.
TEST(StatText, ItemsTranslateThroughTheBattleStatesTerms) {
    // The services keep a pointer to this object, so it has to outlive the state and the items
    // built from it.
    MarkingTerms persian("fa");
    BattleServices services;
    services.terms = &persian;
    BattleState state{TestGameParam(), services};
    BattleScope scope{state};
    CxShared::Item card;
    card.weaponType = WeaponType::FastFreeze;
    card.level = 3;
    const auto stats = ItemFactory::initializeItem(card)->GetItemDisplayStats(0);
    // Guards the index below. The rows are Damage, StunAmount and BulletCount, so row 1 is the one
    // with a time suffix.
    ASSERT_EQ(stats.size(), 3u);
    // Shows both effects at once: the brackets come from the translation, and the suffix in front
    // comes from its language code.
    EXPECT_EQ(stats[1]->GetValue(), "<UI/UIE_Time_Second> 3");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
