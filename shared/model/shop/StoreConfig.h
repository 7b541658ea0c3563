#pragma once

#include <optional>

#include "shared/model/profile/PurchaseData.h"
#include "shared/model/shop/ShopItem.h"
#include "shared/serialization/Array.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The shop catalogue of the login reply.
struct StoreConfig {
    std::optional<Array<::Korvane::CxShared::ShopItem>> ShopItem;  // in display order
    std::optional<PurchaseData> PiggyBank;                         // the piggy bank's price

    CX_RECORD(StoreConfig, ShopItem, PiggyBank)
};

}  // namespace Korvane::CxShared
