#pragma once
// Decimal integers in the prize texts of the configuration.

#include <string_view>

namespace Korvane::CxShared::DecimalText {

// A 32-bit decimal integer: optional surrounding white space, an optional sign, at least one
// digit. Anything else, or a value outside 32 bits, raises RuleError naming the text.
int ParseInt(std::string_view text);

}  // namespace Korvane::CxShared::DecimalText
