// UTF-8 and escaping helpers shared by the JSON reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::CxShared::Serialization::Detail {

// The replacement character U+FFFD, which stands in for invalid UTF-8 and lone surrogates.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at s (whose lead byte is >= 0x80), or 0 when it is not
// well-formed (overlong forms, encoded surrogates and code points above U+10FFFF are not).
inline size_t Utf8SequenceLength(const unsigned char* s, const unsigned char* end) {
    const size_t available = static_cast<size_t>(end - s);
    const unsigned char lead = s[0];
    auto cont = [&](size_t i) { return i < available && (s[i] & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (available < 3 || !cont(2)) {
            return 0;
        }
        const unsigned char second = s[1];
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return second >= low && second <= high ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (available < 4 || !cont(2) || !cont(3)) {
            return 0;
        }
        const unsigned char second = s[1];
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return second >= low && second <= high ? 4 : 0;
    }
    return 0;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint);

// Appends text as a quoted JSON string: '"', '\\' and control characters escaped (short forms where
// JSON has them, else \u00XX), U+0085, U+2028 and U+2029 escaped as well, other characters as raw
// UTF-8; ill-formed UTF-8 is replaced by U+FFFD so the output is always valid.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace Korvane::CxShared::Serialization::Detail
