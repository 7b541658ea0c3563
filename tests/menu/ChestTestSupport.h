#pragma once
// What the chest tests share: a fixed wall clock, the shipped configuration with two chest kinds
// (Bronze: 5 keys, 3 card kinds; Giant: 3 keys, 6 card kinds) at 100 gems a key, and a cached
// record with given keys, gems and chest slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/app/cache/KCache.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/net/ResponseTestSupport.h"

namespace Korvane::CxClient::MenuTesting {

constexpr std::int64_t kChestClockMs = 1'800'000'000'000;

// Not yet cached, so that a test can change the chest kinds first.
inline std::shared_ptr<CxShared::GameParam> ChestConfiguration() {
    auto param = std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam"));
    param->gemToKeyRatio = 100;
    CxShared::ChestConfig bronze, giant;
    bronze.chestType = CxShared::ChestType::Bronze;
    bronze.priceToUnlockOrBuy = 5;
    bronze.numCardType = 3;
    giant.chestType = CxShared::ChestType::Giant;
    giant.priceToUnlockOrBuy = 3;
    giant.numCardType = 6;
    param->chestConfigs = std::vector<CxShared::ChestConfig>{bronze, giant};
    return param;
}

// The shipped record with these keys (the last one `keysUpdatedMsAgo` before the clock), gems and
// slots, cached.
inline void CacheChestProfile(int keys, int gem, const std::vector<CxShared::ChestType>& slots,
                              double keysUpdatedMsAgo = 0) {
    auto p =
        std::make_shared<CxShared::PlayerProfile>(Testing::Shipped<CxShared::PlayerProfile>("OurProfile"));
    p->keys = keys;
    p->gem = gem;
    p->keysUpdateTimestamp = static_cast<double>(kChestClockMs) - keysUpdatedMsAgo;
    std::vector<CxShared::Chest> chests;
    for (CxShared::ChestType t : slots)
        chests.push_back(CxShared::Chest{t});
    p->chests = chests;
    Utility::Cache::KCache::OurProfile().SetValue(p);
}

}  // namespace Korvane::CxClient::MenuTesting
