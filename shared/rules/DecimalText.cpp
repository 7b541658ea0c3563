/*
 * Parses a signed 32-bit decimal by trimming white space, reading one optional sign and
 * accumulating digits in 64 bits; bad input raises RuleError.
 */
#include "shared/rules/DecimalText.h"

#include <cstdint>
#include <limits>
#include <string>

#include "shared/rules/RuleError.h"

namespace Korvane::CxShared::DecimalText {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

[[noreturn]] void Fail(std::string_view text) {
    throw RuleError("Input string '" + std::string(text) + "' was not in a correct format.");
}

}  // namespace

int ParseInt(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Catches empty text, white space alone and a lone sign, none of which leaves a digit.
    if (begin == end)
        Fail(text);
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            Fail(text);
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit value from overflowing on long input. The
        // extra 1 admits the magnitude 2147483648, which is valid only after a minus sign.
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) {
            throw RuleError("Value was either too large or too small for an Int32: '" + std::string(text) +
                            "'");
        }
    }
    if (negative)
        value = -value;
    // Rejects "2147483648" without a minus, which the loop let through.
    if (value > std::numeric_limits<int>::max()) {
        throw RuleError("Value was either too large or too small for an Int32: '" + std::string(text) + "'");
    }
    return static_cast<int>(value);
}

}  // namespace Korvane::CxShared::DecimalText
