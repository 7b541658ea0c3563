// Number text of the JSON mapping: the shortest round-trip form of floats and doubles, and exact,
// culture-invariant parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::CxShared::Serialization::Detail {

// Appends the shortest text that reads back to the same value in the value's own width. With the
// shortest digits d1..dn and the decimal exponent p (value = 0.d1...dn x 10^p) the text is plain
// decimal for -3 <= p <= 15 and "d.dddE+XX" (sign and at least two exponent digits) otherwise; ".0"
// is appended when the text has neither a point nor an exponent. Negative zero is "-0.0". Finite
// values only (NaN and the infinities are written as strings by the caller).
void AppendShortest(std::string& out, float value);
void AppendShortest(std::string& out, double value);

// The double or float nearest to a JSON number token (the caller has checked the token's syntax),
// rounded once, straight to the target width. Tokens beyond the range give an infinity, tokens below
// it a zero of the token's sign.
double ParseDouble(std::string_view token);
float ParseFloat(std::string_view token);

// "NaN", "Infinity" or "-Infinity" as the special double, otherwise nothing.
std::optional<double> ParseSpecialDouble(std::string_view text);

}  // namespace Korvane::CxShared::Serialization::Detail
