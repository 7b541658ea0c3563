// What peers may send: keys in another letter case, unknown keys, enum names for numbers,
// missing members; and malformed text, which is refused with its position, leaving every
// member not yet reached as it was.

#include <gtest/gtest.h>

#include <string>

#include "shared/model/GameConfig.h"
#include "shared/model/config/Crew.h"
#include "shared/model/factory/CardCraftItem.h"
#include "shared/model/factory/FactoryStatus.h"
#include "shared/serialization/SerializationError.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

using Serialization::SerializationError;
using Serialization::Serializer;

// An exact match wins over one that ignores case, whatever the order of the keys, and the fallback
// serves only keys without an exact match.
TEST(ReadingToleranceTest, KeysMatchExactlyFirstThenIgnoringCase) {
    // IslandConfig has both "t" and "T": each key takes its own member; "d", "r" and "m" fall
    // back to "D", "R" and "M".
    struct Case {
        const char* json;
        HarborIslandType t;
        StatValue D, R, T;
        MonsterType M;
    };
    // The first two texts differ only in key order and must give the same record. In the third,
    // "T" alone sets T to H and leaves t at None. In the last, the small letters reach D, R and M,
    // while T keeps its default L.
    const Case kCases[] = {
        {R"({"t":9,"T":3})", HarborIslandType::Hormuz, StatValue::L, StatValue::L, StatValue::h,
         MonsterType::None},
        {R"({"T":3,"t":9})", HarborIslandType::Hormuz, StatValue::L, StatValue::L, StatValue::h,
         MonsterType::None},
        {R"({"T":4})", HarborIslandType::None, StatValue::L, StatValue::L, StatValue::H, MonsterType::None},
        {R"({"d":1,"r":2,"m":9})", HarborIslandType::None, StatValue::l, StatValue::m, StatValue::L,
         MonsterType::Kraken},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.json);
        const auto island = Serializer::FromJson<IslandConfig>(c.json);
        EXPECT_EQ(island.t, c.t);
        EXPECT_EQ(island.D, c.D);
        EXPECT_EQ(island.R, c.R);
        EXPECT_EQ(island.T, c.T);
        EXPECT_EQ(island.M, c.M);
    }

    const auto config = Serializer::FromJson<GameConfig>(
        R"({"GAMEPARAM":{"CdnBaseUrl":"x","ITEMS":[{"NAME":"Shutgun","itemclass":2}],)"
        R"("resourceconversionrate":{"cointogem":80}},"storeconfig":{"shopitem":[{"packagetype":"p"}]}})");
    // The loose matching has to work at each depth: in the outer object, in nested objects and in
    // the elements of lists.
    EXPECT_EQ(config.gameParam->cdnBaseUrl, "x");
    EXPECT_EQ(config.gameParam->GetItemConfig(WeaponType::Shutgun).name, "Shutgun");
    EXPECT_EQ(config.gameParam->GetItemConfig(WeaponType::Shutgun).itemClass, ItemClass::Weapon);
    EXPECT_EQ(config.gameParam->ResourceConversionRate->CoinToGem, 80);
    EXPECT_EQ(config.StoreConfig->ShopItem->at(0).PackageType, "p");
}

// Unknown members are stepped over as whole values, and the known ones after them must still be
// read. The string "}" shows that brackets inside strings must not count, and the last unknown key
// ends the text with a number in exponent form.
TEST(ReadingToleranceTest, UnknownKeysAreSkippedWhateverTheyHold) {
    const auto param = Serializer::FromJson<GameParam>(
        R"({"future":{"a":[1,{"b":null}],"c":"}"},"gemToKeyRatio":2.5,"x":[[],[{}]],)"
        R"("deckConfig":{"deckCapacity":8,"extra":true,"cardsInHandCount":4},"tail":-1e5})");
    EXPECT_EQ(param.gemToKeyRatio, 2.5f);
    EXPECT_EQ(param.deckConfig->deckCapacity, 8);
    // Comes after an unknown key inside the same nested object, so skipping must resume at the
    // right depth.
    EXPECT_EQ(param.deckConfig->cardsInHandCount, 4);
}

TEST(ReadingToleranceTest, EnumNamesAndNumbersAreBothAccepted) {
    const auto item = Serializer::FromJson<ItemConfig>(
        R"({"itemClass":"Tower","rarityType":"legendary","pirateType":"FlyGirl"})");
    EXPECT_EQ(item.itemClass, ItemClass::Tower);
    // The name was sent as "legendary", so enum values ignore case too.
    EXPECT_EQ(item.rarityType, RarityType::Legendary);
    EXPECT_EQ(item.pirateType, PirateType::FlyGirl);

    // Dictionary keys: numbers or names, and "L"/"l" stay distinct while "M" finds "m".
    const auto constants = Serializer::FromJson<FactoryConstants>(
        R"({"ship":{"L":{"e":1.0},"l":{"0":2.0},"M":{"E":3.0},"4":{"h":5.0}},"cards":{"36":{"s":0.5},"cannon":{"d":1.5}}})");
    // "L" and "l" both match a grade exactly, so neither may fall back to the other; otherwise one
    // entry would replace or hide the other.
    EXPECT_EQ(constants.GetShipStatValue(ShipStatType::e, StatValue::L), 1.0f);
    // The inner key was the number "0", which stands for e.
    EXPECT_EQ(constants.GetShipStatValue(ShipStatType::e, StatValue::l), 2.0f);
    // No grade is called "M", so the key falls back to m; its inner key "E" likewise finds e.
    EXPECT_EQ(constants.GetShipStatValue(ShipStatType::e, StatValue::m), 3.0f);
    // The outer key "4" names H by its number, and the text written back below shows it as "H".
    EXPECT_EQ(constants.GetShipStatValue(ShipStatType::h, StatValue::H), 5.0f);
    EXPECT_EQ(*constants.cards->Find(WeaponType::Gatling)->Find(ShipStatType::s), 0.5f);
    EXPECT_EQ(*constants.cards->Find(WeaponType::Cannon)->Find(ShipStatType::d), 1.5f);
    // Written back, keys are names and values numbers.
    EXPECT_EQ(
        Serializer::ToJson(constants),
        R"({"ship":{"L":{"e":1.0},"l":{"e":2.0},"m":{"e":3.0},"H":{"h":5.0}},)"
        R"("cards":{"Gatling":{"s":0.5},"Cannon":{"d":1.5}},"partValueToTime":0.0,"shipsTimeBoost":0.0,"timeToGem":0.0})");

    const auto prize = Serializer::FromJson<BattlePassPrize>(
        R"({"Prizes":{"gold":{"Type":"Chest","Value":"7"},"0":{"Type":1}}})");
    // "gold" matches ignoring case and "0" is the number of Free; the prize types are likewise
    // given once by name and once as 1, which is Gem.
    EXPECT_EQ(prize.Prizes->Find(BattlePassLevel::Gold)->Type, RewardType::Chest);
    EXPECT_EQ(prize.Prizes->Find(BattlePassLevel::Free)->Type, RewardType::Gem);
}

TEST(ReadingToleranceTest, MissingMembersKeepTheirZeroOrConstructorValues) {
    const auto param = Serializer::FromJson<GameParam>(R"({"chestConfigs":[{"chestType":1}]})");
    EXPECT_FALSE(param.cdnBaseUrl.has_value());
    EXPECT_FALSE(param.items.has_value());
    EXPECT_FALSE(param.factoryConfig.has_value());
    EXPECT_EQ(param.gemToKeyRatio, 0.0f);
    // Fatal on a wrong size, since the following lines read the first chest.
    ASSERT_EQ(param.chestConfigs->size(), 1u);
    EXPECT_EQ(param.chestConfigs->at(0).chestType, ChestType::Giant);
    EXPECT_EQ(param.chestConfigs->at(0).maxCoin, 0);
    EXPECT_FALSE(param.chestConfigs->at(0).guarantee.has_value());
    // Written back, every member is present: nulls and zeros included.
    EXPECT_EQ(Serializer::ToJson(param.chestConfigs->at(0)),
              R"({"chestType":1,"priceToUnlockOrBuy":0,"numCardType":0,"totalCard":0,"minCoin":0,)"
              R"("maxCoin":0,"minGem":0,"maxGem":0,"guarantee":null})");

    // The text names one member only. The gun id of -1 and the health of 1 must therefore come
    // from the constructor, not from zeroing.
    const auto crew = Serializer::FromJson<Crew>(R"({"autofire":true})");
    EXPECT_TRUE(crew.isAutoFire());
    EXPECT_EQ(crew.getGunId(), -1);
    EXPECT_EQ(crew.getHealth(), 1.0f);
    // Gun id and health are absent from the written text, so they are not part of the serialized
    // form.
    EXPECT_EQ(Serializer::ToJson(crew), R"({"crewType":0,"autofire":true,"coolDownTimestamp":0.0})");
}

// Each literal is both input and expected output, so it must be in the writer's own form: members
// in their order, nulls written out and whole doubles with ".0".
TEST(ReadingToleranceTest, SmallRecordsRoundTrip) {
    const std::string kCases[] = {
        R"({"partProcess":{"type":2,"ingredient1":0,"ingredient2":1,"amount":3,"startTimestamp":1735689700000.5},"index":4})",
        R"({"partProcess":null,"index":0})",
        R"({"type":5,"ingredient1":0,"ingredient2":-1,"amount":2,"startTimestamp":0.0,"amountGradient1":4,"amountGradient2":0})",
        R"({"name":"Gatling","cardType":36,"ingredient1":24,"ingredient2":26,"numCard":2,"numIngredient1":3,)"
        R"("numIngredient2":1,"availableIngredient1":10,"availableIngredient2":0})",
        R"({"stepType":5,"stepKey":"F_Harbor_Open","stepPos":0,"shouldSaved":true})",
        R"({"timePaceInterval":60,"startTime":180000,"multiplier":null})",
        R"({"x":-4.5,"y":0.1})",
    };
    // Cases are picked by index because each needs its own record type, so a new entry belongs at
    // the end of the array and needs a line here.
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<PartCraftProcessCommandDTO>(kCases[0])), kCases[0]);
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<PartCraftProcessCommandDTO>(kCases[1])), kCases[1]);
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<PartCraftProcessSelectPanelDTO>(kCases[2])), kCases[2]);
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<CardCraftItem>(kCases[3])), kCases[3]);
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<TutorialStep>(kCases[4])), kCases[4]);
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<TimePaceSegment>(kCases[5])), kCases[5]);
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<Point>(kCases[6])), kCases[6]);
    // The literal "0.1" must come back as the nearest float and be written as "0.1" again, not
    // with the extra digits of its value as a double.
    EXPECT_EQ(Serializer::FromJson<Point>(kCases[6]).y, 0.1f);
}

// A configuration already read; populating it with broken text must change only what the
// text named before the fault.
GameParam Prepared() {
    // The starting values differ from those in the broken texts: "old" against "new", a ratio of
    // 10 against 2, a capacity of 8 against 4. A member that was overwritten can thus be told from
    // one left alone.
    GameParam param;
    param.cdnBaseUrl = "old";
    param.gemToKeyRatio = 10.0f;
    param.healthRegenerationFactor = 0.5f;
    // The optional must hold a deck configuration before its capacity can be set.
    param.deckConfig.emplace();
    param.deckConfig->deckCapacity = 8;
    param.items.emplace(1);
    (*param.items)[0].name = "Shutgun";
    return param;
}

// Each case overwrites a prepared record with faulty text and checks three things: the error's
// position, that members read before the fault were changed, and that the rest still hold their
// old values.
TEST(ReadingToleranceTest, MalformedTextIsRefusedWithItsPosition) {
    struct Case {
        const char* json;
        // Counted from 0, and for a bad value it is where that value starts. In the case with two
        // commas, the brace, the key, the colon and the string fill 0 to 18, the first comma is 19
        // and the second, at fault, is 20. For the text that breaks off, 69 is its length.
        size_t offset;       // where the reader stopped
        bool cdnBaseUrlSet;  // "cdnBaseUrl" comes before the fault in every case that names it
        // False where the fault comes at or before the ratio: with "tru" the key was read but no
        // value was stored, so the old 10 remains.
        bool ratioSet;
    };
    const Case kCases[] = {
        {R"({"cdnBaseUrl":"new","gemToKeyRatio":2.0,"deckConfig":{"deckCapacity":)", 69, true, true},
        {R"({"cdnBaseUrl":"new","gemToKeyRatio":2.0,"deckConfig":{"deckCapacity":"eight"}})", 69, true, true},
        {R"({"cdnBaseUrl":"new","gemToKeyRatio":tru,"deckConfig":{"deckCapacity":4}})", 36, true, false},
        {R"({"cdnBaseUrl":"new","items":[{"itemClass":"Flying"}],"gemToKeyRatio":2.0})", 42, true, false},
        {R"({"cdnBaseUrl":"new","items":[{"mana":99999999999}],"gemToKeyRatio":2.0})", 37, true, false},
        {R"({"cdnBaseUrl":"new",,"gemToKeyRatio":2.0})", 20, true, false},
        {R"({"gemToKeyRatio":2.0,"cdnBaseUrl":"new" "deckConfig":{}})", 40, true, true},
        {R"([{"cdnBaseUrl":"new"}])", 0, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.json);
        // Built afresh for each case, so that changes from one text cannot hide a mistake in the
        // next.
        GameParam param = Prepared();
        try {
            Serializer::OverwtriteObject(c.json, param);
            // Reached only if the broken text was accepted; it records the failure and lets the
            // remaining checks run.
            ADD_FAILURE() << "accepted";
        } catch (const SerializationError& error) {
            EXPECT_TRUE(error.HasPosition());
            EXPECT_EQ(error.Offset(), c.offset) << error.what();
        }
        EXPECT_EQ(param.cdnBaseUrl, c.cdnBaseUrlSet ? "new" : "old");
        EXPECT_EQ(param.gemToKeyRatio, c.ratioSet ? 2.0f : 10.0f);
        // Nothing past the fault was touched.
        EXPECT_EQ(param.healthRegenerationFactor, 0.5f);
        // Two cases stop inside deckConfig, at the capacity itself, and the old value must survive
        // that.
        EXPECT_EQ(param.deckConfig->deckCapacity, 8);
        // Two cases fail within the first element of items, so a list broken off halfway must not
        // have cost the old element its name.
        EXPECT_EQ(param.items->at(0).name, "Shutgun");
    }
}

// The three texts fail in different ways: the first ends too early, the second has an extra
// character after a complete object, and the third gives null for an enum, which has no null
// value. The result is returned by value, so a throw leaves the caller no partly filled record.
TEST(ReadingToleranceTest, FromJsonOfMalformedTextGivesNoRecord) {
    EXPECT_THROW(Serializer::FromJson<GameConfig>(R"({"gameParam":{"items":[)"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<FactoryStatus>(R"({"harborMissions":[{"missionState":2}]} x)"),
                 SerializationError);
    EXPECT_THROW(Serializer::FromJson<FactoryStatus>(R"({"harborMissions":[{"missionState":null}]})"),
                 SerializationError);
}

}  // namespace
}  // namespace Korvane::CxShared
