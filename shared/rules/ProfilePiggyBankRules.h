#pragma once
// The piggy bank operations of the player's ProfilePiggyBank, against the bank settings of the
// configuration (GameParam::piggyBank). "Now" is TimeModule::GetTimestamp().

#include <vector>

#include "shared/model/config/PiggyBankConfig.h"
#include "shared/model/config/Prize.h"
#include "shared/model/profile/ProfilePiggyBank.h"

namespace Korvane::CxShared {

class ProfilePiggyBankRules {
public:
    // Coin += amount when amount > 0; otherwise nothing. Gem alike.
    static void AddCoin(ProfilePiggyBank& bank, int amount);
    static void AddGem(ProfilePiggyBank& bank, int amount);

    // The time into the current cycle: (now - StartDrift) mod (ActiveDuration + Interval), the
    // remainder keeping the dividend's sign.
    static double TimePassed(const ProfilePiggyBank& bank, const PiggyBankConfig& config);
    // More than Interval since the last purchase, and more than Interval into the current cycle
    // (the clock is read a second time for that).
    static bool IsActive(const ProfilePiggyBank& bank, const PiggyBankConfig& config);
    static double TimeToEnd(const ProfilePiggyBank& bank, const PiggyBankConfig& config);
    // min(MultiplierCoin * Coin, CapacityCoin) in single precision, truncated. Gem alike.
    static int GetStoreCoin(const ProfilePiggyBank& bank, const PiggyBankConfig& config);
    static int GetStoreGem(const ProfilePiggyBank& bank, const PiggyBankConfig& config);
    // A Coin prize of GetStoreCoin when above 0, then a Gem prize of GetStoreGem when above 0.
    static std::vector<Prize> CalculatePiggyBankReward(const ProfilePiggyBank& bank,
                                                       const PiggyBankConfig& config);
};

}  // namespace Korvane::CxShared
