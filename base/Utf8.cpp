/*
 * Converts between UTF-8 bytes and code points; the decoder leaves the validity checks to
 * SequenceLength and assembles only the bits of sequences that pass.
 */
#include "base/Utf8.h"

namespace Korvane::CxBase::Utf8 {

CodePoint DecodeAt(std::string_view text, size_t at) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) {
        return {0xFFFD, 1};
    }
    // Payload mask of the lead byte, indexed by sequence length. E2 82 AC has length 3: E2 & 0F
    // gives 2, then 82 makes it 0x82 and AC makes it 0x20AC.
    static constexpr std::uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<std::uint8_t>(text[at]) & kLeadBits[length];
    for (size_t k = 1; k < length; ++k) {
        value = (value << 6) | (static_cast<std::uint8_t>(text[at + k]) & 0x3F);
    }
    return {value, length};
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // 0xE9 becomes C3 A9: its top bits (3) go into the lead byte, its low six (0x29) into the
        // continuation.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace Korvane::CxBase::Utf8
