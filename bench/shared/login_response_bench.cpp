// Reading and writing a realistic login reply (the configuration tree for all 40 card kinds, 11
// units and 15 crews, the shop and offer catalogues, tutorial steps and a well-used player
// record), beside nlohmann-json's bare parse and dump of the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shared/model/GameConfig.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;

// Wraps a reward type and its value, which is text for every type: "150" with Coin, "36_10" with
// Card, "5" with Chest. The string is taken by value and moved, so temporaries are not copied.
Prize MakePrize(RewardType type, std::string value) {
    return Prize{type, std::move(value)};
}

// Sets the two fields by name and leaves the rest of Part at its defaults. Both the recipes in the
// item configuration and the player's stock of parts are made here.
Part MakePart(PartType type, int amount) {
    Part part;
    part.type = type;
    part.amount = amount;
    return part;
}

// Derives every field from i alone, with no random source, so the same index gives the same entry
// on each run. The shop items and the player's unconsumed rewards both draw on it, with the
// largest index at 499.
RewardEntry MakeEntry(int i) {
    RewardEntry entry;
    // The remainder is taken first, so the values run from -1 to 9: i = 0 gives -1 and i = 10
    // gives 9.
    entry.Reason = static_cast<RewardReason>(i % 11 - 1);
    entry.RewardType = static_cast<RewardType>(i % 6);
    entry.CardType = static_cast<WeaponType>(i % 40);
    entry.ChestType = static_cast<ChestType>(i % 8);
    entry.GivenArena = i % 12;
    entry.Amount = 10 + i * 7;
    // Entries lie 60,123 ms apart. The product is computed in int before it is widened, so i must
    // not pass 35,718; the largest index used here gives about 30 million.
    entry.GivenTime = DateTime::FromUnixMilliseconds(1'709'288'130'000 + i * 60'123);
    // The first number equals the CardType above and the second runs from 1 to 9: i = 40 gives
    // "0_5".
    entry.RawData = std::to_string(i % 40) + "_" + std::to_string(i % 9 + 1);
    return entry;
}

// Fills one card's settings from its number. The remainders use different divisors, so cards with
// neighbouring numbers differ in most fields and the records do not all look alike.
ItemConfig MakeItemConfig(int kind) {
    ItemConfig config;
    config.name = "Item" + std::to_string(kind);
    config.sizeX = 1 + kind % 2;
    config.sizeY = 1 + kind % 3;
    config.health = 100.0f + kind * 12.5f;
    config.mana = 2 + kind % 6;
    config.maxInstances = 3;
    config.weight = 0.25f * (kind % 4);
    config.bulletSpeed = 9.5f + kind * 0.1f;
    config.targetsHull = kind % 2 == 0;
    config.targetRadius = kind % 5;
    config.hullDamage = 11.0f + kind * 1.7f;
    config.deviceDamage = 7.0f + kind * 2.3f;
    config.shotsPerCharge = 1 + kind % 3;
    config.chargeTime = 1200.0f + kind * 33.0f;
    config.addChargeTime = 150.0f;
    // Both states of the optional appear in the text: kinds 0, 3, 6 up to 39 carry a value, 14 in
    // all, and the other 26 have none.
    config.attribute = kind % 3 == 0 ? std::optional<std::string>("fire") : std::nullopt;
    config.endurance = 2500.0f + kind * 10.0f;
    config.targetingPrecision = 70 + kind % 30;
    config.shotPrecision = 80 + kind % 20;
    config.firesPerCargoLoad = 1 + kind % 4;
    config.cargoLoadTime = 300.0f;
    config.range = 14.0f + kind * 0.35f;
    // The offsets 0, 7 and 19 differ by less than 50, so the three part types are distinct for
    // every kind. Kind 39 gives 39, 46 and 8, the last wrapped from 58.
    config.ingradientsAndPieces =
        std::vector<Part>{MakePart(static_cast<PartType>(kind % 50), 1),
                          MakePart(static_cast<PartType>((kind + 7) % 50), 2 + kind % 3),
                          MakePart(static_cast<PartType>((kind + 19) % 50), 1 + kind % 2)};
    // Integer division opens four kinds per level: kinds 0 to 3 at level 1, kinds 36 to 39 at
    // level 10.
    config.unlockLevel = 1 + kind / 4;
    config.itemClass = static_cast<ItemClass>(kind % 6);
    config.pirateType = static_cast<PirateType>(kind % 11);
    // Starts at 1, so the enum's value 0 is not used; the results are 1 to 4.
    config.rarityType = static_cast<RarityType>(1 + kind % 4);
    return config;
}

// Builds the configuration tree section by section. The lists are optional members that start
// empty, so each one is emplaced before anything is pushed through the arrow; a new section needs
// the same step, as reaching through an empty optional is undefined.
GameParam MakeGameParam() {
    GameParam param;
    param.cdnBaseUrl = "https://cdn.example.org/cx/";
    param.items.emplace();
    for (int kind = 0; kind < 40; ++kind)
        param.items->push_back(MakeItemConfig(kind));
    param.pirates.emplace();
    for (int unit = 0; unit < 11; ++unit) {
        PirateConfig pirate;
        pirate.pirateType = static_cast<PirateType>(unit);
        pirate.name = "Pirate" + std::to_string(unit);
        pirate.size = 0.5f + unit * 0.1f;
        pirate.health = 60.0f + unit * 15.0f;
        pirate.speed = 1.0f + unit * 0.2f;
        pirate.damage = 5.0f + unit;
        // Units 2, 5 and 8 fly; the other eight move on the ground.
        pirate.movementType = unit % 3 == 2 ? MovementType::Air : MovementType::Ground;
        pirate.coolDown = 900.0f + unit * 50.0f;
        param.pirates->push_back(pirate);
    }
    param.crews.emplace();
    for (int crew = 0; crew < 15; ++crew) {
        CrewConfig config;
        config.type = static_cast<CrewConfigType>(crew % 3);
        config.avatar = "crew_" + std::to_string(crew);
        config.healthBoost = 0.05f * crew;
        config.damageBoost = 0.02f * crew;
        config.cooldownBoost = 0.1f;
        config.speedBoost = 0.03f * crew;
        config.repairRate = 1.5f;
        param.crews->push_back(config);
    }
    // The parentheses matter: this makes 64 elements of value 1, while braces would make a list of
    // the two numbers 64 and 1.
    param.shipMap = std::vector<int>(64, 1);
    param.pirateRoutePointsOurs.emplace();
    param.pirateRoutePointsTheirs.emplace();
    // The two routes mirror each other: at every i the points add up to (60, 37). Ours runs from
    // (4.3, 2.0) to about (29.6, 18.1), theirs from (55.7, 35.0) to about (30.4, 18.9).
    for (int i = 0; i < 24; ++i) {
        param.pirateRoutePointsOurs->push_back(Point(4.3f + i * 1.1f, 2.0f + i * 0.7f));
        param.pirateRoutePointsTheirs->push_back(Point(55.7f - i * 1.1f, 35.0f - i * 0.7f));
    }
    param.requiredForUpgrade.emplace();
    for (int rarity = 0; rarity < 4; ++rarity) {
        RequiredForUpgrade table;
        table.requiredCards.emplace();
        table.requiredCoins.emplace();
        table.requiredXP.emplace();
        table.requiredTrophy.emplace();
        for (int level = 0; level < 16; ++level) {
            // The count doubles with every second level and with each rarity: 2 at level 0 of
            // rarity 0, and 2 << 10 = 2048 at level 15 of rarity 3. More levels or rarities raise
            // the shift, which must stay within int.
            table.requiredCards->push_back(2 << (level / 2 + rarity));
            // Grows with the square of the level and in step with the rarity, from 5 up to 5 * 16
            // * 16 * 4 = 5120.
            table.requiredCoins->push_back(5 * (level + 1) * (level + 1) * (rarity + 1));
            table.requiredXP->push_back(4 + level * 3);
            table.requiredTrophy->push_back(level * 100);
        }
        param.requiredForUpgrade->push_back(table);
    }
    param.shipSlotMap.emplace();
    // emplace hands its arguments to the vector's constructor, so this makes eight copies of one
    // point in place.
    param.shipSlotMap->basePoints.emplace(8, Point(3.5f, 7.25f));
    param.shipSlotMap->units.emplace(6, Point(9.5f, 2.5f));
    param.shipSlotMap->towers.emplace(3, Point(12.0f, 4.0f));
    param.shipSlotMap->weaponsAndSystems.emplace(12, Point(15.75f, 1.5f));
    param.requiredXPForLevels.emplace();
    param.gainedXPForUpgradeLevels.emplace();
    for (int level = 0; level < 40; ++level) {
        param.requiredXPForLevels->push_back(level * level * 20);
        param.gainedXPForUpgradeLevels->push_back(4 + level);
    }
    param.gemToKeyRatio = 2.5f;
    param.healthRegenerationFactor = 0.0625f;
    param.timePace = std::vector<TimePaceSegment>{
        {120, 0, "1"}, {90, 60000, "1.5"}, {60, 120000, "2"}, {60, 180000, "2"}, {40, 210000, "3"}};
    param.ResourceConversionRate = ConversionRate{100, 5, 50};
    param.chestConfigs.emplace();
    for (int chest = 0; chest < 8; ++chest) {
        ChestConfig config;
        config.chestType = static_cast<ChestType>(chest);
        // Chest 0 gets zero for its price, coins and gems, so the records include zero values as
        // well as ordinary ones. From chest 1 on, maxCoin is ten times minCoin.
        config.priceToUnlockOrBuy = chest;
        config.numCardType = 2 + chest;
        config.totalCard = 10 * (chest + 1);
        config.minCoin = 20 * chest;
        config.maxCoin = 200 * chest;
        config.maxGem = chest;
        config.guarantee = std::vector<Guarantee>{{RarityType::Rare, 1, 2}, {RarityType::Epic, 1, 1}};
        param.chestConfigs->push_back(config);
    }
    param.arenaConfig.emplace();
    for (int arena = 0; arena < 15; ++arena) {
        ArenaConfig config;
        config.id = "arena_" + std::to_string(arena + 1);
        config.length = 300 + arena * 50;
        config.prizes.emplace();
        // Forty prizes in each of 15 arenas make 600 records, one of the larger blocks in the
        // tree.
        for (int prize = 0; prize < 40; ++prize) {
            TrophyRoadPrize road;
            // The leading number falls from 36 to 7 over 30 prizes and then starts again at 36.
            // The text keeps this form for all four reward types used.
            road.Prize =
                MakePrize(static_cast<RewardType>(prize % 4), std::to_string(36 - prize % 30) + "_4");
            road.position = prize * 12;
            config.prizes->push_back(road);
        }
        param.arenaConfig->push_back(config);
    }
    param.deckConfig = DeckConfig{8, 4};
    param.botConfig = BotConfig{0.375f, 0.5f};
    // emplace returns a reference to the new value inside param, so writes through factory land in
    // the tree directly. Emplacing or resetting factoryConfig again would leave the reference
    // dangling.
    FactoryConfig& factory = param.factoryConfig.emplace();
    factory.partConfig.emplace();
    for (int part = 0; part < 51; ++part) {
        factory.partConfig->push_back(PartConfig{static_cast<PartType>(part),
                                                 static_cast<PartType>(part % 10), 2,
                                                 static_cast<PartType>(part % 7), 1, 1 + part % 12});
    }
    factory.shipConfig.emplace();
    for (int ship = 0; ship < 11; ++ship) {
        ShipConfig config;
        config.st.emplace();
        for (int stat = 0; stat < 8; ++stat) {
            // Each ship's row is the previous one shifted by one place: ship 0 starts 0, 1, 2 and
            // ship 1 starts 1, 2, 3, wrapping after 4.
            config.st->Add(static_cast<ShipStatType>(stat), static_cast<StatValue>((ship + stat) % 5));
        }
        factory.shipConfig->Add(static_cast<HarborShipType>(ship), config);
    }
    factory.islandConfig.emplace();
    // Counts from 1 to 15, leaving out the island type with value 0. The three stat values are
    // consecutive modulo 5 and so always distinct: island 4 gives 4, 0 and 1.
    for (int island = 1; island < 16; ++island) {
        factory.islandConfig->push_back(IslandConfig{
            static_cast<HarborIslandType>(island), static_cast<StatValue>(island % 5),
            static_cast<StatValue>((island + 1) % 5), static_cast<StatValue>((island + 2) % 5),
            static_cast<MonsterType>(island % 11), std::vector<PartType>{PartType::Gear, PartType::Chip}});
    }
    FactoryConstants& constants = factory.constants.emplace();
    constants.ship.emplace();
    for (int grade = 0; grade < 5; ++grade) {
        // The map starts empty, so indexing it creates the grade's row, which the loop then fills
        // through the reference.
        auto& row = (*constants.ship)[static_cast<StatValue>(grade)];
        for (int stat = 0; stat < 8; ++stat)
            row.Add(static_cast<ShipStatType>(stat), 10.0f * grade + stat);
    }
    constants.cards.emplace();
    for (int kind = 0; kind < 40; ++kind) {
        auto& row = (*constants.cards)[static_cast<WeaponType>(kind)];
        for (int stat = 0; stat < 8; ++stat)
            row.Add(static_cast<ShipStatType>(stat), 0.5f * stat + kind);
    }
    constants.partValueToTime = 60000.0f;
    constants.shipsTimeBoost = 1.5f;
    constants.timeToGem = 300000.0f;
    factory.unlockShip.emplace();
    factory.unlockCraft.emplace();
    for (int slot = 0; slot < 12; ++slot) {
        Dictionary<PartType, int> cost;
        // Slot 0 still gets a Coin entry, with amount 0, so every cost has the same three keys.
        // Slot 11 costs 5500 coins and 16 gears.
        cost.Add(PartType::Coin, 500 * slot);
        cost.Add(PartType::Gear, 5 + slot);
        cost.Add(PartType::BlueprintShip, 1);
        factory.unlockShip->push_back(cost);
        factory.unlockCraft->push_back(cost);
    }
    BattlePassConfig& pass = param.battlePass.emplace();
    pass.StartTime = 1704067200000.0;
    // Equal to 28 times PrizeCooldown below. This one is a floating-point literal, being too large
    // for a 32-bit int, while the cooldown fits one.
    pass.Duration = 2419200000.0;
    pass.PrizeCooldown = 86400000;
    pass.WithoutCooldownPrizeCount = 3;
    pass.Prizes.emplace();
    for (int step = 0; step < 100; ++step) {
        BattlePassPrize prize;
        prize.Price = 10 + step;
        prize.Prizes.emplace();
        // Every step holds one prize for each of two levels, 200 prizes in all. The free one grows
        // by 100 a step from "0", and the gold one cycles through chests "0" to "7".
        prize.Prizes->Add(BattlePassLevel::Free, MakePrize(RewardType::Coin, std::to_string(100 * step)));
        prize.Prizes->Add(BattlePassLevel::Gold, MakePrize(RewardType::Chest, std::to_string(step % 8)));
        pass.Prizes->push_back(prize);
    }
    param.dailyTaskConfig =
        DailyTaskConfig{MakePrize(RewardType::Key, "1"), MakePrize(RewardType::Chest, "4"), 7};
    param.extraConfigs = ExtraConfigs{true, false};
    param.piggyBank =
        PiggyBankConfig{5000, 500, 1.5f, 300, 30, 1.25f, 172800000.0, 86400000.0, 1704067200000.0};
    return param;
}

// Builds one shop entry from its index. The shop uses 0 to 79 and the player's daily deals 100 to
// 105, so the package names do not repeat between them.
ShopItem MakeShopItem(int i) {
    ShopItem item;
    item.PackageType = "package_" + std::to_string(i);
    item.Icon = "icon_" + std::to_string(i % 12);
    item.LocalizationKey = "SHOP/Package" + std::to_string(i);
    item.Currency = static_cast<ShopCurrency>(i % 3);
    item.Price = 10 * i;
    item.UXStoreGroup = static_cast<UXStoreGroupEnum>(i % 10 - 1);
    item.RewardEntry.emplace();
    // Each item takes its own block of four reward indices, so no two items share an entry: item 0
    // uses 0 to 3, item 1 uses 4 to 7.
    for (int e = 0; e < 4; ++e)
        item.RewardEntry->push_back(MakeEntry(i * 4 + e));
    return item;
}

// Joins the game parameters with the shop, the tutorial and the offers into the configuration half
// of the reply.
GameConfig MakeGameConfig() {
    GameConfig config;
    config.gameParam = MakeGameParam();
    StoreConfig& store = config.StoreConfig.emplace();
    store.ShopItem.emplace();
    for (int i = 0; i < 80; ++i)
        store.ShopItem->push_back(MakeShopItem(i));
    store.PiggyBank = PurchaseData{"piggy_bank", 99, 199, 50};
    // Each emplace returns the object it made, so one statement creates both the outer record and
    // its inner list.
    config.TutorialSteps.emplace().steps.emplace();
    for (int step = 0; step < 120; ++step) {
        TutorialStep tutorial;
        tutorial.stepType = static_cast<StepType>(step % 8);
        tutorial.stepKey = "T_Step_" + std::to_string(step);
        // Runs from -1 to 4, so a negative enum value is written and read too.
        tutorial.stepPos = static_cast<DialogCrewPos>(step % 6 - 1);
        tutorial.shouldSaved = step % 4 == 0;
        config.TutorialSteps->steps->push_back(tutorial);
    }
    OffersConfig& offers = config.Offers.emplace();
    offers.SpecialEvent.emplace();
    offers.Personal.emplace();
    offers.ArenaPack.emplace();
    offers.StarterPack.emplace();
    // Each pass adds one offer of each of the four kinds, all with a copy of the same three
    // prizes.
    for (int i = 0; i < 6; ++i) {
        const std::vector<Prize> prizes{MakePrize(RewardType::Gem, "500"),
                                        MakePrize(RewardType::Card, "36_10"),
                                        MakePrize(RewardType::Chest, "5")};
        OfferSpecialEventConfig event;
        event.Id = "event_" + std::to_string(i);
        event.Type = OfferType::SpecialEvent;
        OfferSpecialEventData& data = event.Data.emplace();
        data.TitleLocalizationKey = "OFFER/Event" + std::to_string(i);
        data.ShopSpriteUrl = "offers/event_shop.png";
        data.ThumbnailSpriteUrl = "offers/event_thumb.png";
        // A double holds whole numbers of this size exactly, so adding i gives six distinct start
        // times.
        data.StartTime = 1709200000000.0 + i;
        data.EndTime = 1709900000000.0 + i;
        data.Entries = std::vector<OfferSpecialEventEntry>(
            3, OfferSpecialEventEntry{OfferSpecialEventType::Special,
                                      PurchaseData{"event_pack", 499, 999, 50}, prizes});
        // push_back stores a copy, and data refers into the local event, so all fields have to be
        // set before this line; later writes would not reach the list.
        offers.SpecialEvent->push_back(event);

        OfferPersonalConfig personal;
        personal.Id = "personal_" + std::to_string(i);
        personal.Type = OfferType::Personal;
        personal.Data = OfferPersonalData{
            "OFFER/Personal", "p.png", "pt.png", PurchaseData{"personal", 99, 499, 80}, prizes, 3600000.0};
        offers.Personal->push_back(personal);

        OfferArenaPackConfig arena;
        arena.Id = "arena_" + std::to_string(i);
        arena.Type = OfferType::ArenaPack;
        arena.Data = OfferArenaPackData{i, PurchaseData{"arena_pack", 299, 299, 0}, prizes, 172800000.0};
        offers.ArenaPack->push_back(arena);

        OfferStarterPackConfig starter;
        starter.Id = "starter_" + std::to_string(i);
        starter.Type = OfferType::Starter;
        starter.Data = OfferStarterPackData{
            "OFFER/Starter", "s.png", "st.png", 604800000.0,
            std::vector<OfferStarterPackEntry>(
                2,
                OfferStarterPackEntry{"OFFER/StarterEntry", PurchaseData{"starter", 199, 599, 67}, prizes})};
        offers.StarterPack->push_back(starter);
    }
    offers.PurchasedPackages = std::vector<std::string>{"starter_1", "event_pack"};
    return config;
}

// Builds the player's half of the reply. The long lists, above all the 500 unconsumed rewards, 150
// achievements and 51 parts, give it most of its bulk, while the mix of empty optionals, zeros and
// fractional times covers the less regular values.
PlayerProfile MakeProfile() {
    PlayerProfile p;
    p.profileVersion = 7;
    p.hid = "K7Q2M9XA";
    p.username = "Captain Nemo";
    p.bio = "Sails at dawn, fights at dusk";
    p.abTestGroup = "B";
    p.avatarId = "avatar_12";
    p.weaponsUsageCount.emplace();
    p.items.emplace();
    // Fills both lists in one pass, so they hold the same 40 weapons in the same order. Weapon 0
    // has zero uses and zero cards.
    for (int kind = 0; kind < 40; ++kind) {
        p.weaponsUsageCount->push_back(WeaponStat{static_cast<WeaponType>(kind), kind * 17});
        Item item;
        item.weaponType = static_cast<WeaponType>(kind);
        item.level = 1 + kind % 12;
        item.cardAmount = kind * 3;
        p.items->push_back(item);
    }
    p.trophy = 2345;
    p.level = 14;
    p.xp = 45678;
    p.linkedAccounts = std::vector<LinkedAccount>{LinkedAccount{
        LinkedAccountType::Google, "token", "captain@example.org", std::nullopt, "id", "img.png"}};
    p.battlePassData = ProfileBattlePassData{BattlePassLevel::Gold, 370, 21, 19, 4, 1200, 150};
    ProfileDailyTaskPanelData& tasks = p.dailyTaskPanelData.emplace();
    tasks.dailyTasks.emplace();
    // Nine tasks, one of each type from 0 to 8, with the three states appearing three times each.
    for (int t = 0; t < 9; ++t) {
        tasks.dailyTasks->push_back(ProfileDailyTaskData{static_cast<DailyTaskState>(t % 3),
                                                         static_cast<DailyTaskType>(t),
                                                         MakePrize(RewardType::Coin, "150")});
    }
    tasks.dailyTaskStreak = 3;
    tasks.givenTimeDailyReward = DateTime::FromUnixMilliseconds(1'709'288'130'500);
    p.coin = 125000;
    p.gem = 3400;
    // The None entry keeps its place between two real chests, so the list has four elements.
    p.chests = std::vector<Chest>{
        {ChestType::Bronze}, {ChestType::None}, {ChestType::Giant}, {ChestType::CrownChest}};
    p.keys = 7;
    p.keysUpdateTimestamp = 1709288130500.25;
    p.registerTime = 1690000000000.0;
    // Doubles of this size lie 1/4096 apart, so .4567 is stored as the nearest step, while the .25
    // of keysUpdateTimestamp is exact. The writer has to print such a value so that it reads back
    // unchanged, or the comparison in BM_LoginResponseWrite fails.
    p.lastLogin = 1709288130123.4567;
    p.numBattles = 3100;
    p.numWins = 1540;
    p.maxTrophy = 2500;
    p.achievements.emplace();
    for (int a = 0; a < 150; ++a)
        p.achievements->push_back("achievement_" + std::to_string(a));
    p.parts.emplace();
    for (int part = 0; part < 51; ++part)
        p.parts->push_back(MakePart(static_cast<PartType>(part), part * 11));
    p.selectedDeck = 2;
    p.decks.emplace();
    for (int deck = 0; deck < 5; ++deck) {
        std::vector<WeaponType> cards;
        for (int slot = 0; slot < 8; ++slot)
            cards.push_back(static_cast<WeaponType>((deck * 8 + slot) % 40));
        p.decks->push_back(cards);
    }
    FactoryStatus& factory = p.factoryStatus.emplace();
    // Has to come before the loop, which reads harborMissions without checking that it is set. The
    // number of missions comes from Init too.
    factory.Init();
    for (HarborShipMission& mission : *factory.harborMissions) {
        mission.candidIslands = std::vector<HarborIslandType>{HarborIslandType::Hormuz,
                                                              HarborIslandType::Maze, HarborIslandType::Ruby};
        mission.equipedCards =
            std::vector<WeaponType>{WeaponType::Cannon, WeaponType::None, WeaponType::Gatling};
        // Parentheses again: six equal rewards here and four on the next line.
        mission.possibleRewards = std::vector<RewardItem>(6, RewardItem{RewardType::Part, 12, 3, false});
        mission.collectedRewards = std::vector<RewardItem>(4, RewardItem{RewardType::Coin, 0, 250, false});
    }
    TournamentStatus& tournament = p.tournamentStatus.emplace();
    tournament.numParticipations = 5;
    tournament.activeTournament = Tournament{"T-2024-03",
                                             TournamentType::Random,
                                             WeaponType::Gatling,
                                             1709200000000.0,
                                             1709800000000.0,
                                             std::vector<Prize>(10, MakePrize(RewardType::Gem, "50")),
                                             25};
    p.unconsumedRewards.emplace();
    // Indices 0 to 319 also appear in the shop's 80 items, so those entries are equal in both
    // places.
    for (int i = 0; i < 500; ++i)
        p.unconsumedRewards->push_back(MakeEntry(i));
    p.dailyDeals.emplace();
    for (int i = 0; i < 6; ++i)
        p.dailyDeals->push_back(MakeShopItem(100 + i));
    p.currentTutorialStep = 117;
    // The second offer is left empty on purpose of variety in the text: three of the four slots
    // are present and one is not.
    p.offers =
        ProfileOffers{ProfileOfferData{"event_1", 1709288130500.0, true}, std::nullopt,
                      ProfileOfferData{"personal_2", 0, false}, ProfileOfferData{"starter_1", 1.5, true}};
    p.piggyBank = ProfilePiggyBank{340, 12, 1709288130000.0, 0};
    return p;
}

// Builds the reply on the first call and keeps its text until the program ends, so all four
// benchmarks work on the same bytes and may hold the reference. Each of them calls this before its
// timed loop, which keeps the building and first writing out of the results.
const std::string& LoginText() {
    static const std::string text = [] {
        LoginResponse response;
        response.playerProfile = MakeProfile();
        response.gameConfig = MakeGameConfig();
        return Serializer::ToJson(response);
    }();
    return text;
}

// Times text to typed records. The response is created inside the loop, so each iteration also
// pays for its allocations and for destroying the whole tree.
void BM_LoginResponseRead(benchmark::State& state) {
    const std::string& text = LoginText();
    for (auto _ : state) {
        LoginResponse response = Serializer::FromJson<LoginResponse>(text);
        benchmark::DoNotOptimize(response);
    }
    // The product is unsigned, since size() is, and is cast back to the signed type the library
    // takes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoginResponseRead)->Unit(benchmark::kMicrosecond);

// Times typed records to text. The records come from parsing the text rather than from the Make
// functions, so the check below covers reading and writing together.
void BM_LoginResponseWrite(benchmark::State& state) {
    const std::string& text = LoginText();
    const LoginResponse response = Serializer::FromJson<LoginResponse>(text);
    // A reader that dropped or altered a field would leave less or different work to time, so the
    // run stops on any difference. SkipWithError only marks the run as failed; the return is what
    // leaves the function before the loop.
    if (Serializer::ToJson(response) != text) {
        state.SkipWithError("the login reply does not read back to the same text");
        return;
    }
    for (auto _ : state) {
        std::string written = Serializer::ToJson(response);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoginResponseWrite)->Unit(benchmark::kMicrosecond);

// Parses into a generic document with no typed records, the yardstick for BM_LoginResponseRead.
// Here too the document is freed within each iteration.
void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = LoginText();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);

// The yardstick for BM_LoginResponseWrite, with the parsing done before the loop.
void BM_NlohmannDump(benchmark::State& state) {
    const std::string& text = LoginText();
    const nlohmann::json document = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string written = document.dump();
        benchmark::DoNotOptimize(written);
    }
    // Counts the length of the source text, not of the dump, which may differ because this type
    // keeps object keys sorted and formats numbers its own way. Both writers are thus rated
    // against the same byte count.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane::CxShared
