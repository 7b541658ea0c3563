/*
 * Turns shop packages and prizes into entries of the profile's unconsumedRewards list, and turns
 * those entries into coins, gems, cards or a battle-pass level. The trophy-road and battle-pass
 * commands first ask a helper for the next claim, then store or consume its entry, and move the
 * progress marker last. Consuming works on the oldest entry of a type: its value is credited first
 * and the entry erased afterwards. The list is shared by all these steps, so a reference to one of
 * its entries must not be used after an append or an erase.
 */
#include "shared/commands/RewardCommands.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandSupport.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/random/Random.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/FloatToInt.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RewardTools.h"
#include "shared/rules/RuleError.h"
#include "shared/rules/UtcNow.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

namespace {

// Creates the list on first use, so the granting commands can append without testing for an absent
// one.
std::vector<RewardEntry>& Unconsumed(PlayerProfile& profile) {
    if (!profile.unconsumedRewards)
        profile.unconsumedRewards.emplace();
    return *profile.unconsumedRewards;
}

// Matches by address, not by package type: the entry must be the very object stored in this
// profile's dailyDeals, and a copy with equal fields gives null. The result is mutable, which lets
// GrantPackage mark a deal it otherwise holds as const.
ShopItem* OwnDeal(PlayerProfile& profile, const ShopItem& entry) {
    if (!profile.dailyDeals)
        return nullptr;
    for (ShopItem& deal : *profile.dailyDeals) {
        if (&deal == &entry)
            return &deal;
    }
    return nullptr;
}

// What a consumed coin, gem, card or battle-pass entry adds to the record. Parts and keys are
// consumed without adding anything: no rule credits them from an unconsumed reward.
void Credit(PlayerProfile& profile, const GameParam& gameParam, const RewardEntry& entry) {
    switch (entry.RewardType) {
        case RewardType::Coin:
            PlayerProfileEx::AddCoin(profile, entry.Amount, {"ConsumeReward", EnumText(entry.Reason)});
            break;
        case RewardType::Gem:
            PlayerProfileEx::AddGem(profile, entry.Amount, {"ConsumeReward", EnumText(entry.Reason)});
            break;
        case RewardType::Card:
            RewardTools::AddCardToProfile(entry.CardType, entry.Amount, profile, gameParam);
            break;
        case RewardType::BattlePass:
            if (!profile.battlePassData)
                throw RuleError("the record has no battle pass data");
            // Amount carries the numeric value of the level here, not a quantity, so it replaces
            // the stored level instead of being added to it.
            profile.battlePassData->Level = static_cast<BattlePassLevel>(entry.Amount);
            break;
        default:
            break;
    }
}

// The position of the oldest unconsumed entry of a type, or -1.
std::int64_t OldestOfType(const PlayerProfile& profile, RewardType type) {
    if (!profile.unconsumedRewards)
        return -1;
    const auto& entries = *profile.unconsumedRewards;
    // Grants append at the back, so the first match from the front is the oldest. In a list of
    // Gem, Coin, Coin a search for Coin gives 1.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].RewardType == type)
            return static_cast<std::int64_t>(i);
    }
    return -1;
}

// Takes the entry out of the list, stamped with the claim time.
RewardEntry Remove(PlayerProfile& profile, std::int64_t position) {
    auto& entries = *profile.unconsumedRewards;
    // Copied before the erase, which destroys the element and shifts the later ones down. The
    // position must come from a search of the list as it stands now, and must not be -1.
    RewardEntry entry = entries[static_cast<std::size_t>(position)];
    entries.erase(entries.begin() + position);
    entry.ClaimedTime = UtcNow();
    return entry;
}

// The consume step of the "...AndConsume" commands: the oldest entry of the type, without the chest
// roll (a chest entry is removed and stamped but gains nothing).
CommandResponse ConsumeByType(PlayerProfile& profile, const GameParam& gameParam, RewardType type) {
    const std::int64_t position = OldestOfType(profile, type);
    if (position < 0)
        return Respond(CommandStatusCode::NotExist);
    // Credit reads the entry in place, so it has to run before Remove. If it throws, the entry is
    // still in the list, unstamped.
    Credit(profile, gameParam, (*profile.unconsumedRewards)[static_cast<std::size_t>(position)]);
    return Respond(CommandStatusCode::Succeeded, Remove(profile, position));
}

// The chest seed both sides know: the cards collected so far plus the login time's remainder.
std::int32_t ChestSeed(const PlayerProfile& profile) {
    std::int64_t cards = 0;
    if (profile.items) {
        for (const Item& item : *profile.items)
            cards += item.cardAmount;
    }
    // Only the last four whole digits of the login time count: 1234567.0 leaves 4567, and with 30
    // collected cards the seed is 4597.
    const std::int64_t login = TruncateToInt(std::fmod(profile.lastLogin, 10000.0), "login time remainder");
    // The sum is made in 64 bits and cut to its low 32 bits through the unsigned type, so a large
    // total wraps instead of failing: 4294967301 becomes 5. Both sides must cut it the same way to
    // roll the same chest.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cards + login));
}

// Claims a configured prize: a chest is returned as it is, anything else appended and consumed.
CommandResponse ClaimAndConsume(PlayerProfile& profile, const GameParam& gameParam, RewardEntry entry) {
    // A chest must not go on to ConsumeByType, which would remove it without rolling its contents.
    if (entry.RewardType == RewardType::Chest)
        return Respond(CommandStatusCode::Succeeded, std::move(entry));
    // Kept apart because entry is moved from on the next step. The entry consumed need not be the
    // new one: with 50 coins already waiting and a prize of 100, the 50 are credited and returned
    // and the 100 stay in the list.
    const RewardType type = entry.RewardType;
    Unconsumed(profile).push_back(std::move(entry));
    return ConsumeByType(profile, gameParam, type);
}

// The next trophy-road prize to claim, with its trophy position; none when there is none.
struct TrophyRoadClaim {
    RewardEntry entry;
    int position = 0;
};

std::optional<TrophyRoadClaim> NextTrophyRoadPrize(const CommandArgs& args) {
    const TrophyRoadPrizeAt at =
        GameParamEx::FindTrophyRoadClaimablePrize(args.GameParamRef(), args.ProfileRef());
    if (at.prize == nullptr)
        return std::nullopt;
    // Finding no step is an ordinary answer, but a step found without a prize is a configuration
    // error and throws. The entry takes the arena found together with the step, not one worked out
    // from the trophies.
    if (!at.prize->Prize)
        throw RuleError("a trophy-road prize has no prize");
    return TrophyRoadClaim{GameParamEx::Translate(*at.prize->Prize, RewardReason::TrophyRoad, at.arena),
                           at.position};
}

// The next battle-pass prize of a track, or a status when there is none to claim.
struct BattlePassClaim {
    // The entry and index may be used only while this is Succeeded; a refusal can leave them at
    // their defaults.
    CommandStatusCode refused = CommandStatusCode::Succeeded;
    RewardEntry entry;
    int index = 0;
};

BattlePassClaim NextBattlePassPrize(const CommandArgs& args, BattlePassLevel level) {
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    BattlePassClaim claim;
    // Above Gold no track's level can reach it: nothing to claim, as for a locked track. Below Free
    // (no track at all) and a record without pass data are refused as invalid.
    if (static_cast<int>(level) < static_cast<int>(BattlePassLevel::Free) || !profile.battlePassData) {
        claim.refused = CommandStatusCode::Invalid;
        return claim;
    }
    if (static_cast<int>(level) > static_cast<int>(BattlePassLevel::Gold)) {
        claim.refused = CommandStatusCode::NotExist;
        return claim;
    }
    const ProfileBattlePassData& data = *profile.battlePassData;
    const int limit = PlayerProfileEx::GetBattlePassLimit(profile, gameParam);
    claim.index = PlayerProfileEx::GetProgress(data, level);
    // The index counts from 0, so a limit of 5 allows 0 to 4 and refuses 5. The player's own level
    // must also be at least that of the track: a Free player can claim on the Free track but not
    // on the Gold one.
    if (!(claim.index < limit && static_cast<int>(data.Level) >= static_cast<int>(level))) {
        claim.refused = CommandStatusCode::NotExist;
        return claim;
    }
    const BattlePassPrize* step = CommandSupport::At(gameParam.battlePass->Prizes, claim.index);
    if (step == nullptr)
        throw RuleError("battle pass progress " + std::to_string(claim.index) + " has no step");
    // A step without a prize table and a table without this level both end as null, and both throw
    // as configuration errors.
    const Prize* prize = step->Prizes ? step->Prizes->Find(level) : nullptr;
    if (prize == nullptr)
        throw RuleError("a battle pass step has no " + EnumText(level) + " prize");
    // The arena follows from the trophies held at the moment of the claim.
    claim.entry = GameParamEx::Translate(*prize, RewardReason::BattlePass,
                                         GameParamEx::CalculateArena(gameParam, profile.trophy));
    return claim;
}

}  // namespace

const ShopItem* RewardCommand::FindPackage(const CommandArgs& args, const std::string& packageType) {
    // Returns a pointer to the listed item itself, not to a copy. CanGrant and GrantPackage depend
    // on this, since they recognise a daily deal by its address. Items without a package type are
    // passed over.
    for (const ShopItem* item : args.GetAllShopItems()) {
        if (item->PackageType && *item->PackageType == packageType)
            return item;
    }
    return nullptr;
}

bool RewardCommand::CanGrant(const CommandArgs& args, const ShopItem& entry) {
    if (entry.UXStoreGroup != UXStoreGroupEnum::DailyDealGroup)
        return true;
    // A price of -1 is the mark GrantPackage leaves on a bought deal. The test covers daily deals
    // alone, so a caller that cares about the price of other items has to check it, as the
    // purchase command does.
    return entry.Price != -1 && OwnDeal(args.ProfileRef(), entry) != nullptr;
}

CommandResponse RewardCommand::GrantPackage(const CommandArgs& args,
                                            const std::optional<std::string>& packageType) {
    PlayerProfile& profile = args.ProfileRef();
    if (!packageType)
        return Respond(CommandStatusCode::Invalid);
    const ShopItem* entry = FindPackage(args, *packageType);
    // Both refusals come before the profile is changed.
    if (entry == nullptr || !CanGrant(args, *entry))
        return Respond(CommandStatusCode::Invalid, *packageType);

    RewardReason reason = RewardReason::NotDefined;
    // The currency is tested first, so a daily deal sold for gems is recorded as
    // PurchaseByInGameCurrency. DailyDeal is left for deals with another currency, and other
    // packages keep NotDefined.
    if (entry->Currency == ShopCurrency::Gem || entry->Currency == ShopCurrency::Coin) {
        reason = RewardReason::PurchaseByInGameCurrency;
    } else if (entry->UXStoreGroup == UXStoreGroupEnum::DailyDealGroup) {
        reason = RewardReason::DailyDeal;
    }
    std::vector<RewardEntry> granted;
    if (entry->RewardEntry) {
        for (const RewardEntry& reward : *entry->RewardEntry) {
            // Built field by field from the configured reward so that the reason and the grant
            // time are its own. Fields not listed here, such as ClaimedTime, keep their defaults.
            RewardEntry copy;
            copy.Reason = reason;
            copy.RewardType = reward.RewardType;
            copy.CardType = reward.CardType;
            copy.ChestType = reward.ChestType;
            copy.GivenArena = reward.GivenArena;
            copy.Duration = reward.Duration;
            copy.RawData = reward.RawData;
            copy.Amount = reward.Amount;
            copy.GivenTime = UtcNow();
            granted.push_back(std::move(copy));
        }
    }

    // OwnDeal cannot give null here, because CanGrant has already found this same entry among the
    // player's deals. The mark makes a second grant of the deal Invalid.
    if (entry->UXStoreGroup == UXStoreGroupEnum::DailyDealGroup)
        OwnDeal(profile, *entry)->Price = -1;
    std::vector<RewardEntry>& unconsumed = Unconsumed(profile);
    for (RewardEntry& reward : granted)
        unconsumed.push_back(std::move(reward));
    return Respond(CommandStatusCode::Succeeded, *packageType);
}

CommandResponse RewardCommand::AddRewardToProfile(const CommandArgs& args) {
    const PackageTypeDTO content = args.GetContent<PackageTypeDTO>();
    return GrantPackage(args, content.PackageType);
}

CommandResponse RewardCommand::AddTrophyRoadRewardToProfileAndConsume(const CommandArgs& args) {
    std::optional<TrophyRoadClaim> claim = NextTrophyRoadPrize(args);
    if (!claim)
        return Respond(CommandStatusCode::NotExist);

    PlayerProfile& profile = args.ProfileRef();
    CommandResponse response = ClaimAndConsume(profile, args.GameParamRef(), std::move(claim->entry));
    // Set for a chest too, although the chest exists only in the response. If crediting the prize
    // throws, this line is not reached and the marker stays where it was.
    profile.lastReceivedTrophyReward = claim->position;
    return response;
}

CommandResponse RewardCommand::AddTrophyRoadRewardToProfile(const CommandArgs& args) {
    std::optional<TrophyRoadClaim> claim = NextTrophyRoadPrize(args);
    if (!claim)
        return Respond(CommandStatusCode::NotExist);

    PlayerProfile& profile = args.ProfileRef();
    // Copied, not moved, because the same entry is still needed for the response.
    Unconsumed(profile).push_back(claim->entry);
    profile.lastReceivedTrophyReward = claim->position;
    return Respond(CommandStatusCode::Succeeded, std::move(claim->entry));
}

CommandResponse RewardCommand::AddBattlePassRewardToProfileAndConsume(const CommandArgs& args) {
    const BattlePassLevel level = args.GetContent<BattlePassLevel>();
    BattlePassClaim claim = NextBattlePassPrize(args, level);
    if (claim.refused != CommandStatusCode::Succeeded)
        return Respond(claim.refused);

    PlayerProfile& profile = args.ProfileRef();
    CommandResponse response = ClaimAndConsume(profile, args.GameParamRef(), std::move(claim.entry));
    // The pass data is present, since NextBattlePassPrize refuses a profile without it. Claiming
    // index 4 stores 5, which a limit of 5 then refuses.
    PlayerProfileEx::SetProgress(*profile.battlePassData, level, CommandSupport::WrappingAdd(claim.index, 1));
    return response;
}

CommandResponse RewardCommand::AddBattlePassRewardToProfile(const CommandArgs& args) {
    const BattlePassLevel level = args.GetContent<BattlePassLevel>();
    BattlePassClaim claim = NextBattlePassPrize(args, level);
    if (claim.refused != CommandStatusCode::Succeeded)
        return Respond(claim.refused);

    PlayerProfile& profile = args.ProfileRef();
    // A chest is queued here like any other prize, so ConsumeReward can roll it later.
    Unconsumed(profile).push_back(claim.entry);
    PlayerProfileEx::SetProgress(*profile.battlePassData, level, CommandSupport::WrappingAdd(claim.index, 1));
    return Respond(CommandStatusCode::Succeeded, std::move(claim.entry));
}

CommandResponse RewardCommand::AddDailyTaskRewardToProfile(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    ProfileDailyTaskData* task = profile.dailyTaskPanelData
                                     ? CommandSupport::At(profile.dailyTaskPanelData->dailyTasks, index)
                                     : nullptr;
    // Missing panel data and an index outside the tasks both arrive as null and get the same
    // answer as a task that is not Claimable.
    if (task == nullptr || task->state != DailyTaskState::Claimable)
        return Respond(CommandStatusCode::Invalid);
    if (!task->reward)
        throw RuleError("daily task " + std::to_string(index) + " has no reward");

    RewardEntry entry = GameParamEx::Translate(*task->reward, RewardReason::DailyTask,
                                               GameParamEx::CalculateArena(gameParam, profile.trophy));
    Unconsumed(profile).push_back(entry);
    // This state change is what stops a second claim: the same index is then Invalid.
    task->state = DailyTaskState::Claimed;
    return Respond(CommandStatusCode::Succeeded, std::move(entry));
}

CommandResponse RewardCommand::ConsumeReward(const CommandArgs& args) {
    const RewardDTO content = args.GetContent<RewardDTO>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    const std::int64_t position = OldestOfType(profile, content.RewardType);
    if (position < 0)
        return Respond(CommandStatusCode::NotExist);

    // Refers to an element of the list, so it must not be read once Remove has erased it.
    const RewardEntry& entry = (*profile.unconsumedRewards)[static_cast<std::size_t>(position)];
    if (entry.RewardType != RewardType::Chest) {
        Credit(profile, gameParam, entry);
        return Respond(CommandStatusCode::Succeeded, Remove(profile, position));
    }

    // Seeded before any rolled card is credited, because the card total is part of the seed and
    // the other side works it out from the profile as it was before the chest.
    Random generator(ChestSeed(profile));
    const ChestType chestType = entry.ChestType;
    std::vector<RewardItem> rolled =
        RewardTools::GenerateChestRewards(chestType, generator, profile, gameParam, args.TutorialStepsRef());
    // Crediting starts after the whole list is rolled, so no draw sees the coins, gems or cards
    // added here.
    for (const RewardItem& reward : rolled) {
        switch (reward.rewardType) {
            case RewardType::Coin:
                PlayerProfileEx::AddCoin(profile, reward.amount, {"ConsumeChest"});
                break;
            case RewardType::Gem:
                PlayerProfileEx::AddGem(profile, reward.amount, {"ConsumeChest"});
                break;
            case RewardType::Card:
                // For a card, id holds the numeric value of the weapon type.
                RewardTools::AddCardToProfile(static_cast<WeaponType>(reward.id), reward.amount, profile,
                                              gameParam);
                break;
            default:
                throw RuleError("a chest rolled a reward of type " + EnumText(reward.rewardType));
        }
    }
    HybridCommandResult result;
    result.ChestRewardList = std::move(rolled);
    // The chest leaves the list only after all its contents are credited, and the returned entry
    // carries the claim time.
    result.Reward = Remove(profile, position);
    return Respond(CommandStatusCode::Succeeded, std::move(result));
}

}  // namespace Korvane::CxShared
