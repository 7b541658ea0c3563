#pragma once
// Currency conversion rates (GameParam::ResourceConversionRate).

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct ConversionRate {
    int CoinToGem = 0;  // coins per gem
    int CommonCardToCoin = 0;
    int RareCardToCoin = 0;

    // Gems worth `coin` coins: the truncated quotient, at least 1 when it is 0. A rate of 0
    // (and the one overflowing quotient) is a broken configuration and raises
    // std::domain_error.
    int ConvertCoinToGem(int coin) const;

    CX_RECORD(ConversionRate, CoinToGem, CommonCardToCoin, RareCardToCoin)
};

}  // namespace Korvane::CxShared
