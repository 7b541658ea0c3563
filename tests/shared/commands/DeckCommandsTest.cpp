/*
 * Checks how UpdateDeck, UpdateDeckIndex and UpgradeCard change a player's record. A success case
 * copies the record, edits the copy by hand to the wanted result, runs the command and compares
 * both as JSON, so a change to an unrelated serialized field fails too. Content that parses but
 * breaks a rule must return a status and leave the record alone, while content that cannot be read
 * must throw. Steps in one test share a CommandWorld, so later expectations build on what earlier
 * calls left behind.
 */
#include "shared/commands/DeckCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/commands/CommandContents.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/commands/CommandTestSupport.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;
using Testing::CommandWorld;
using Testing::ExpectMalformed;
using Testing::ExpectRefused;
using Testing::Json;

// Goes through the typed request, so card numbers outside the enum and indices out of range can be
// sent in well-formed JSON. Absent, null or mistyped fields cannot be expressed this way and are
// written as raw strings.
std::string DeckContent(int index, std::vector<WeaponType> deck) {
    return Serializer::ToJson(UpdateDeckRequest(index, std::move(deck)));
}

TEST(UpdateDeck, ReplacesTheDeckWithTheGivenCards) {
    CommandWorld world;
    std::vector<WeaponType> deck(8, WeaponType::None);
    deck[0] = WeaponType::Gatling;
    deck[3] = WeaponType::FastFreeze;
    // The one copy is edited along with each of the three calls, so the last comparison also
    // proves that decks 1 and 2 kept their contents.
    PlayerProfile expected = world.profile;
    (*expected.decks)[1] = deck;

    const CommandResponse response = world.Call("UpdateDeck", DeckContent(1, deck));
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Empty slots may repeat; a card may not.
    const std::vector<WeaponType> gaps{WeaponType::None, WeaponType::Cannon, WeaponType::None};
    (*expected.decks)[2] = gaps;
    EXPECT_EQ(world.Call("UpdateDeck", DeckContent(2, gaps)).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // A shorter list is stored as it is.
    (*expected.decks)[0] = {WeaponType::Cannon};
    EXPECT_EQ(world.Call("UpdateDeck", DeckContent(0, {WeaponType::Cannon})).Status,
              CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
}

TEST(UpdateDeck, RefusesDecksAndCardsThePlayerDoesNotHave) {
    CommandWorld world;
    const std::vector<WeaponType> fine{WeaponType::Cannon};
    const std::string refused[] = {
        DeckContent(-1, fine),
        DeckContent(3, fine),
        DeckContent(2147483647, fine),
        R"({"deckIndex":0,"deck":null})",
        R"({"deckIndex":0})",
        DeckContent(0, std::vector<WeaponType>(9, WeaponType::None)),  // longer than the deck capacity
        DeckContent(0, {WeaponType::Cannon, WeaponType::Tesla}),       // not owned
        DeckContent(0, {static_cast<WeaponType>(999)}),                // no such kind
        DeckContent(0, {static_cast<WeaponType>(-7)}),
        DeckContent(0, {WeaponType::Base}),  // owned, but no card
        // One card twice: the live server stored [13,13,13,13,13] before it was refused.
        DeckContent(0, {WeaponType::Cannon, WeaponType::Cannon}),
        DeckContent(0, {WeaponType::Cannon, WeaponType::None, WeaponType::Gatling, WeaponType::Cannon}),
    };
    // One world serves the whole list because ExpectRefused proves after each case that the record
    // is unchanged, so no case depends on the one before.
    for (const std::string& content : refused)
        ExpectRefused(world, "UpdateDeck", content, CommandStatusCode::Invalid);
    for (const char* content :
         {"{", "[]", "3", R"({"deckIndex":"x","deck":[]})", R"({"deckIndex":0,"deck":["Nope"]})",
          R"({"deckIndex":0,"deck":[1.5]})", R"({"deckIndex":1e99,"deck":[]})"}) {
        ExpectMalformed(world, "UpdateDeck", content);
    }
}

TEST(UpdateDeck, ADeckLengthenedByTheTutorialChestStaysEditable) {
    CommandWorld world;
    world.profile.currentTutorialStep = Testing::kStepIntro;
    ASSERT_EQ(world.Call("ConsumeReward", R"({"RewardType":3})").Status, CommandStatusCode::Succeeded);
    std::vector<WeaponType> deck = (*world.profile.decks)[0];
    ASSERT_EQ(deck.size(), 10u);  // the 8 slots and the two tutorial cards

    // The deck editor sends its copy whole, not cut to the capacity.
    deck[2] = WeaponType::FastFreeze;
    // Copied after the chest was consumed, so the ten cards and the chest's other effects belong
    // to the starting point.
    PlayerProfile expected = world.profile;
    (*expected.decks)[0] = deck;
    EXPECT_EQ(world.Call("UpdateDeck", DeckContent(0, deck)).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // It does not grow past its own length, and the other decks not past the capacity.
    deck.push_back(WeaponType::None);
    // Eleven entries against a stored length of ten. The added entry is an empty slot, which may
    // repeat, so only the length can cause the refusal.
    ExpectRefused(world, "UpdateDeck", DeckContent(0, deck), CommandStatusCode::Invalid);
    ExpectRefused(world, "UpdateDeck", DeckContent(1, std::vector<WeaponType>(9, WeaponType::None)),
                  CommandStatusCode::Invalid);
}

TEST(UpdateDeckIndex, SelectsAnExistingDeck) {
    CommandWorld world;
    PlayerProfile expected = world.profile;
    expected.selectedDeck = 2;
    EXPECT_EQ(world.Call("UpdateDeckIndex", "2").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // With three decks, 3 is the first index past the end. The two 32-bit limits still parse and
    // are refused by status, while 2147483648 below is one too large to read and throws.
    for (const char* content : {"-1", "3", "2147483647", "-2147483648"}) {
        ExpectRefused(world, "UpdateDeckIndex", content, CommandStatusCode::Invalid);
    }
    for (const char* content : {"1.5", "\"2\"", "null", "{}", "", "2147483648"}) {
        ExpectMalformed(world, "UpdateDeckIndex", content);
    }
}

TEST(UpgradeCard, RaisesTheLevelForCardsCoinsAndExperience) {
    CommandWorld world;
    Item& cannon =
        PlayerProfileEx::GetItem(world.profile, WeaponType::Cannon);  // level 1: 2 cards, 100 coins
    cannon.cardAmount = 5;
    world.profile.coin = 150;
    PlayerProfile expected = world.profile;
    // A second lookup is needed because cannon refers into world.profile, not into the copy.
    Item& upgraded = PlayerProfileEx::GetItem(expected, WeaponType::Cannon);
    upgraded.level = 2;
    upgraded.cardAmount = 3;
    expected.coin = 50;
    expected.xp += 11;  // gainedXPForUpgradeLevels[1]

    std::vector<std::vector<std::string>> reasons;
    const int id = PlayerProfileEx::OnResourceChange.Add(
        [&](const PlayerProfileEx::ResourcesEventData& data) { reasons.push_back(data.Data); });
    const CommandResponse response = world.Call("UpgradeCard", "1");
    // Detached before the checks: the listener holds a reference to the local list, and a failing
    // ASSERT_EQ leaves the test at once, which would keep it registered after the list is gone.
    PlayerProfileEx::OnResourceChange.Remove(id);

    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], (std::vector<std::string>{"UpgradeCard", "Cannon to lvl 2 5-2"}));

    // The kind may be named.
    world.profile.coin = 1000;
    // Being short of resources, rather than a throw or Invalid, shows that the name was resolved
    // to the owned card.
    EXPECT_EQ(world.Call("UpgradeCard", "\"Cannon\"").Status, CommandStatusCode::HaveNotEnoughResources);
}

TEST(UpgradeCard, ShortCardsOrCoinsChangeNothing) {
    CommandWorld world;
    Item& cannon = PlayerProfileEx::GetItem(world.profile, WeaponType::Cannon);
    cannon.cardAmount = 1;  // one too few
    world.profile.coin = 150;
    ExpectRefused(world, "UpgradeCard", "1", CommandStatusCode::HaveNotEnoughResources);
    // Cards now suffice exactly, so the 99 coins alone decide.
    PlayerProfileEx::GetItem(world.profile, WeaponType::Cannon).cardAmount = 2;
    world.profile.coin = 99;  // one too few
    ExpectRefused(world, "UpgradeCard", "1", CommandStatusCode::HaveNotEnoughResources);
    // Exactly the price, 2 cards and 100 coins, is enough.
    world.profile.coin = 100;
    EXPECT_EQ(world.Call("UpgradeCard", "1").Status, CommandStatusCode::Succeeded);
}

TEST(UpgradeCard, RefusesCardsThePlayerDoesNotOwnOrThatCannotRise) {
    CommandWorld world;
    // Plenty of coins, so a refusal cannot come from the price.
    world.profile.coin = 1000000000;
    for (const char* content : {"30" /*Tesla, not owned*/, "999", "-1", "-2147483648", "6" /*Base*/, "17"}) {
        ExpectRefused(world, "UpgradeCard", content, CommandStatusCode::Invalid);
    }
    Item& shutgun = PlayerProfileEx::GetItem(world.profile, WeaponType::Shutgun);
    shutgun.cardAmount = 1000000;
    shutgun.level = 14;  // the end of its tables
    ExpectRefused(world, "UpgradeCard", "0", CommandStatusCode::Invalid);
    shutgun.level = -1;
    ExpectRefused(world, "UpgradeCard", "0", CommandStatusCode::Invalid);
    // Level 13 is the last one that can rise; 14 was refused above with the same cards and coins.
    shutgun.level = 13;
    EXPECT_EQ(world.Call("UpgradeCard", "0").Status, CommandStatusCode::Succeeded);

    for (const char* content : {"\"Nope\"", "null", "{}", "[1]", "1.5"})
        ExpectMalformed(world, "UpgradeCard", content);
}

}  // namespace
}  // namespace Korvane::CxShared
