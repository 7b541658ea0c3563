// The craft-line and card-craft commands.

#include "shared/commands/FactoryCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/model/factory/CardCraftItem.h"
#include "shared/rules/FactoryRules.h"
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
using Testing::kNowMs;

// Returns a reference into the given record, so tests use it to edit both the world's lines and
// the expected copy. Both factoryStatus and craftProcesses must be set, since neither is checked
// before it is dereferenced.
std::vector<PartCraftProcess>& Lines(PlayerProfile& profile) {
    return *profile.factoryStatus->craftProcesses;
}

int Stock(const PlayerProfile& profile, PartType type) {
    return FactoryRules::PartAmount(profile, type);
}

// Leaves startTimestamp at its default of 0, so a line filled straight from this helper counts as
// finished long ago unless the test sets a start.
PartCraftProcess Process(PartType type, PartType first, PartType second, int amount) {
    PartCraftProcess process;
    process.type = type;
    process.ingredient1 = first;
    process.ingredient2 = second;
    process.amount = amount;
    return process;
}

std::string Start(const PartCraftProcess& process, int index) {
    PartCraftProcessCommandDTO content;
    content.partProcess = process;
    content.index = index;
    return Serializer::ToJson(content);
}

// Radar: 2 Gear and 1 Wire per part, value 3. Transistor: 2 Wire and 1 Wire, value 2.
const PartCraftProcess kRadar = Process(PartType::Radar, PartType::Gear, PartType::Wire, 3);

TEST(UnlockCraftLine, PaysAndOpensTheNextLockedLine) {
    CommandWorld world;  // lines: AddItem, AddItem, Unlocked, Locked x9; 20 Gear, 4 Magnet
    PlayerProfile expected = world.profile;
    Lines(expected)[2].type = PartType::AddItem;
    Lines(expected)[3].type = PartType::Unlocked;
    (*expected.parts)[0].amount = 15;
    (*expected.parts)[2].amount = 3;
    EXPECT_EQ(world.Call("UnlockCraftLine", "2").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    for (const char* content : {"4", "-1", "12", "2147483647"}) {
        ExpectRefused(world, "UnlockCraftLine", content, CommandStatusCode::Invalid);
    }
    (*world.profile.parts)[2].amount = 0;
    ExpectRefused(world, "UnlockCraftLine", "3", CommandStatusCode::HaveNotEnoughResources);
    for (const char* content : {"\"3\"", "null"})
        ExpectMalformed(world, "UnlockCraftLine", content);
}

TEST(UnlockCraftLine, NeverOverwritesTheNextLinesCraft) {
    CommandWorld world;
    Lines(world.profile)[1] = kRadar;  // line 1 is crafting
    Lines(world.profile)[11].type = PartType::Unlocked;
    // Opening a line also moves its locked successor to Unlocked; here the successor is crafting
    // and has to keep its type.
    EXPECT_EQ(world.Call("UnlockCraftLine", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Lines(world.profile)[1].type, PartType::Radar);
    // Index 11 has no successor, so the step that unlocks the next line must not reach past the
    // end of the list.
    EXPECT_EQ(world.Call("UnlockCraftLine", "11").Status, CommandStatusCode::Succeeded);  // the last line
    EXPECT_EQ(Lines(world.profile)[11].type, PartType::AddItem);
}

TEST(StartCraftPart, TakesTheIngredientsAndStartsAnOpenLine) {
    CommandWorld world;  // 20 Gear, 12 Wire
    PlayerProfile expected = world.profile;
    PartCraftProcess started = kRadar;
    // The start time comes from the command's clock, as the content is sent with 0. Three Radar
    // take 3 * 2 = 6 Gear (20 to 14) and 3 * 1 = 3 Wire (12 to 9).
    started.startTimestamp = kNowMs;
    Lines(expected)[0] = started;
    (*expected.parts)[0].amount = 14;
    (*expected.parts)[1].amount = 9;
    EXPECT_EQ(world.Call("StartCraftPart", Start(kRadar, 0)).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Nothing to make still occupies the line.
    PartCraftProcess none = kRadar;
    none.amount = 0;
    EXPECT_EQ(world.Call("StartCraftPart", Start(none, 1)).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Stock(world.profile, PartType::Gear), 14);
    EXPECT_EQ(Lines(world.profile)[1].type, PartType::Radar);
}

TEST(StartCraftPart, RefusesBusyLockedLinesAndRecipesNotConfigured) {
    CommandWorld world;
    Lines(world.profile)[1] = kRadar;  // busy
    // Takes the process by value, so each case breaks one field of its own copy and leaves kRadar
    // as it is.
    auto with = [](PartCraftProcess process, auto change) {
        change(process);
        return process;
    };
    // A shortage gives Invalid here, not HaveNotEnoughResources: 11 Radar need 22 Gear and 20 are
    // held. For 2147483647 parts the Gear needed exceeds a 32-bit int, and the request must still
    // count as too expensive rather than wrap to a small cost.
    const std::string refused[] = {
        Start(kRadar, 1),  // crafting
        Start(kRadar, 2),  // Unlocked, not bought
        Start(kRadar, 3),  // Locked
        Start(kRadar, -1),
        Start(kRadar, 12),
        R"({"partProcess":null,"index":0})",
        Start(with(kRadar, [](auto& p) { p.type = PartType::Gear; }), 0),  // a raw material
        Start(Process(PartType::Gear, PartType::AddItem, PartType::AddItem, 5), 0),
        Start(with(kRadar, [](auto& p) { p.type = PartType::Uranium; }), 0),  // no recipe
        Start(with(kRadar, [](auto& p) { p.ingredient1 = PartType::Magnet; }), 0),
        Start(with(kRadar, [](auto& p) { p.ingredient2 = PartType::Gear; }), 0),
        Start(with(kRadar, [](auto& p) { p.amount = -1; }), 0),
        Start(with(kRadar, [](auto& p) { p.amount = -2147483647 - 1; }), 0),
        Start(with(kRadar, [](auto& p) { p.amount = 11; }), 0),  // 22 Gear needed
        Start(with(kRadar, [](auto& p) { p.amount = 2147483647; }), 0),
    };
    for (const std::string& content : refused)
        ExpectRefused(world, "StartCraftPart", content, CommandStatusCode::Invalid);
    for (const char* content :
         {"{", "[]", R"({"partProcess":{"amount":"x"},"index":0})", R"({"index":0.5})"}) {
        ExpectMalformed(world, "StartCraftPart", content);
    }
}

TEST(StartCraftPart, OnePartAsBothIngredientsMustCoverBoth) {
    CommandWorld world;  // 12 Wire; Transistor takes 2 + 1 Wire per part
    // Five need 10 Wire as the first ingredient and 5 as the second. Each fits into the 12 held,
    // but the sum of 15 does not, so checking the two separately would accept it.
    const PartCraftProcess five = Process(PartType::Transistor, PartType::Wire, PartType::Wire, 5);
    ExpectRefused(world, "StartCraftPart", Start(five, 0), CommandStatusCode::Invalid);
    const PartCraftProcess four = Process(PartType::Transistor, PartType::Wire, PartType::Wire, 4);
    EXPECT_EQ(world.Call("StartCraftPart", Start(four, 0)).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Stock(world.profile, PartType::Wire), 0);
}

TEST(SkipCraftTime, PaysTheRemainingTimeInGems) {
    CommandWorld world;
    PartCraftProcess line = kRadar;  // 3 parts of value 3: 9000 ms
    // 3000 of the 9000 ms have passed, which leaves 6000 ms; a started minute costs a full gem, so
    // the price is 1.
    line.startTimestamp = kNowMs - 3000;
    Lines(world.profile)[0] = line;
    PlayerProfile expected = world.profile;
    // Skipping only moves the start to 0, which makes the craft count as finished. The part stays
    // on the line until ClaimCraftedPart collects it.
    Lines(expected)[0].startTimestamp = 0;
    expected.gem -= 1;  // ceil(6000 / 60000)
    std::vector<std::string> reasons;
    const int id = PlayerProfileEx::OnResourceChange.Add(
        [&](const PlayerProfileEx::ResourcesEventData& data) { reasons = data.Data; });
    EXPECT_EQ(world.Call("SkipCraftTime", "0").Status, CommandStatusCode::Succeeded);
    PlayerProfileEx::OnResourceChange.Remove(id);
    EXPECT_EQ(Json(world.profile), Json(expected));
    EXPECT_EQ(reasons, (std::vector<std::string>{"Factory", "SkipCraftTime"}));

    // A finished craft costs nothing.
    EXPECT_EQ(world.Call("SkipCraftTime", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.gem, expected.gem);

    line.amount = 30;  // 90 000 ms: 2 gems
    line.startTimestamp = kNowMs;
    Lines(world.profile)[1] = line;
    // One gem short of the price: 90 000 / 60 000 is 1.5, rounded up to 2.
    world.profile.gem = 1;
    ExpectRefused(world, "SkipCraftTime", "1", CommandStatusCode::HaveNotEnoughResources);
    world.profile.gem = 2;
    EXPECT_EQ(world.Call("SkipCraftTime", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.gem, 0);

    for (const char* content : {"2", "3", "-1", "12", "2147483647"}) {  // no craft on these lines
        ExpectRefused(world, "SkipCraftTime", content, CommandStatusCode::Invalid);
    }
}

TEST(ClaimCraftedPart, CollectsAFinishedCraft) {
    CommandWorld world;
    // 3 Transistors of value 2 with 1000 ms per value: ready 6000 ms after the start.
    PartCraftProcess line = Process(PartType::Transistor, PartType::Wire, PartType::Wire, 3);
    // One millisecond before the end is too early; at exactly 6000 ms the claim goes through.
    line.startTimestamp = kNowMs - 5999;
    Lines(world.profile)[0] = line;
    ExpectRefused(world, "ClaimCraftedPart", "0", CommandStatusCode::Invalid);

    Lines(world.profile)[0].startTimestamp = kNowMs - 6000;
    PlayerProfile expected = world.profile;
    // The whole process returns to its defaults, so no amount, ingredient or start of the old
    // craft remains on the reopened line.
    Lines(expected)[0] = PartCraftProcess{};
    Lines(expected)[0].type = PartType::AddItem;
    expected.parts->push_back(Part{PartType::Transistor, 3});  // a part the player lacked
    EXPECT_EQ(world.Call("ClaimCraftedPart", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    Lines(world.profile)[1] = kRadar;  // a skipped craft: start 0
    // Claims a part already in stock, so the 3 are added to the existing 20 Gear instead of a new
    // entry.
    Lines(world.profile)[1].type = PartType::Gear;
    EXPECT_EQ(world.Call("ClaimCraftedPart", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Stock(world.profile, PartType::Gear), 23);

    for (const char* content : {"0", "2", "3", "-1", "12", "-2147483648"}) {
        ExpectRefused(world, "ClaimCraftedPart", content, CommandStatusCode::Invalid);
    }
}

// The amounts are per copy and count is the number of copies. The content carries its own recipe,
// which the command compares with the configured one.
std::string Craft(WeaponType card, PartType first, int firstAmount, PartType second, int secondAmount,
                  int count) {
    CardCraftItem item;
    item.cardType = card;
    item.ingredient1 = first;
    item.numIngredient1 = firstAmount;
    item.ingredient2 = second;
    item.numIngredient2 = secondAmount;
    item.numCard = count;
    return Serializer::ToJson(item);
}

TEST(CraftCard, MakesCopiesOfAnOwnedCardFromItsIngredients) {
    CommandWorld world;  // Cannon: 2 Wire and 3 Magnet per copy; 12 Wire, 4 Magnet
    PlayerProfile expected = world.profile;
    (*expected.parts)[1].amount = 10;
    (*expected.parts)[2].amount = 1;
    PlayerProfileEx::GetItem(expected, WeaponType::Cannon).cardAmount = 4;
    EXPECT_EQ(
        world.Call("CraftCard", Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Magnet, 3, 1)).Status,
        CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Only 1 Magnet is left, less than one copy needs, yet zero copies cost nothing and succeed.
    const std::string before = Json(world.profile);
    EXPECT_EQ(
        world.Call("CraftCard", Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Magnet, 3, 0)).Status,
        CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), before);
}

TEST(CraftCard, RefusesCardsAndRecipesThatAreNotThePlayers) {
    CommandWorld world;
    // The sent recipe must match the configured 2 Wire and 3 Magnet. A lower amount would make the
    // card cheaper, and a negative one could add parts when subtracted. Two copies need 6 Magnet
    // and 4 are held; for 2147483647 copies the product no longer fits a 32-bit int but must be
    // refused all the same.
    const std::string refused[] = {
        Craft(WeaponType::Tesla, PartType::Wire, 2, PartType::Magnet, 3, 1),  // not owned
        Craft(static_cast<WeaponType>(999), PartType::Wire, 2, PartType::Magnet, 3, 1),
        Craft(WeaponType::Shutgun, PartType::Wire, 2, PartType::Magnet, 3, 1),  // no recipe
        Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Magnet, 3, -1),
        Craft(WeaponType::Cannon, PartType::Wire, 1, PartType::Magnet, 3, 1),  // cheaper than configured
        Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Magnet, 0, 1),
        Craft(WeaponType::Cannon, PartType::Wire, -2, PartType::Magnet, -3, 1),
        Craft(WeaponType::Cannon, PartType::Gear, 2, PartType::Magnet, 3, 1),  // not an ingredient
        Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Wire, 3, 1),    // one entry twice
        Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Magnet, 3, 2),  // 6 Magnet needed
        Craft(WeaponType::Cannon, PartType::Wire, 2, PartType::Magnet, 3, 2147483647),
    };
    for (const std::string& content : refused)
        ExpectRefused(world, "CraftCard", content, CommandStatusCode::Invalid);
    for (const char* content : {"{", "[]", R"({"cardType":"Nope"})", R"({"numCard":1.5})"}) {
        ExpectMalformed(world, "CraftCard", content);
    }
}

}  // namespace
}  // namespace Korvane::CxShared
