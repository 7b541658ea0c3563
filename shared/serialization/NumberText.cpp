/*
 * Converts floating-point values to JSON number text and back on top of the standard to_chars and
 * from_chars. Writing takes the shortest scientific form apart into sign, digits and exponent,
 * then lays the digits out again as plain decimal or with an exponent. Parsing relies on
 * from_chars and looks at the token's text itself only when the result is out of range, to choose
 * between infinity and zero.
 */
#include "shared/serialization/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Korvane::CxShared::Serialization::Detail {
namespace {

template <class F>
void AppendShortestImpl(std::string& out, F value) {
    // Scientific shortest form from the standard library: [-]d[.ddd]e(+|-)XX.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* s = buffer;
    const char* end = result.ptr;
    if (*s == '-') {
        out += '-';
        ++s;
    }
    char digits[32];
    int count = 0;
    // Gathers the digits without the point: 1.25e+02 leaves "125" and count 3, with s on the 'e'.
    while (s < end && *s != 'e') {
        if (*s != '.') {
            digits[count++] = *s;
        }
        ++s;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a '+' is stepped over first.
    std::from_chars(s + 1 + (s[1] == '+' ? 1 : 0), end, exponent);
    const int p = exponent + 1;  // value = 0.d1d2... x 10^p
    if (p >= -3 && p <= 15) {
        // 0.00125 is 1.25e-03, so p = -2: "0.", two zeros, then "125".
        if (p <= 0) {
            out += "0.";
            out.append(static_cast<size_t>(-p), '0');
            out.append(digits, static_cast<size_t>(count));
        } else if (p >= count) {
            // 1200 has digits "12" and p = 4, so two zeros fill up to the point: "1200.0". Zero
            // has digit "0" and p = 1, giving "0.0".
            out.append(digits, static_cast<size_t>(count));
            out.append(static_cast<size_t>(p - count), '0');
            out += ".0";
        } else {
            // 12.5 has digits "125" and p = 2, so the point falls after "12".
            out.append(digits, static_cast<size_t>(p));
            out += '.';
            out.append(digits + p, static_cast<size_t>(count - p));
        }
        return;
    }
    // Exponent form: 1e15 has p = 16 and becomes "1E+15"; 0.00001 has p = -4 and becomes "1E-05".
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits + 1, static_cast<size_t>(count - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
}

}  // namespace

void AppendShortest(std::string& out, float value) { AppendShortestImpl(out, value); }
void AppendShortest(std::string& out, double value) { AppendShortestImpl(out, value); }

namespace {

template <class F>
F ParseFloating(std::string_view token) {
    F value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars leaves value untouched when out of range, so the 0 it holds then says nothing
    // about which limit was passed.
    if (result.ec != std::errc::result_out_of_range) {
        return value;
    }
    // Out of range: decide between overflow and underflow from the decimal exponent of the first
    // significant digit (value = 0.d... x 10^(position + exponent)).
    const bool negative = !token.empty() && token[0] == '-';
    // Without an exponent the search gives npos, which min turns into the token's end.
    const size_t mantissaEnd = std::min(token.find_first_of("eE"), token.size());
    const std::string_view mantissa = token.substr(negative ? 1 : 0, mantissaEnd - (negative ? 1 : 0));
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    const bool seenSignificant = first != std::string_view::npos;
    long long position = 0;
    if (seenSignificant) {
        // "123.4" gives 3, and "0.0012" gives -(4 - 1 - 1) = -2, since it equals 0.12 x 10^-2.
        position = first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    }
    long long exponent = 0;
    if (mantissaEnd < token.size()) {
        size_t j = mantissaEnd + 1;
        bool negativeExponent = false;
        if (j < token.size() && (token[j] == '+' || token[j] == '-')) {
            negativeExponent = token[j] == '-';
            ++j;
        }
        for (; j < token.size(); ++j) {
            // Further digits are dropped once the exponent reaches a billion, so it stays below
            // 10^10 and cannot overflow.
            if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (token[j] - '0');
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    const long long magnitude = position;
    // For a double, 1e400 gives 1 + 400 > 0 and so infinity, while 1e-400 gives 1 - 400 and so
    // zero.
    const bool overflow = seenSignificant && magnitude + exponent > 0;
    const F magnitudeValue = overflow ? std::numeric_limits<F>::infinity() : F(0);
    return negative ? -magnitudeValue : magnitudeValue;
}

}  // namespace

double ParseDouble(std::string_view token) { return ParseFloating<double>(token); }
float ParseFloat(std::string_view token) { return ParseFloating<float>(token); }

// The match is exact and case-sensitive, so "+Infinity" or "nan" gives nullopt.
std::optional<double> ParseSpecialDouble(std::string_view text) {
    if (text == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

}  // namespace Korvane::CxShared::Serialization::Detail
