/*
 * Fills a player's piggy bank, tells from the clock whether it is open, and turns its contents
 * into prizes. A cycle is a waiting time of Interval followed by ActiveDuration in which the bank
 * is open; TimePassed places now in it, and IsActive and TimeToEnd build on that. Payouts are
 * computed on reading, so nothing here empties the bank or records a purchase.
 */
#include "shared/rules/ProfilePiggyBankRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/rules/FloatToInt.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {
namespace {

// Wrapping like the record's other counters; the bank only grows, so a wrap means a broken record.
int Grow(int value, int amount) {
    return static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(amount));
}

int Stored(int held, float multiplier, int capacity) {
    // The capacity limits the payout, not the stored amount: 300 held at 0.5 with capacity 100
    // pays 100, not 150.
    const float paid = multiplier * static_cast<float>(held);
    return TruncateToInt(std::min(paid, static_cast<float>(capacity)), "piggy bank payout");
}

}  // namespace

void ProfilePiggyBankRules::AddCoin(ProfilePiggyBank& bank, int amount) {
    if (amount > 0)
        bank.Coin = Grow(bank.Coin, amount);
}

void ProfilePiggyBankRules::AddGem(ProfilePiggyBank& bank, int amount) {
    if (amount > 0)
        bank.Gem = Grow(bank.Gem, amount);
}

double ProfilePiggyBankRules::TimePassed(const ProfilePiggyBank&, const PiggyBankConfig& config) {
    return std::fmod(TimeModule::GetTimestamp() - config.StartDrift, config.ActiveDuration + config.Interval);
}

bool ProfilePiggyBankRules::IsActive(const ProfilePiggyBank& bank, const PiggyBankConfig& config) {
    // A recent purchase keeps the bank closed even while the cycle itself is in its open part.
    if (!(TimeModule::GetTimestamp() - bank.LastBoughtTime > config.Interval))
        return false;
    return TimePassed(bank, config) > config.Interval;
}

double ProfilePiggyBankRules::TimeToEnd(const ProfilePiggyBank& bank, const PiggyBankConfig& config) {
    // With Interval 100 and ActiveDuration 50, 430 after StartDrift is 130 into the cycle, so 20
    // remain. During the waiting part the result includes the whole open part.
    return config.ActiveDuration + config.Interval - TimePassed(bank, config);
}

int ProfilePiggyBankRules::GetStoreCoin(const ProfilePiggyBank& bank, const PiggyBankConfig& config) {
    return Stored(bank.Coin, config.MultiplierCoin, config.CapacityCoin);
}

int ProfilePiggyBankRules::GetStoreGem(const ProfilePiggyBank& bank, const PiggyBankConfig& config) {
    return Stored(bank.Gem, config.MultiplierGem, config.CapacityGem);
}

std::vector<Prize> ProfilePiggyBankRules::CalculatePiggyBankReward(const ProfilePiggyBank& bank,
                                                                   const PiggyBankConfig& config) {
    std::vector<Prize> prizes;
    if (const int coin = GetStoreCoin(bank, config); coin > 0) {
        prizes.push_back(Prize{RewardType::Coin, std::to_string(coin)});
    }
    if (const int gem = GetStoreGem(bank, config); gem > 0) {
        prizes.push_back(Prize{RewardType::Gem, std::to_string(gem)});
    }
    return prizes;
}

}  // namespace Korvane::CxShared
