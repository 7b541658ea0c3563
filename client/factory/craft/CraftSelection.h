#pragma once
// The part list and the amount choice of a craft line: which parts the stock can make and how
// many of them, and the amounts the amount panel shows.

#include <string>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/PartCraftProcess.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

class CraftSelection {
public:
    // One entry per craftable recipe, in configuration order, with `amount` the units the stock
    // allows; sorted by that amount, largest first.
    static std::vector<CxShared::PartCraftProcessSelectPanelDTO> Entries(
        const CxShared::PlayerProfile& profile, const CxShared::GameParam& param);
};

// The amount panel's numbers: at most 9 units (2 for parts of value 640) and no more than the
// stock allows; the minus and plus buttons change it by one.
class CraftAmountPicker {
public:
    static constexpr int kMaxUnits = 9;
    static constexpr int kBigPartValue = 640;
    static constexpr int kMaxBigParts = 2;

    CraftAmountPicker(const CxShared::PlayerProfile& profile, const CxShared::GameParam& param,
                      const CxShared::PartCraftProcessSelectPanelDTO& entry);

    void ChangeProductionAmount(int change);

    int AmountNumber() const { return amountNumber_; }
    int MaxAmount() const { return maxAmount_; }
    std::string AmountText() const {
        std::string text = "X";
        text += std::to_string(amountNumber_);
        return text;
    }
    // The ingredients needed for the chosen amount (for one unit while the amount is 0).
    int NeededGradient1() const { return entry_.amountGradient1 * Units(); }
    int NeededGradient2() const { return entry_.amountGradient2 * Units(); }
    std::string AvailableGradient1() const {
        return std::to_string(amountG1_) + "/" + std::to_string(entry_.amountGradient1);
    }
    std::string AvailableGradient2() const {
        return std::to_string(amountG2_) + "/" + std::to_string(entry_.amountGradient2);
    }
    // partValueToTime x (aG1 x n x va + aG2 x n x vb), in single precision, ms.
    double ProductionTime() const { return time_; }

private:
    int Units() const { return amountNumber_ == 0 ? 1 : amountNumber_; }
    double Time() const;

    const CxShared::GameParam& param_;
    CxShared::PartCraftProcessSelectPanelDTO entry_;
    int amountG1_ = 0, amountG2_ = 0;
    int maxAmount_ = 0;
    int amountNumber_ = 1;
    int partValue_ = 0;
    double time_ = 0;
};

}  // namespace Korvane::CxClient
