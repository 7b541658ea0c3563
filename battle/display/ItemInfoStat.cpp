/*
 * Turns a card's figures into the texts of its rows. The builder appends rows in call order and
 * gives up the list at the end. A row keeps its raw value and a pointer to the terms service,
 * which must therefore outlive it, and forms its text when GetValue is called. Numbers pass
 * through a short format, which drops decimals from 10 up, or through a fixed-decimals format that
 * rounds from seven significant digits.
 */
#include "battle/display/ItemInfoStat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

namespace {

// An integer text of a whole value; values beyond the 32-bit range are held at its ends
// rather than wrapping.
std::string IntText(double whole) {
    // NaN fails both comparisons below and would reach the cast, whose result would be undefined.
    if (std::isnan(whole))
        return "0";
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    const double held = whole < lo ? lo : (whole > hi ? hi : whole);
    return std::to_string(static_cast<std::int32_t>(held));
}

// 12.9 gives 12, cut and not rounded; 7.25 gives 7.3; 7 gives 7. Negative values miss the first
// test, so -12.5 keeps its decimal.
std::string NumberText(float value) {
    if (value >= 10)
        return IntText(std::trunc(static_cast<double>(value)));
    if (std::fmod(value * 10.0f, 10.0f) != 0)
        return FormatFixed(value, 1);
    return IntText(std::ceil(static_cast<double>(value)));
}

}  // namespace

std::string FormatFixed(float v, int decimals) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0)
        decimals = 0;
    // Seven significant digits: d.dddddde+XX.
    char buf[32];
    // The sign is taken off here and restored at the end, so the buffer starts with a digit: 12.34
    // becomes 1.234000e+01.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(v)));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    // The exponent is read with its sign: e+01 gives 2, e-02 gives -1.
    int point = std::atoi(p + 1) + 1;  // digits before the decimal point
    const int keep = point + decimals;
    std::string kept;
    if (keep >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(std::min<int>(keep, 7)));
        // Only the next digit decides, which rounds halves away from zero. With keep at 7 or more
        // there is no further digit to look at.
        if (keep < 7 && digits[static_cast<std::size_t>(keep)] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
                kept[static_cast<std::size_t>(i)] = '0';
            }
            if (i >= 0) {
                ++kept[static_cast<std::size_t>(i)];
            } else {
                // The carry ran past the first digit: 9.96 to one decimal goes from 99 through 00
                // to 100, and the point moves right to give 10.0. An empty kept lands here too, so
                // 0.05 gives 0.1.
                kept.insert(kept.begin(), '1');
                ++point;
            }
        }
    }
    // Places outside the kept digits read as zero, so 12345678 comes out as 12345680.
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(i)] : '0';
    };
    std::string out;
    if (point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < point; ++i)
            out.push_back(digitAt(i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i)
            out.push_back(digitAt(point + i));
    }
    // A value that rounds to zero shows no sign.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return v < 0 && !zero ? std::string(1, '-') + out : out;
}

ItemInfoStatFloat::ItemInfoStatFloat(ItemInfoStat type, float value, const ITerms& terms)
    : ItemInfoStatPair(type), Value(value), terms_(&terms) {}

// The suffix is translated once, now, while GetValue asks for the language on each call.
ItemInfoStatFloat::ItemInfoStatFloat(ItemInfoStat type, float value, const std::string& suffix,
                                     bool suffixNeedLocalizing, const ITerms& terms)
    : ItemInfoStatPair(type),
      Value(value),
      _suffix(suffixNeedLocalizing ? terms.Translate(suffix) : suffix),
      terms_(&terms) {}

std::string ItemInfoStatFloat::GetValue() const {
    const std::string number = NumberText(Value);
    if (terms_->LanguageCode() == "fa")
        return _suffix + " " + number;
    // The space stays even when the suffix is empty.
    return number + " " + _suffix;
}

// The count is held as a float, exact for whole numbers up to 16777216.
ItemInfoStatInt::ItemInfoStatInt(ItemInfoStat type, int value, const ITerms& terms)
    : ItemInfoStatFloat(type, static_cast<float>(value), terms) {}

std::string ItemInfoStatInt::GetValue() const {
    return FormatFixed(Value, 0);
}

ItemInfoStatString::ItemInfoStatString(ItemInfoStat type, std::string value, const ITerms& terms)
    : ItemInfoStatPair(type), _value(std::move(value)), terms_(&terms) {}

std::string ItemInfoStatString::GetValue() const {
    return terms_->Translate("Stats/" + _value);
}

ItemInfoStatListBuilder& ItemInfoStatListBuilder::Float(ItemInfoStat type, float value) {
    return Add(std::make_unique<ItemInfoStatFloat>(type, value, terms_));
}

ItemInfoStatListBuilder& ItemInfoStatListBuilder::Seconds(ItemInfoStat type, float seconds) {
    return Add(std::make_unique<ItemInfoStatFloat>(type, seconds, SecondSuffix, true, terms_));
}

ItemInfoStatListBuilder& ItemInfoStatListBuilder::Percent(ItemInfoStat type, float value) {
    // The percent sign is used as it stands, not looked up as a term.
    return Add(std::make_unique<ItemInfoStatFloat>(type, value, "%", false, terms_));
}

ItemInfoStatListBuilder& ItemInfoStatListBuilder::Int(ItemInfoStat type, int value) {
    return Add(std::make_unique<ItemInfoStatInt>(type, value, terms_));
}

ItemInfoStatListBuilder& ItemInfoStatListBuilder::Text(ItemInfoStat type, std::string value) {
    return Add(std::make_unique<ItemInfoStatString>(type, std::move(value), terms_));
}

ItemInfoStatListBuilder& ItemInfoStatListBuilder::Add(std::unique_ptr<ItemInfoStatPair> stat) {
    list_.push_back(std::move(stat));
    return *this;
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
