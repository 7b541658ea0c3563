// UTF-8: the one encoder and decoder of the program, for the shared rules library and the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::CxBase::Utf8 {

// The replacement character U+FFFD, which stands in for ill-formed bytes.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length (1 to 4) of the well-formed sequence that starts at byte `at` (at < text.size()), or 0
// when it is ill-formed: overlong forms, encoded surrogates, code points above U+10FFFF and sequences
// cut short are. Then `subpart`, when given, holds the length of its maximal ill-formed subpart (at
// least 1): the bytes one U+FFFD replaces under the Unicode "best practice" substitution.
constexpr size_t SequenceLength(std::string_view text, size_t at, size_t* subpart = nullptr) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (subpart) {
        *subpart = 1;
    }
    if (lead < 0x80) {
        return 1;
    }
    size_t need = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (size_t k = 1; k < need; ++k) {
        const auto byte = at + k < text.size() ? static_cast<std::uint8_t>(text[at + k]) : 0;
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            if (subpart) {
                *subpart = k;
            }
            return 0;
        }
    }
    return need;
}

// One decoded character: its code point (U+FFFD for an ill-formed byte) and how many bytes it takes.
struct CodePoint {
    char32_t value = 0;
    size_t length = 1;
};

// The character that starts at byte `at` (at < text.size()). An ill-formed byte decodes as U+FFFD of
// length 1, so walking with the lengths never skips or splits well-formed characters.
CodePoint DecodeAt(std::string_view text, size_t at);

// Appends a code point (at most U+10FFFF) as UTF-8.
void Append(std::string& out, char32_t codePoint);

}  // namespace Korvane::CxBase::Utf8
