#pragma once

#include <optional>
#include <string>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The price record of an offer entry and of the piggy bank.
struct PurchaseData {
    std::optional<std::string> PackageType;
    int PriceFinal = 0;
    int PriceWithoutDiscount = 0;
    int Discount = 0;

    CX_RECORD(PurchaseData, PackageType, PriceFinal, PriceWithoutDiscount, Discount)
};

}  // namespace Korvane::CxShared
