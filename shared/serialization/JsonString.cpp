/*
 * Quotes text by alternating two steps: append the longest run of bytes that need no change in one
 * go, then handle the one character that ended the run. ASCII specials become escapes, while bytes
 * from 0x80 up go through a UTF-8 check that decides between copying, escaping and replacing.
 * Output is only appended, so what the string already holds stays in front.
 */
#include "shared/serialization/JsonString.h"

#include <cstdint>

#include "base/Utf8.h"

namespace Korvane::CxShared::Serialization::Detail {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, std::uint32_t unit) {
    const char escape[6] = {'\\',
                            'u',
                            kHex[(unit >> 12) & 0xF],
                            kHex[(unit >> 8) & 0xF],
                            kHex[(unit >> 4) & 0xF],
                            kHex[unit & 0xF]};
    out.append(escape, 6);
}

// True for bytes that cannot be copied as they are.
inline bool NeedsCare(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* s = begin;
    const auto* end = s + text.size();
    out += '"';
    while (s < end) {
        const auto* run = s;
        while (s < end && !NeedsCare(*s)) {
            ++s;
        }
        out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(s - run));
        // The run may have reached the end of the text, where *s must not be read.
        if (s == end) {
            break;
        }
        const unsigned char c = *s;
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    AppendUnicodeEscape(out, c);
                    break;
            }
            ++s;
            continue;
        }
        const size_t length = CxBase::Utf8::SequenceLength(text, static_cast<size_t>(s - begin));
        // Only one byte is skipped here, so a valid character right after a stray byte is still
        // found and kept.
        if (length == 0) {
            out += CxBase::Utf8::kReplacement;
            ++s;
        } else if (length == 2 && c == 0xC2 && s[1] == 0x85) {
            // C2 85 encodes (0x02 << 6) | 0x05 = 0x85. The length is tested before s[1] is read.
            AppendUnicodeEscape(out, 0x85);
            s += 2;
        } else if (length == 3 && c == 0xE2 && s[1] == 0x80 && (s[2] == 0xA8 || s[2] == 0xA9)) {
            AppendUnicodeEscape(out, s[2] == 0xA8 ? 0x2028 : 0x2029);
            s += 3;
        } else {
            out.append(reinterpret_cast<const char*>(s), length);
            s += length;
        }
    }
    out += '"';
}

}  // namespace Korvane::CxShared::Serialization::Detail
