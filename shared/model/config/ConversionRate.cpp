/*
 * Converts coins to gems by integer division, after rejecting the two divisions that C++ leaves
 * undefined.
 */
#include "shared/model/config/ConversionRate.h"

#include <climits>
#include <stdexcept>

namespace Korvane::CxShared {

int ConversionRate::ConvertCoinToGem(int coin) const {
    if (CoinToGem == 0)
        throw std::domain_error("ConversionRate.CoinToGem is 0");
    if (coin == INT_MIN && CoinToGem == -1)
        throw std::domain_error("ConvertCoinToGem overflows");
    const int quotient = coin / CoinToGem;  // truncates towards zero
    // At 100 coins per gem, 250 coins give 2, while 99 or 0 give 1.
    return quotient == 0 ? 1 : quotient;
}

}  // namespace Korvane::CxShared
