/*
 * Answers questions about the game configuration: chest prices and rewards, card classes,
 * positions on the trophy road, and what a configured prize text means. Arena lengths are added up
 * in order to turn a trophy count into an arena index and an arena-relative prize position into an
 * absolute one. Prize texts are parsed into reward entries, which can be turned into reward items
 * or back into prizes. Lookups hand out pointers, references and spans into the configuration, so
 * it must outlive them. Missing or malformed configuration mostly surfaces as RuleError.
 */
#include "shared/rules/GameParamEx.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/rules/DecimalText.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/RuleError.h"
#include "shared/rules/UtcNow.h"

namespace Korvane::CxShared {
namespace {

// Sums of configured lengths are taken in 64 bits; a result that does not fit the record's int
// is a broken configuration.
int Narrow(std::int64_t value, const char* what) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw RuleError(std::string(what) + " does not fit in 32 bits");
    }
    return static_cast<int>(value);
}

// Adds the lengths of the arenas in front of the given index: lengths 100, 200, 300 and index 2
// give 300. An index equal to the arena count is allowed and gives the full length of the road; a
// negative one gives 0.
std::int64_t LengthsBefore(std::span<const ArenaConfig> arenas, int arena) {
    if (arena > static_cast<int>(arenas.size())) {
        throw RuleError("arena index " + std::to_string(arena) + " is outside the " +
                        std::to_string(arenas.size()) + " arenas");
    }
    std::int64_t sum = 0;
    for (int i = 0; i < arena; ++i)
        sum += arenas[static_cast<std::size_t>(i)].length;
    return sum;
}

// Used for messages, so a missing value reads as empty text, whereas ParseValue treats it as an
// error. The view points into the prize and must not outlive it.
std::string_view ValueOf(const Prize& prize) {
    return prize.Value ? std::string_view(*prize.Value) : "";
}

std::string PrizeText(const Prize& prize) {
    return EnumText(prize.Type) + " with value \"" + std::string(ValueOf(prize)) + "\"";
}

int ParseValue(const Prize& prize) {
    if (!prize.Value) {
        throw RuleError("prize of type " + EnumText(prize.Type) + " has no value");
    }
    return DecimalText::ParseInt(*prize.Value);
}

}  // namespace

// A configuration without an arena list looks the same to callers as one with an empty list.
std::span<const ArenaConfig> GameParamEx::Arenas(const GameParam& target) {
    if (!target.arenaConfig)
        return {};
    return *target.arenaConfig;
}

const ItemConfig& GameParamEx::GetConfig(const GameParam& target, WeaponType type) {
    return target.GetItemConfig(type);
}

// Returns null for a chest type without configuration; the callers here that need an entry turn
// that into RuleError.
const ChestConfig* GameParamEx::GetConfig(const GameParam& target, ChestType type) {
    if (!target.chestConfigs)
        return nullptr;
    for (const ChestConfig& config : *target.chestConfigs) {
        if (config.chestType == type)
            return &config;
    }
    return nullptr;
}

int GameParamEx::GetChestPriceToUnlockOrBuy(const GameParam& target, ChestType type) {
    const ChestConfig* config = GetConfig(target, type);
    if (config == nullptr) {
        throw RuleError("no chest configuration for " + EnumText(type));
    }
    return config->priceToUnlockOrBuy;
}

RewardItem GameParamEx::GetChestReward(const GameParam& target, const PlayerProfile& profile,
                                       ChestType chestType, RewardType rewardType) {
    if (rewardType != RewardType::Coin && rewardType != RewardType::Gem) {
        throw RuleError(
            "GetChestReward now only support coin and gem for reward type but you requested for " +
            EnumText(rewardType));
    }
    const ChestConfig* config = GetConfig(target, chestType);
    if (config == nullptr) {
        throw RuleError("no chest configuration for " + EnumText(chestType));
    }
    const bool coin = rewardType == RewardType::Coin;
    const std::int64_t min = coin ? config->minCoin : config->minGem;
    const std::int64_t max = coin ? config->maxCoin : config->maxGem;
    const std::span<const ArenaConfig> arenas = Arenas(target);
    // Must come before the calculation below: with no arenas CalculateArena returns -1 and the
    // division by count would be by zero.
    if (arenas.empty()) {
        throw RuleError("the configuration has no arenas");
    }
    const std::int64_t arena = CalculateArena(arenas, profile.trophy);
    const std::int64_t count = static_cast<std::int64_t>(arenas.size());
    RewardItem item;
    item.rewardType = rewardType;
    // The range is split into one whole step per arena, dividing before multiplying. With min 10,
    // max 50 and 3 arenas the step is 40 / 3 = 13, so arenas 0, 1 and 2 give 10, 23 and 36. As the
    // index stops at count - 1, a max above min is never reached.
    item.amount = Narrow(min + arena * ((max - min) / count), "chest reward");
    return item;
}

// The three special types are answered before GetConfig, so they need no item entry.
bool GameParamEx::MatchClass(const GameParam& target, WeaponType type, ItemClass targetClass) {
    if (type == WeaponType::None || type == WeaponType::Base || type == WeaponType::BaseTower)
        return false;
    return GetConfig(target, type).itemClass == targetClass;
}

// An empty class list gives false without looking the item up.
bool GameParamEx::MatchClasses(const GameParam& target, WeaponType type,
                               std::span<const ItemClass> targetClasses) {
    if (type == WeaponType::Base || type == WeaponType::BaseTower)
        return false;
    for (ItemClass targetClass : targetClasses) {
        if (GetConfig(target, type).itemClass == targetClass)
            return true;
    }
    return false;
}

// A card is an ordinary weapon type whose item class is not Unavailable; GetCardsToUnlock relies
// on this to filter its result.
bool GameParamEx::IsCard(WeaponType target, const GameParam& gameParam) {
    if (target == WeaponType::None || target == WeaponType::Base || target == WeaponType::BaseTower)
        return false;
    return GetConfig(gameParam, target).itemClass != ItemClass::Unavailable;
}

int GameParamEx::CalculateArena(const GameParam& target, int trophy) {
    return CalculateArena(Arenas(target), trophy);
}

int GameParamEx::CalculateArena(std::span<const ArenaConfig> target, int trophy) {
    const int count = static_cast<int>(target.size());
    std::int64_t sum = 0;
    // The last arena is left out of the loop because it has no upper end. With lengths 100, 200,
    // 300, trophy 99 gives arena 0, 100 gives 1, and 300 or anything above gives 2. An empty list
    // gives -1, which callers must check before indexing.
    for (int i = 0; i < count - 1; ++i) {
        sum += target[static_cast<std::size_t>(i)].length;
        if (sum > trophy)
            return i;
    }
    return count - 1;
}

const ArenaConfig& GameParamEx::GetArena(const GameParam& target, int trophy) {
    const std::span<const ArenaConfig> arenas = Arenas(target);
    const int arena = CalculateArena(arenas, trophy);
    if (arena < 0) {
        throw RuleError("the configuration has no arenas");
    }
    return arenas[static_cast<std::size_t>(arena)];
}

int GameParamEx::CalculatePreviousArenasTrophy(const GameParam& target, int arenaIndex) {
    return GetTrophyRoadArenaPosition(Arenas(target), arenaIndex);
}

// Index 0 and negative indexes are the start of the road, even when there are no arenas.
int GameParamEx::GetTrophyRoadArenaPosition(std::span<const ArenaConfig> target, int arena) {
    if (arena <= 0)
        return 0;
    return Narrow(LengthsBefore(target, arena), "trophy road position");
}

int GameParamEx::GetTrophyRoadPrizePosition(std::span<const ArenaConfig> target, int arenaIndex,
                                            int prizeIndex) {
    if (arenaIndex < 0 || arenaIndex >= static_cast<int>(target.size())) {
        throw RuleError("arena index " + std::to_string(arenaIndex) + " is outside the arenas");
    }
    const ArenaConfig& arena = target[static_cast<std::size_t>(arenaIndex)];
    if (!arena.prizes || prizeIndex < 0 || prizeIndex >= static_cast<int>(arena.prizes->size())) {
        throw RuleError("prize index " + std::to_string(prizeIndex) + " is outside the arena's prizes");
    }
    // A prize's position counts from the start of its own arena. With a first arena of length 100,
    // position 50 in arena 1 becomes 150.
    return Narrow(
        LengthsBefore(target, arenaIndex) + (*arena.prizes)[static_cast<std::size_t>(prizeIndex)].position,
        "trophy road position");
}

// Finds the first prize beyond the last received position, comparing absolute road positions.
// Within an arena the first match in list order wins, so prizes need to be listed by ascending
// position for it to be the nearest. With lengths 100 and 200 and received 100, arena 0 is skipped
// and a prize at 50 in arena 1 is returned with position 150. Unlike in CalculateArena, the last
// arena's length counts here: at or past the road's end the result is empty.
TrophyRoadPrizeAt GameParamEx::FindTrophyRoadNextPrize(const GameParam& gameParam,
                                                       const PlayerProfile& profile) {
    const std::span<const ArenaConfig> arenas = Arenas(gameParam);
    const std::int64_t received = profile.lastReceivedTrophyReward;
    std::int64_t base = 0;
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const std::int64_t end = base + arenas[i].length;
        if (received < end && arenas[i].prizes) {
            for (const TrophyRoadPrize& prize : *arenas[i].prizes) {
                if (base + prize.position > received) {
                    return {&prize, Narrow(base + prize.position, "trophy road position"),
                            static_cast<int>(i)};
                }
            }
        }
        // Runs for skipped arenas and those without prizes too, otherwise later positions would be
        // too low.
        base = end;
    }
    return {};
}

TrophyRoadPrizeAt GameParamEx::FindTrophyRoadClaimablePrize(const GameParam& gameParam,
                                                            const PlayerProfile& profile) {
    const TrophyRoadPrizeAt next = FindTrophyRoadNextPrize(gameParam, profile);
    // Compares with maxTrophy, not the trophy value that selects the arena. Only the next prize is
    // considered, so prizes are claimed in road order.
    if (next.prize != nullptr && next.position <= profile.maxTrophy)
        return next;
    return {};
}

std::vector<WeaponType> GameParamEx::GetCardsToUnlock(const GameParam& gameParam, int arenaIndex) {
    std::vector<WeaponType> cards;
    if (!gameParam.items)
        return cards;
    // Unlock levels count from 1 and arena indexes from 0, so arena 0 unlocks level 1. The sum is
    // taken in 64 bits so that the largest int index cannot overflow.
    const std::int64_t level = static_cast<std::int64_t>(arenaIndex) + 1;
    for (std::size_t t = 0; t < gameParam.items->size(); ++t) {
        // An item's place in the list is its weapon type number, so reordering the items would
        // change which cards are returned.
        const WeaponType type = static_cast<WeaponType>(t);
        if ((*gameParam.items)[t].unlockLevel == level && IsCard(type, gameParam))
            cards.push_back(type);
    }
    return cards;
}

// Reads the card number and amount from text such as "12_30/5": the part from the slash on is
// dropped, and the rest splits into 12 and 30.
std::pair<WeaponType, int> GameParamEx::GetCardPrizeData(const Prize& prize) {
    if (prize.Type != RewardType::Card) {
        throw RuleError("you ask to get card prize for prize that is not card its " + PrizeText(prize));
    }
    if (!prize.Value) {
        throw RuleError("card prize has no value");
    }
    std::string_view text = *prize.Value;
    text = text.substr(0, text.find('/'));
    std::vector<int> pieces;
    while (true) {
        const std::size_t cut = text.find('_');
        // Every piece must be an integer, even those after the second, which are otherwise
        // ignored. A trailing underscore leaves an empty piece, which ParseInt rejects.
        pieces.push_back(DecimalText::ParseInt(text.substr(0, cut)));
        if (cut == std::string_view::npos)
            break;
        text.remove_prefix(cut + 1);
    }
    if (pieces.size() < 2) {
        throw RuleError("card prize \"" + *prize.Value + "\" has no amount");
    }
    return {static_cast<WeaponType>(pieces[0]), pieces[1]};
}

ChestType GameParamEx::GetChestPrizeData(const Prize& prize) {
    if (prize.Type != RewardType::Chest) {
        throw RuleError("you ask to get card prize for prize that is not chest its " + PrizeText(prize));
    }
    // The number is cast without checking that it names a chest type; GetConfig returns null for
    // one that isn't configured.
    return static_cast<ChestType>(ParseValue(prize));
}

int GameParamEx::GetAmount(const Prize& prize) {
    switch (prize.Type) {
        case RewardType::Coin:
        case RewardType::Gem:
        case RewardType::Part:
        case RewardType::Key:
            return ParseValue(prize);
        case RewardType::Card:
            return GetCardPrizeData(prize).second;
        // For the remaining types, chests among them, the value is not parsed and the prize counts
        // as one.
        default:
            return 1;
    }
}

RewardEntry GameParamEx::Translate(const Prize& prize) {
    RewardEntry entry;
    entry.RewardType = prize.Type;
    // Keeps the full text, including anything after a card's slash that the parsed fields lose.
    entry.RawData = prize.Value;
    entry.GivenTime = UtcNow();
    switch (prize.Type) {
        case RewardType::Coin:
        case RewardType::Gem:
        case RewardType::Key:
            entry.Amount = ParseValue(prize);
            break;
        case RewardType::Card: {
            const auto [card, amount] = GetCardPrizeData(prize);
            entry.CardType = card;
            entry.Amount = amount;
            break;
        }
        case RewardType::Chest:
            entry.ChestType = static_cast<ChestType>(ParseValue(prize));
            entry.Amount = 1;
            break;
        default:
            break;
    }
    return entry;
}

// Delegates the parsing, so a malformed prize value raises the same RuleError here.
RewardEntry GameParamEx::Translate(const Prize& prize, RewardReason reason, int arena) {
    RewardEntry entry = Translate(prize);
    entry.Reason = reason;
    entry.GivenArena = arena;
    return entry;
}

RewardItem GameParamEx::Translate(const RewardEntry& reward) {
    RewardItem item;
    item.rewardType = reward.RewardType;
    item.amount = reward.Amount;
    // The id's meaning depends on the reward type: a chest type or a card's weapon type. For other
    // types it keeps its default.
    if (reward.RewardType == RewardType::Chest) {
        item.id = static_cast<int>(reward.ChestType);
    } else if (reward.RewardType == RewardType::Card) {
        item.id = static_cast<int>(reward.CardType);
    }
    return item;
}

// Writes the text forms that the parsers above read: card 12 with amount 30 becomes "12_30". A
// slash suffix held in RawData is not restored.
Prize GameParamEx::TranslateToPrize(const RewardEntry& rewardEntry) {
    Prize prize;
    prize.Type = rewardEntry.RewardType;
    switch (rewardEntry.RewardType) {
        case RewardType::Card:
            prize.Value = std::to_string(static_cast<int>(rewardEntry.CardType)) + "_" +
                          std::to_string(rewardEntry.Amount);
            break;
        case RewardType::Chest:
            prize.Value = std::to_string(static_cast<int>(rewardEntry.ChestType));
            break;
        case RewardType::Coin:
        case RewardType::Gem:
        case RewardType::Part:
        case RewardType::Key:
            prize.Value = std::to_string(rewardEntry.Amount);
            break;
        default:
            prize.Value = "";
            break;
    }
    return prize;
}

// Stores the prize unparsed, so a malformed value is not noticed here but when something later
// reads it.
UnconsumedReward GameParamEx::Translate(const Prize& prize, RewardReason reason,
                                        std::optional<std::string> packageType) {
    UnconsumedReward reward;
    reward.PackageType = std::move(packageType);
    reward.GivenTime = UtcNow();
    reward.Prize = prize;
    reward.Reason = reason;
    return reward;
}

}  // namespace Korvane::CxShared
