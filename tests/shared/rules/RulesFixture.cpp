/*
 * Builds the configuration, player record, tutorial and shop that the rule tests start from. Small
 * helpers each fill one record, and the Make functions assemble them and return the result by
 * value, so a test can edit its copy freely. The parts depend on one another: item configurations
 * are found by the number of the weapon type, and prices are set against the balances in
 * MakeProfile. FixedClock replaces the time source behind TimeModule, and the season start is
 * reckoned from the same kNowMs.
 */
#include "tests/shared/rules/RulesFixture.h"

#include <utility>
#include <vector>

#include "shared/random/Random.h"
#include "shared/serialization/Serializer.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxShared::Testing {
namespace {

// The value is text for every reward type: an amount such as "100" for coins, but "1_3" for a
// card.
Prize MakePrize(RewardType type, std::string value) {
    return Prize{type, std::move(value)};
}

// Health is the same for all kinds, so items differ only in class, rarity and unlock level.
ItemConfig Kind(ItemClass itemClass, RarityType rarity, int unlockLevel = 1) {
    ItemConfig config;
    config.itemClass = itemClass;
    config.rarityType = rarity;
    config.unlockLevel = unlockLevel;
    config.health = 100.0f;
    return config;
}

// Both lists have 14 entries, as many as gainedXPForUpgradeLevels in MakeGameParam, so an index
// valid in one is valid in the others.
RequiredForUpgrade UpgradeTable() {
    RequiredForUpgrade table;
    table.requiredCards = std::vector<int>{1, 2, 4, 10, 20, 50, 100, 200, 400, 800, 1000, 2000, 5000, 10000};
    table.requiredCoins = std::vector<int>{5,    100,   200,   500,   1000,   2000,   4000,
                                           8000, 16000, 32000, 64000, 100000, 200000, 400000};
    return table;
}

ArenaConfig Arena(std::string id, int length, std::vector<TrophyRoadPrize> prizes) {
    ArenaConfig arena;
    arena.id = std::move(id);
    arena.length = length;
    arena.prizes = Array<TrophyRoadPrize>(prizes.begin(), prizes.end());
    return arena;
}

TrophyRoadPrize RoadPrize(int position, RewardType type, std::string value) {
    TrophyRoadPrize prize;
    prize.Prize = MakePrize(type, std::move(value));
    prize.position = position;
    return prize;
}

// Seven plain ints follow one another, so the compiler cannot notice a swapped pair. The order is
// price, card kinds, card total, then minimum before maximum for coins and for gems.
ChestConfig ChestKind(ChestType type, int price, int kinds, int total, int minCoin, int maxCoin, int minGem,
                      int maxGem, std::vector<Guarantee> guarantees) {
    ChestConfig chest;
    chest.chestType = type;
    chest.priceToUnlockOrBuy = price;
    chest.numCardType = kinds;
    chest.totalCard = total;
    chest.minCoin = minCoin;
    chest.maxCoin = maxCoin;
    chest.minGem = minGem;
    chest.maxGem = maxGem;
    chest.guarantee = std::move(guarantees);
    return chest;
}

// Fills PartConfig by position, so the argument order must match the order of its fields.
PartConfig Recipe(PartType t, PartType g1, int aG1, PartType g2, int aG2, int v) {
    return PartConfig{t, g1, aG1, g2, aG2, v};
}

ShipConfig Ship(StatValue e, StatValue h, StatValue s, StatValue d, StatValue l, StatValue r) {
    ShipConfig ship;
    // The map is optional and must exist before it is dereferenced below. The last two stats take
    // no argument and are the same for every ship.
    ship.st.emplace();
    (*ship.st)[ShipStatType::e] = e;
    (*ship.st)[ShipStatType::h] = h;
    (*ship.st)[ShipStatType::s] = s;
    (*ship.st)[ShipStatType::d] = d;
    (*ship.st)[ShipStatType::l] = l;
    (*ship.st)[ShipStatType::r] = r;
    (*ship.st)[ShipStatType::c] = StatValue::L;
    (*ship.st)[ShipStatType::b] = StatValue::l;
    return ship;
}

IslandConfig Island(HarborIslandType t) {
    IslandConfig island;
    island.t = t;
    return island;
}

// The type-specific fields, such as CardType and ChestType, are left for the caller to set.
RewardEntry Entry(RewardReason reason, RewardType type, int amount) {
    RewardEntry entry;
    entry.Reason = reason;
    entry.RewardType = type;
    entry.Amount = amount;
    // A constant date, about two weeks before kNowMs, keeps the JSON of two freshly built records
    // equal.
    entry.GivenTime = DateTime(2023, 11, 1, 12, 0, 0, DateTimeKind::Utc);
    return entry;
}

// The price is stored unchecked, which lets MakeStoreConfig pass -1 for SOLD_OUT.
ShopItem Package(std::string type, ShopCurrency currency, int price, UXStoreGroupEnum group,
                 std::vector<RewardEntry> rewards) {
    ShopItem item;
    item.PackageType = std::move(type);
    item.Currency = currency;
    item.Price = price;
    item.UXStoreGroup = group;
    item.RewardEntry = Array<RewardEntry>(rewards.begin(), rewards.end());
    return item;
}

Item Owned(WeaponType type, int level, int cards) {
    Item item;
    item.weaponType = type;
    item.level = level;
    item.cardAmount = cards;
    return item;
}

// State and reward are independent here; a claimed task still carries its reward.
ProfileDailyTaskData Task(DailyTaskState state, DailyTaskType type, Prize reward) {
    ProfileDailyTaskData task;
    task.state = state;
    task.taskType = type;
    task.reward = std::move(reward);
    return task;
}

}  // namespace

FixedClock::FixedClock(double nowMs) {
    Set(nowMs);
}
FixedClock::~FixedClock() {
    // The object remembers no earlier source to put back, so two clocks should not be nested.
    TimeModule::ResetSource();
}
void FixedClock::Set(double nowMs) {
    // A tick is 100 ns, so 10000 make a millisecond. The default gives 17,000,000,000,000,000
    // ticks, which needs 64 bits. Doubles of that size are 2 ticks apart, far finer than a
    // millisecond.
    const auto ticks = static_cast<std::int64_t>(nowMs * 10000.0);
    // The lambda holds its own copy of the ticks, so time stands still until the next Set and the
    // source does not refer to this object.
    TimeModule::SetSource([ticks] { return ticks; });
}

GameParam MakeGameParam() {
    GameParam param;
    // The index is the numeric value of the WeaponType, so each type used must be below 40;
    // operator[] does not check. Types not set below, such as Shutgun and Cannon, remain Common
    // weapons.
    std::vector<ItemConfig> items(40, Kind(ItemClass::Weapon, RarityType::Common));
    // Replaces the whole entry, so an extra such as Cannon's ingredients has to be added after any
    // set call for that type. Only Tesla and Parasite get an unlock level above 1, namely 2 and 3.
    auto set = [&](WeaponType type, ItemConfig config) {
        items[static_cast<std::size_t>(type)] = std::move(config);
    };
    set(WeaponType::FastFreeze, Kind(ItemClass::Weapon, RarityType::Rare));
    set(WeaponType::HeavyFreeze, Kind(ItemClass::Weapon, RarityType::Epic));
    set(WeaponType::Decharger, Kind(ItemClass::Weapon, RarityType::Legendary));
    set(WeaponType::RocketLauncher, Kind(ItemClass::Weapon, RarityType::Rare));
    set(WeaponType::Base, Kind(ItemClass::Base, RarityType::None));
    set(WeaponType::Healer, Kind(ItemClass::System, RarityType::Rare));
    set(WeaponType::BubbleShield, Kind(ItemClass::System, RarityType::Epic));
    set(WeaponType::DefenceTower, Kind(ItemClass::Tower, RarityType::Common));
    set(WeaponType::SniperTower, Kind(ItemClass::Tower, RarityType::Rare));
    set(WeaponType::BaseCommonRider, Kind(ItemClass::TrainingCamp, RarityType::Common));
    set(WeaponType::BaseTower, Kind(ItemClass::Base, RarityType::None));
    set(WeaponType::BazookaTower, Kind(ItemClass::Tower, RarityType::Rare));
    set(WeaponType::FreezeTower, Kind(ItemClass::Tower, RarityType::Epic));
    set(WeaponType::Tesla, Kind(ItemClass::System, RarityType::Legendary, 2));
    set(WeaponType::Parasite, Kind(ItemClass::Weapon, RarityType::Epic, 3));
    set(WeaponType::Gatling, Kind(ItemClass::Weapon, RarityType::Common));
    set(WeaponType::BombHead, Kind(ItemClass::Unavailable, RarityType::Common));
    set(WeaponType::TieHead, Kind(ItemClass::Unavailable, RarityType::Common));
    // Cannon is crafted from 2 Wire and 3 Magnet per copy.
    items[static_cast<std::size_t>(WeaponType::Cannon)].ingradientsAndPieces =
        std::vector<Part>{Part{PartType::Wire, 2}, Part{PartType::Magnet, 3}};
    // Leaves items moved from, so set and the indexing above must come before this line.
    param.items = std::move(items);

    // Four equal tables, so the cost of an upgrade does not depend on which one a rule picks.
    param.requiredForUpgrade = std::vector<RequiredForUpgrade>(4, UpgradeTable());
    // Must ascend, because CalLevel takes the first threshold above the experience.
    param.requiredXPForLevels = std::vector<int>{0, 20, 50, 100};
    std::vector<int> gained;
    // Yields 10, 11 and so on up to 23, a different amount per level, so reading the wrong index
    // shows in the result.
    for (int level = 0; level < 14; ++level)
        gained.push_back(10 + level);
    param.gainedXPForUpgradeLevels = std::move(gained);
    param.gemToKeyRatio = 4.0f;
    param.avatarIds = std::vector<std::string>{"Avatar_0", "Avatar_7"};
    param.ResourceConversionRate = ConversionRate{100, 10, 20};

    // Giant lists the same Rare guarantee twice, so guarantees are not unique by rarity. Tutorial
    // has no guarantee and equal minimum and maximum coins, which leaves a draw only one outcome.
    param.chestConfigs = std::vector<ChestConfig>{
        ChestKind(ChestType::Bronze, 3, 3, 20, 10, 40, 0, 3, {Guarantee{RarityType::Rare, 1, 5}}),
        ChestKind(ChestType::Giant, 5, 5, 60, 50, 200, 2, 10,
                  {Guarantee{RarityType::Common, 1, 10}, Guarantee{RarityType::Rare, 2, 12},
                   Guarantee{RarityType::Rare, 2, 12}, Guarantee{RarityType::Epic, 1, 2}}),
        ChestKind(ChestType::Tutorial, 0, 5, 10, 5, 5, 0, 0, {}),
        ChestKind(ChestType::ChestShop_1, 0, 3, 30, 100, 100, 0, 0, {Guarantee{RarityType::Epic, 1, 1}}),
    };
    // Positions start again in each arena: Arena1 has a prize at 50 although Arena0 already
    // reaches 80. Each position lies below the length of its own arena.
    param.arenaConfig = Array<ArenaConfig>{
        Arena("Arena0", 100,
              {RoadPrize(0, RewardType::Coin, "5"), RoadPrize(40, RewardType::Coin, "100"),
               RoadPrize(80, RewardType::Card, "1_3")}),
        Arena("Arena1", 200, {RoadPrize(50, RewardType::Chest, "0"), RoadPrize(150, RewardType::Gem, "10")}),
        Arena("Arena2", 300, {RoadPrize(100, RewardType::Part, "5"), RoadPrize(200, RewardType::Key, "2")}),
    };
    param.deckConfig = DeckConfig{8, 4};

    FactoryConfig factory;
    // Gear, Wire and Magnet pass AddItem with amount 0 in both ingredient places. Transistor names
    // Wire twice, with 2 and 1, so a recipe can list one part in both places.
    factory.partConfig = std::vector<PartConfig>{
        Recipe(PartType::Gear, PartType::AddItem, 0, PartType::AddItem, 0, 1),
        Recipe(PartType::Wire, PartType::AddItem, 0, PartType::AddItem, 0, 1),
        Recipe(PartType::Magnet, PartType::AddItem, 0, PartType::AddItem, 0, 2),
        Recipe(PartType::Radar, PartType::Gear, 2, PartType::Wire, 1, 3),
        Recipe(PartType::Transistor, PartType::Wire, 2, PartType::Wire, 1, 2),
    };
    // The optional map has to be created before the assignments below dereference it.
    factory.shipConfig.emplace();
    (*factory.shipConfig)[HarborShipType::TurboBoat] =
        Ship(StatValue::m, StatValue::h, StatValue::m, StatValue::l, StatValue::L, StatValue::m);
    (*factory.shipConfig)[HarborShipType::Explorer] =
        Ship(StatValue::h, StatValue::m, StatValue::l, StatValue::m, StatValue::h, StatValue::H);
    (*factory.shipConfig)[HarborShipType::Merchant] =
        Ship(StatValue::l, StatValue::l, StatValue::h, StatValue::L, StatValue::m, StatValue::l);
    (*factory.shipConfig)[HarborShipType::Hovercraft] =
        Ship(StatValue::L, StatValue::H, StatValue::H, StatValue::H, StatValue::H, StatValue::H);
    factory.islandConfig = std::vector<IslandConfig>{
        Island(HarborIslandType::Atlantis),   Island(HarborIslandType::Pompei),
        Island(HarborIslandType::Death),      Island(HarborIslandType::Volcano),
        Island(HarborIslandType::Madagascar), Island(HarborIslandType::Hormuz),
        Island(HarborIslandType::Easter),     Island(HarborIslandType::StupidKing),
    };
    FactoryConstants constants;
    constants.ship.emplace();
    const float grades[5] = {10, 20, 30, 45, 60};
    // g is both the index into grades and the number of the StatValue, so the five grades take the
    // values 0 to 4.
    for (int g = 0; g < 5; ++g) {
        Dictionary<ShipStatType, float> stats;
        stats[ShipStatType::e] = grades[g];           // minutes of travel
        // Runs from 100 for the first grade to 300 for the last, in steps of 50.
        stats[ShipStatType::h] = 100.0f + 50.0f * g;  // health
        stats[ShipStatType::s] = 2.5f + g;
        stats[ShipStatType::d] = 3.75f + g;
        stats[ShipStatType::l] = 1.0f + 2 * g;
        stats[ShipStatType::r] = 4.5f + g;
        // This stat and the next do not vary with the grade, so the grade a ship has for them
        // makes no difference.
        stats[ShipStatType::c] = 1.0f;
        stats[ShipStatType::b] = 2.0f;
        (*constants.ship)[static_cast<StatValue>(g)] = std::move(stats);
    }
    constants.partValueToTime = 1000.0f;
    constants.shipsTimeBoost = 2.0f;
    constants.timeToGem = 60000.0f;
    factory.constants = std::move(constants);
    std::vector<Dictionary<PartType, int>> unlockShip;
    // Slot n costs 2n Gear and n Wire. Slot 0 has both entries with amount 0 rather than an empty
    // price. Slot 10 costs 20 Gear and 10 Wire, just within the 20 and 12 that MakeProfile owns.
    for (int slot = 0; slot < 11; ++slot) {
        Dictionary<PartType, int> price;
        price[PartType::Gear] = 2 * slot;
        price[PartType::Wire] = slot;
        unlockShip.push_back(std::move(price));
    }
    factory.unlockShip = std::move(unlockShip);
    std::vector<Dictionary<PartType, int>> unlockCraft;
    // Every line costs the same. The 20 Gear and 4 Magnet of MakeProfile pay for exactly four of
    // them, and then both parts run out together.
    for (int line = 0; line < 12; ++line) {
        Dictionary<PartType, int> price;
        price[PartType::Gear] = 5;
        price[PartType::Magnet] = 1;
        unlockCraft.push_back(std::move(price));
    }
    factory.unlockCraft = std::move(unlockCraft);
    param.factoryConfig = std::move(factory);

    BattlePassConfig pass;
    // Reckoned from kNowMs, not from the running clock, so "one day in" holds only under a
    // FixedClock at its default time.
    pass.StartTime = kNowMs - 24.0 * 3600 * 1000;  // one day into the season
    // The leading 30.0 makes this a double product; 2,592,000,000 would overflow a 32-bit int.
    pass.Duration = 30.0 * 24 * 3600 * 1000;
    pass.PrizeCooldown = 6 * 3600 * 1000;  // 4 steps released by now, plus the free ones
    pass.WithoutCooldownPrizeCount = 2;
    std::vector<BattlePassPrize> steps;
    // Eight steps of 10 crowns, so 80 crowns pay for the whole pass. The amounts rise with the
    // step, which shows which step was paid out; only the Free prize of step 1 is a chest instead
    // of coins.
    for (int step = 0; step < 8; ++step) {
        BattlePassPrize prize;
        prize.Price = 10;
        prize.Prizes.emplace();
        (*prize.Prizes)[BattlePassLevel::Free] = step == 1
                                                     ? MakePrize(RewardType::Chest, "0")
                                                     : MakePrize(RewardType::Coin, std::to_string(50 + step));
        (*prize.Prizes)[BattlePassLevel::Gold] = MakePrize(RewardType::Gem, std::to_string(5 + step));
        steps.push_back(std::move(prize));
    }
    pass.Prizes = std::move(steps);
    param.battlePass = std::move(pass);
    return param;
}

PlayerProfile MakeProfile() {
    PlayerProfile profile;
    profile.hid = "PLAYER01";
    profile.username = "Captain";
    profile.bio = "ahoy";
    // Not among the avatarIds of MakeGameParam, which are "Avatar_0" and "Avatar_7".
    profile.avatarId = "avatar_1";
    profile.coin = 1000;
    profile.gem = 100;
    // Differs from maxTrophy, so a rule that reads or writes the wrong one of the two is noticed.
    profile.trophy = 150;
    profile.maxTrophy = 160;
    profile.xp = 30;
    profile.keys = 2;
    // 876,544 ms before kNowMs, a little under 15 minutes.
    profile.lastLogin = 1'699'999'123'456.0;
    // The order matters, because tests expect Cannon at index 1 and compare whole lists. Each type
    // appears once, and the last two belong to the Base class.
    profile.items = std::vector<Item>{
        Owned(WeaponType::Shutgun, 1, 5),      Owned(WeaponType::Cannon, 1, 3),
        Owned(WeaponType::FastFreeze, 3, 2),   Owned(WeaponType::Gatling, 1, 0),
        Owned(WeaponType::DefenceTower, 1, 0), Owned(WeaponType::Base, 1, 0),
        Owned(WeaponType::BaseTower, 1, 0),
    };
    // A deck always has its 8 slots; unused ones hold None instead of being left out.
    const std::vector<WeaponType> empty(8, WeaponType::None);
    std::vector<WeaponType> first = empty;
    first[0] = WeaponType::Shutgun;
    first[1] = WeaponType::Cannon;
    profile.decks = Array<std::vector<WeaponType>>{first, empty, empty};
    profile.selectedDeck = 0;
    // The None in the middle is an empty slot that keeps its place, so Giant stays at index 2.
    profile.chests =
        std::vector<Chest>{Chest{ChestType::Bronze}, Chest{ChestType::None}, Chest{ChestType::Giant}};

    ProfileBattlePassData pass;
    pass.Level = BattlePassLevel::Free;
    pass.Crown = 35;  // covers three steps of 10
    profile.battlePassData = pass;

    ProfileDailyTaskPanelData panel;
    // One task for each of three states, so a test finds one that is open, one ready to claim and
    // one already claimed.
    panel.dailyTasks = std::vector<ProfileDailyTaskData>{
        Task(DailyTaskState::TaskNotCompleted, DailyTaskType::StartBattle, MakePrize(RewardType::Coin, "20")),
        Task(DailyTaskState::Claimable, DailyTaskType::WinBattle, MakePrize(RewardType::Gem, "2")),
        Task(DailyTaskState::Claimed, DailyTaskType::OpenChest, MakePrize(RewardType::Card, "1_2")),
    };
    panel.dailyTaskStreak = 3;
    profile.dailyTaskPanelData = std::move(panel);

    TournamentStatus tournament;
    tournament.currentWin = 3;
    tournament.currentLoose = 2;
    // The optional must be created before its fields are set.
    tournament.activeTournament.emplace();
    tournament.activeTournament->tournamentId = "T1";
    tournament.activeTournament->cost = 10;
    profile.tournamentStatus = std::move(tournament);

    FactoryStatus factory;
    // The fixed seed makes Init draw the same numbers for every profile, so two builds can be
    // compared as JSON.
    Random ids(7);
    factory.Init(ids);
    profile.factoryStatus = std::move(factory);
    profile.parts =
        std::vector<Part>{Part{PartType::Gear, 20}, Part{PartType::Wire, 12}, Part{PartType::Magnet, 4}};

    RewardEntry card = Entry(RewardReason::Chest, RewardType::Card, 5);
    card.CardType = WeaponType::Cannon;
    RewardEntry chest = Entry(RewardReason::Battle, RewardType::Chest, 1);
    chest.ChestType = ChestType::Bronze;
    // The list stores copies, so the card and chest types have to be set before this point.
    profile.unconsumedRewards =
        std::vector<RewardEntry>{Entry(RewardReason::Battle, RewardType::Coin, 50), card, chest};

    RewardEntry dealCards = Entry(RewardReason::NotDefined, RewardType::Card, 10);
    dealCards.CardType = WeaponType::Shutgun;
    // One deal is priced in coins and one in gems, and the starting balances of 1000 and 100 cover
    // both.
    profile.dailyDeals = std::vector<ShopItem>{
        Package("DEAL_COIN", ShopCurrency::Coin, 30, UXStoreGroupEnum::DailyDealGroup, {dealCards}),
        Package("DEAL_GEM", ShopCurrency::Gem, 5, UXStoreGroupEnum::DailyDealGroup,
                {Entry(RewardReason::NotDefined, RewardType::Coin, 300)}),
    };
    // The last tutorial step, one past the completed one, so a fresh profile has the tutorial
    // behind it.
    profile.currentTutorialStep = kStepAfter;
    // Matches the second prize of Arena0, which leaves the one at position 80 still ahead.
    profile.lastReceivedTrophyReward = 40;
    return profile;
}

// The order must match the kStep constants, which are plain indices into this list.
// "A_Chest_Click" stands at both 1 and 4, so a key alone does not identify a step.
TutorialSteps MakeTutorialSteps() {
    auto step = [](std::string key, bool saved) {
        TutorialStep s;
        s.stepKey = std::move(key);
        s.shouldSaved = saved;
        return s;
    };
    TutorialSteps steps;
    steps.steps = std::vector<TutorialStep>{
        step("A_Intro", true),         step("A_Chest_Click", true),        step("B_Wait", false),
        step("D_Battle2_Intro", true), step("A_Chest_Click", true),        step("D_Battle3_Intro", true),
        step("C_Middle", true),        step("R_Tutorial_Completed", true), step("Z_End", true),
    };
    return steps;
}

StoreConfig MakeStoreConfig() {
    RewardEntry chest = Entry(RewardReason::NotDefined, RewardType::Chest, 1);
    chest.ChestType = ChestType::ChestShop_1;
    // The one entry that also fills the arena, duration and raw data fields, so that they hold
    // something other than their defaults.
    RewardEntry cards = Entry(RewardReason::NotDefined, RewardType::Card, 10);
    cards.CardType = WeaponType::Cannon;
    cards.GivenArena = 2;
    cards.Duration = 7;
    cards.RawData = "1_10";
    StoreConfig store;
    // SOLD_OUT has a price of -1, which any normal balance exceeds, so comparing balance and price
    // cannot rule it out. CARD_PACK gives two rewards for one payment. CATALOGUE_DEAL is in the
    // daily deal group but not among the dailyDeals of MakeProfile, so group and list can
    // disagree.
    store.ShopItem = Array<ShopItem>{
        Package("COIN_PACK", ShopCurrency::Gem, 10, UXStoreGroupEnum::CoinGroup,
                {Entry(RewardReason::NotDefined, RewardType::Coin, 500)}),
        Package("CHEST_SHOP_1", ShopCurrency::Gem, 30, UXStoreGroupEnum::ChestGroup, {chest}),
        Package("CARD_PACK", ShopCurrency::Coin, 250, UXStoreGroupEnum::None,
                {cards, Entry(RewardReason::NotDefined, RewardType::Coin, 5)}),
        Package("REAL_PACK", ShopCurrency::RealMoney, 199, UXStoreGroupEnum::GemGroup,
                {Entry(RewardReason::NotDefined, RewardType::Gem, 100)}),
        Package("SOLD_OUT", ShopCurrency::Gem, -1, UXStoreGroupEnum::OfferSpecial,
                {Entry(RewardReason::NotDefined, RewardType::Gem, 1)}),
        Package("CATALOGUE_DEAL", ShopCurrency::Coin, 10, UXStoreGroupEnum::DailyDealGroup,
                {Entry(RewardReason::NotDefined, RewardType::Coin, 50)}),
    };
    return store;
}

// Takes in the record as a whole, so a comparison also notices changes to fields that a test does
// not name.
std::string Json(const PlayerProfile& profile) {
    return Serialization::Serializer::ToJson(profile);
}

}  // namespace Korvane::CxShared::Testing
