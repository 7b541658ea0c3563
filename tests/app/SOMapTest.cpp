/*
 * Checks tables that turn a key into an asset value: rarity to colour, id to sprite address, and
 * reward to prize sprite. The tests write JSON into the scratch assets, load it by type and base
 * name, and read it back through the lookup methods. Keys match exactly and a missing key gives
 * the default, while a file with a bad key or value does not load at all. For prizes, the reward
 * and chest type first choose the key, and an unsupported type throws.
 */
#include <gtest/gtest.h>

#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SOMaps.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::CxClient {
namespace {

using CxShared::ChestType;
using CxShared::RewardType;

class SOMapTest : public Testing::ScratchAssetsTest {};

TEST_F(SOMapTest, LookupsTakeTheFirstMatchingEntryAndFallBackToTheDefault) {
    Write("data/SOMapColorRarity/Main.json", R"({"testValues": true, "defaultValue": "#ffffff",
        "_map": [{"Key": "Rare", "Value": "#0000ff"}, {"Key": "Epic", "Value": "#ff00ff80"},
                 {"Key": "Rare", "Value": "#00ff00"}]})");
    const auto* map = engine_.DataAssets().Get<SOMapColorRarity>("Main");
    ASSERT_NE(map, nullptr);
    // Six hex digits get full alpha, so "#0000ff" reads as 0x0000ffff; eight digits, as for Epic,
    // bring their own.
    EXPECT_EQ(map->GetValue(RarityType::Rare), Engine::Color::Hex(0x0000ffff)) << "the first of two entries";
    EXPECT_EQ((*map)[RarityType::Epic], Engine::Color::Hex(0xff00ff80));
    EXPECT_EQ(map->GetValue(RarityType::Legendary), Engine::Color::White()) << "the asset's default";
    Engine::Color found;
    // A miss returns false but still writes the default to the output, so the variable ends up
    // white.
    EXPECT_FALSE(map->TryToGetValue(RarityType::Common, found));
    EXPECT_EQ(found, Engine::Color::White());
    EXPECT_TRUE(map->TryToGetValue(RarityType::Rare, found));
    EXPECT_EQ(found, Engine::Color::Hex(0x0000ffff));
    // The duplicate Rare entry stays in the list even though lookups do not reach it.
    EXPECT_EQ(map->Map().size(), 3u);
}

TEST_F(SOMapTest, StringKeysCompareExactly) {
    Write("data/SOMapSpriteID/Main.json", R"({"defaultValue": "Assets/none.png",
        "_map": [{"Key": "Avatar_1", "Value": "Assets/a1.png"}]})");
    const auto* map = engine_.DataAssets().Get<SOMapSpriteID>("Main");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetValue("Avatar_1").address, "Assets/a1.png");
    EXPECT_EQ(map->GetValue("avatar_1").address, "Assets/none.png");
    EXPECT_EQ(map->GetValue("Avatar_1 ").address, "Assets/none.png");
}

TEST_F(SOMapTest, FilesWithUnknownKeysOrBadValuesAreNotLoaded) {
    // Each file has a single fault, and that one entry is enough to reject the whole file.
    Write("data/SOMapColorRarity/BadKey.json", R"({"_map": [{"Key": "Mythic", "Value": "#ffffff"}]})");
    Write("data/SOMapColorRarity/BadColour.json", R"({"_map": [{"Key": "Rare", "Value": "blue"}]})");
    Write("data/SOMapColorRarity/CaseKey.json", R"({"_map": [{"Key": "rare", "Value": "#ffffff"}]})");
    EXPECT_EQ(engine_.DataAssets().Get<SOMapColorRarity>("BadKey"), nullptr);
    EXPECT_EQ(engine_.DataAssets().Get<SOMapColorRarity>("BadColour"), nullptr);
    EXPECT_EQ(engine_.DataAssets().Get<SOMapColorRarity>("CaseKey"), nullptr) << "member names are exact";
}

class SOMapSpritePrizeTest : public Testing::ScratchAssetsTest {
protected:
    void SetUp() override {
        std::string entries;
        // Each entry uses its key as its value, so the returned address tells which key was
        // chosen. The default "none" matches no expected sprite, so a silent fallback would fail.
        for (const char* p : {"Coin", "Gem", "ChestSmall", "ChestGiant", "ChestShop1", "ChestShop2",
                              "ChestShop3", "ChestCrown", "ChestBattlePass0", "Card", "Key", "Part"}) {
            // The comma goes before every entry but the first, since JSON allows no trailing
            // comma.
            entries += std::string(entries.empty() ? "" : ",") + R"({"Key": ")" + p + R"(", "Value": ")" + p +
                       R"("})";
        }
        Write("data/SOMapSpritePrize/Main.json", R"({"defaultValue": "none", "_map": [)" + entries + "]}");
        map_ = engine_.DataAssets().Get<SOMapSpritePrize>("Main");
        ASSERT_NE(map_, nullptr);
    }
    const SOMapSpritePrize* map_ = nullptr;
};

TEST_F(SOMapSpritePrizeTest, RewardsAndChestsMapToTheirPrizeSprites) {
    struct Case {
        RewardType reward;
        ChestType chest;
        const char* sprite;
    };
    // Chest and sprite names do not always correspond: Bronze maps to "ChestSmall" and
    // BattlePassChest_1 to "ChestBattlePass0".
    const Case cases[] = {
        {RewardType::Coin, ChestType::None, "Coin"},
        {RewardType::Gem, ChestType::None, "Gem"},
        {RewardType::Card, ChestType::None, "Card"},
        {RewardType::Part, ChestType::None, "Part"},
        {RewardType::Key, ChestType::None, "Key"},
        {RewardType::Chest, ChestType::Bronze, "ChestSmall"},
        {RewardType::Chest, ChestType::Giant, "ChestGiant"},
        {RewardType::Chest, ChestType::ChestShop_1, "ChestShop1"},
        {RewardType::Chest, ChestType::ChestShop_2, "ChestShop2"},
        {RewardType::Chest, ChestType::ChestShop_3, "ChestShop3"},
        {RewardType::Chest, ChestType::CrownChest, "ChestCrown"},
        {RewardType::Chest, ChestType::BattlePassChest_1, "ChestBattlePass0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        CxShared::RewardEntry entry;
        entry.RewardType = c.reward;
        entry.ChestType = c.chest;
        EXPECT_EQ((*map_)[entry].address, c.sprite);
        CxShared::RewardItem item;
        item.rewardType = c.reward;
        // The three reward types carry the chest differently: RewardEntry as an enum, RewardItem
        // as a number in id, and Prize as that number in decimal text. For rewards other than
        // chests the fields hold the number of None, which must not disturb the lookup.
        item.id = static_cast<int>(c.chest);
        EXPECT_EQ((*map_)[item].address, c.sprite);
        CxShared::Prize prize;
        prize.Type = c.reward;
        prize.Value = std::to_string(static_cast<int>(c.chest));
        EXPECT_EQ((*map_)[prize].address, c.sprite);
    }
}

TEST_F(SOMapSpritePrizeTest, UnsupportedTypesFailWithTheirNames) {
    // Returns the text of the exception so that it can be compared, or "no failure" if nothing was
    // thrown. Another exception type passes through and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    CxShared::RewardItem pass;
    pass.rewardType = RewardType::BattlePass;
    EXPECT_EQ(message([&] { (void)(*map_)[pass]; }), "Don't have reward type \"BattlePass\"");
    CxShared::RewardEntry tutorial;
    tutorial.RewardType = RewardType::Chest;
    tutorial.ChestType = ChestType::Tutorial;
    EXPECT_EQ(message([&] { (void)(*map_)[tutorial]; }), "Don't have chest type \"Tutorial\"");
    tutorial.ChestType = ChestType::None;
    EXPECT_EQ(message([&] { (void)(*map_)[tutorial]; }), "Don't have chest type \"None\"");
    // No enum member has this value, so the message shows the number in place of a name.
    tutorial.ChestType = static_cast<ChestType>(42);
    EXPECT_EQ(message([&] { (void)(*map_)[tutorial]; }), "Don't have chest type \"42\"");
    CxShared::Prize unparsable;
    unparsable.Type = RewardType::Chest;
    // Chest text has to be a number: a chest name is refused, and so is a missing value below.
    unparsable.Value = "Giant";
    EXPECT_THROW((void)(*map_)[unparsable], std::invalid_argument);
    unparsable.Value.reset();
    EXPECT_THROW((void)(*map_)[unparsable], std::invalid_argument);
}

}  // namespace
}  // namespace Korvane::CxClient
