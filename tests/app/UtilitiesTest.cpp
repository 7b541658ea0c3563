/*
 * Checks the texts and figures the client shows: durations, prices, arena names, profile values
 * and the countdown to midnight, along with folder creation and sprite making. Most of it is table
 * driven, with an input and the exact string expected for it. Functions that need game data get it
 * from a fake cache or a parameter, and the tests also fix which exception follows when that data
 * is absent or an index is out of range.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/app/utility/PlayerProfileTools.h"
#include "client/app/utility/TimerUntilMidnight.h"
#include "client/app/utility/Utilities.h"
#include "engine/localization/Localization.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::Utility {
namespace {

using CxShared::ShopCurrency;

TEST(UtilitiesTest, DurationTexts) {
    struct Case {
        double time;
        bool millisecond;
        const char* humanized;
    };
    // The time is in seconds, or in milliseconds where the flag is true: 3725000 gives 3725 s,
    // that is 1:02:05. Hours appear only from 3600 s on and days from 86400 s on, as in 90061 =
    // 86400 + 3600 + 60 + 1, shown as 1d 1:01:01. Negative times count as zero.
    const Case cases[] = {
        {0, false, "00:00"},          {59, false, "00:59"},
        {59.9994, false, "00:59"},  // 59.999 s: whole seconds after rounding to the millisecond
        {59.9996, false, "01:00"},  // rounds up to 60.000 s
        {3599, false, "59:59"},       {3600, false, "1:00:00"},
        {86399, false, "23:59:59"},   {86400, false, "1d 0:00:00"},
        {90061, false, "1d 1:01:01"}, {40 * 86400.0, false, "40d 0:00:00"},
        {61500, true, "01:01"},       {3725000, true, "1:02:05"},
        {-5, false, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(Utilities::GetHumanizadTime(c.time, c.millisecond), c.humanized);
    }
    // One day and 2:03:04. Both formats below drop the whole day; they differ in the hours, which
    // the tournament text pads to two digits and the harbor text does not.
    const double dayAndChange = 86400 + 2 * 3600 + 3 * 60 + 4;
    EXPECT_EQ(Utilities::GetTournamentTime(dayAndChange), "02:03:04");
    EXPECT_EQ(Utilities::GetTournamentTime(59), "00:00:59");
    EXPECT_EQ(Utilities::GetHarborTime(3725), "1:02:05");
    EXPECT_EQ(Utilities::GetHarborTime(dayAndChange), "2:03:04");
    EXPECT_EQ(Utilities::GetHarborTime(0), "0:00:00");
}

TEST(UtilitiesTest, PriceAndAmountTexts) {
    Engine::Localization texts;
    ASSERT_EQ(
        texts.LoadTable(
            R"({"code": "en", "name": "English", "terms": {"Shop/Shop_Free": "FREE", "Shop/Shop_TomanSymbol": "T"}})"),
        "");
    texts.SetLanguage("en");
    // A price of zero is shown as the translated word for free, whatever the currency, and without
    // a sprite or symbol.
    for (ShopCurrency currency : {ShopCurrency::Gem, ShopCurrency::Coin, ShopCurrency::RealMoney})
        EXPECT_EQ(Utilities::GetTextWithCurrencyImage(0, currency, &texts), "FREE");
    EXPECT_EQ(Utilities::GetTextWithCurrencyImage(250, ShopCurrency::Coin, &texts),
              "<sprite name=\"Coin\">250");
    EXPECT_EQ(Utilities::GetTextWithCurrencyImage(12, ShopCurrency::Gem, &texts), "<sprite name=\"Gem\">12");
    // A real-money price (an offer, the piggy bank) has no sprite of its own: an empty sprite tag
    // showed before its figure, and then the figure alone; it shows the currency's symbol.
    EXPECT_EQ(Utilities::GetTextWithCurrencyImage(ShopCurrency::RealMoney), "");
    // The symbol comes from the localization table and is set at 60% size; the tag after it
    // returns to full size for the figure.
    EXPECT_EQ(Utilities::GetTextWithCurrencyImage(4900, ShopCurrency::RealMoney, &texts),
              "<size=60%>T<size=100%> 4900");
    CxShared::ShopItem item;
    item.Price = 40;
    item.Currency = ShopCurrency::Gem;
    EXPECT_EQ(Utilities::GetTextWithCurrencyImage(item, &texts), "<sprite name=\"Gem\">40");
    EXPECT_EQ(Utilities::GetAmountTextWithX(3), "<size=70%>x<size=100%>3");
}

TEST(UtilitiesTest, ArenaNameKeysComeFromTheCachedTree) {
    {
        CxClient::Testing::NothingCached nothing;
        EXPECT_THROW(Utilities::GetArenaNameLocalizationKey(0), std::out_of_range) << "nothing cached";
    }
    CxClient::Testing::FakeCache cache;
    // The index counts from 0 but the key from 1, so 4 gives Arena_5. The fake tree ends there: 5
    // is already out of range, as is -1.
    EXPECT_EQ(Utilities::GetArenaNameLocalizationKey(0), "Arena/Arena_Name_Arena_1");
    EXPECT_EQ(Utilities::GetArenaNameLocalizationKey(4), "Arena/Arena_Name_Arena_5");
    EXPECT_THROW(Utilities::GetArenaNameLocalizationKey(5), std::out_of_range);
    EXPECT_THROW(Utilities::GetArenaNameLocalizationKey(-1), std::out_of_range);
}

TEST(UtilitiesTest, FolderCreationTreatsADottedLastSegmentAsAFileOrNot) {
    // The process id keeps test runs that overlap from sharing a folder; the removal after it
    // clears leftovers of an earlier run with the same id.
    const auto root = std::filesystem::temp_directory_path() / ("cx-dirs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::string path = (root / "img" / "a.png").string();
    // This version takes the dotted last segment for a file name and creates only the folders
    // above it.
    EXPECT_TRUE(Utilities::CheckDirectoryExistence(path));
    EXPECT_TRUE(std::filesystem::is_directory(root / "img"));
    EXPECT_FALSE(std::filesystem::exists(root / "img" / "a.png"));
    // This one makes a folder of every segment, a.png included. It has to run second, or the check
    // that a.png does not exist would fail.
    EXPECT_TRUE(FileTools::CheckDirectoryExistence(path));
    EXPECT_TRUE(std::filesystem::is_directory(root / "img" / "a.png"));
    std::filesystem::remove_all(root);
}

TEST(UtilitiesTest, SpritesCoverTheWholeTextureFromTheLowerLeft) {
    auto texture = std::make_shared<Engine::Image>(300, 150);
    Engine::SpritePtr sprite = Utilities::ConvertToSprite(texture);
    EXPECT_EQ(sprite->rect.w, 300);
    EXPECT_EQ(sprite->rect.h, 150);
    EXPECT_EQ(sprite->rect.x, 0);
    EXPECT_EQ(sprite->pivot.x, 0.0f);
    EXPECT_EQ(sprite->pivot.y, 0.0f);
}

TEST(PlayerProfileToolsTest, FiguresAsTheProfileShowsThem) {
    using CxClient::PlayerProfileParameter;
    using CxClient::PlayerProfileTools;
    CxShared::PlayerProfile p;
    p.numBattles = 12;
    p.numWins = 7;
    p.maxTrophy = 950;
    p.trophy = 950;
    // A losing streak is held as a negative number; the profile shows it as 0.
    p.winStreak = -4;
    p.winStreakRecord = 3;
    p.hid = "K7Q2";
    p.username = "Ada";
    p.coin = 250;
    p.gem = 9;
    p.items = std::vector<CxShared::Item>(5);
    CxClient::Testing::FakeCache cache;
    // Some entries are derived rather than copied: CardUnlocked is the number of items, 5, Hid
    // puts a # before the raw id, and Arena is worked out with the game parameters of the fake
    // cache.
    const struct {
        PlayerProfileParameter type;
        const char* text;
    } cases[] = {
        {PlayerProfileParameter::TotalBattle, "12"},
        {PlayerProfileParameter::TotalWin, "7"},
        {PlayerProfileParameter::TrophyRecord, "950"},
        {PlayerProfileParameter::CardUnlocked, "5"},
        {PlayerProfileParameter::WinStreak, "0"},
        {PlayerProfileParameter::Trophy, "950"},
        {PlayerProfileParameter::Arena, "3"},
        {PlayerProfileParameter::Hid, "#K7Q2"},
        {PlayerProfileParameter::HidRaw, "K7Q2"},
        {PlayerProfileParameter::UserName, "Ada"},
        {PlayerProfileParameter::WinStreakRecord, "3"},
        {PlayerProfileParameter::Coin, "250"},
        {PlayerProfileParameter::Gem, "9"},
    };
    for (const auto& c : cases) {
        // Adds the number of the parameter to a failure message, since the loop would otherwise
        // not tell which row went wrong.
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(PlayerProfileTools::GetParameter(p, c.type, &cache.param), c.text);
    }
    // Written out as a try block because the wording of the message is checked too; ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        PlayerProfileTools::GetParameter(p, PlayerProfileParameter::Arena, nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Using GetParameter for \"Arena\" need GameParam for input but it's null.");
    }
    EXPECT_THROW(PlayerProfileTools::GetParameter(p, PlayerProfileParameter::ShipLevel, nullptr),
                 std::invalid_argument);
    // A number without a matching parameter raises out_of_range, which sets it apart from the
    // invalid_argument raised for missing game parameters.
    EXPECT_THROW(PlayerProfileTools::GetParameter(p, static_cast<PlayerProfileParameter>(99), nullptr),
                 std::out_of_range);
}

TEST(TimerUntilMidnightTest, CountsDownToTheNextLocalMidnight) {
    // Milliseconds count and the rest is cut, not rounded: at 23:59:30.500 there are 29.5 s left,
    // shown as 0:00:29. Exactly at midnight the answer is a full 24:00:00 and not zero, because
    // the next midnight is meant.
    const struct {
        int h, m, s, ms;
        const char* text;
    } cases[] = {{23, 59, 30, 0, "0:00:30"},
                 {23, 59, 30, 500, "0:00:29"},
                 {12, 34, 56, 0, "11:25:04"},
                 {0, 0, 0, 0, "24:00:00"},
                 {0, 0, 1, 0, "23:59:59"}};
    for (const auto& c : cases) {
        Engine::LocalTime now;
        now.hour = c.h;
        now.minute = c.m;
        now.second = c.s;
        now.millisecond = c.ms;
        EXPECT_EQ(TimerUntilMidnight::TimeLeft(now), c.text);
    }
}

}  // namespace
}  // namespace Korvane::Utility
