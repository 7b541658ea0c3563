/*
 * Converts a 16-byte identifier to and from its hyphenated hexadecimal text, with both directions
 * sharing HyphenAfter so the grouping they write and expect stays the same.
 */
#include "shared/Guid.h"

namespace Korvane::CxShared {
namespace {

// Returns -1 for a non-hexadecimal character, which TryParse tests before combining digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Byte index after which the text form has a hyphen.
constexpr bool HyphenAfter(size_t byteIndex) {
    // These positions split the bytes into groups of 4, 2, 2, 2 and 6.
    return byteIndex == 3 || byteIndex == 5 || byteIndex == 7 || byteIndex == 9;
}

}  // namespace

bool Guid::IsEmpty() const {
    for (std::uint8_t b : Bytes) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < Bytes.size(); ++i) {
        out += kHex[Bytes[i] >> 4];
        out += kHex[Bytes[i] & 0xF];
        if (HyphenAfter(i)) {
            out += '-';
        }
    }
    return out;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // Braces are removed only as a matching pair.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    // 32 digits and 4 hyphens make 36 characters, so the fixed length keeps the unchecked indexing
    // below within the text.
    if (text.size() != 36) {
        return std::nullopt;
    }
    Guid guid;
    size_t pos = 0;
    for (size_t i = 0; i < guid.Bytes.size(); ++i) {
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        guid.Bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        pos += 2;
        if (HyphenAfter(i)) {
            if (text[pos] != '-') {
                return std::nullopt;
            }
            ++pos;
        }
    }
    return guid;
}

}  // namespace Korvane::CxShared
