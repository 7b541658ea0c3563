/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Encode looks
 * characters up in the alphabet, and Decode uses a reverse table derived from that same alphabet,
 * so the two cannot disagree. In both directions the incomplete last group is handled apart from
 * the main loop.
 */
#include "shared/text/Base64.h"

#include <array>

namespace Korvane::CxShared::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Built at compile time with one entry per possible byte value, so no input character can index
// outside it. '=' stays marked invalid, which is how Decode rejects padding in the wrong place.
constexpr auto kValues = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(kInvalid);
    for (std::uint8_t i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}();

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: the single byte 0x4D becomes 0x4D0000, whose first
        // two 6-bit values are 19 and 16, giving "TQ==".
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2)
            v |= bytes[i + 1] << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw Base64Error("Base64 text length is not a multiple of 4");
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // Reading the second-last character is in range because text that is not empty has at
        // least four characters here.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t acc = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const std::uint8_t v = kValues[static_cast<unsigned char>(text[i])];
        if (v == kInvalid) {
            throw Base64Error("Base64 text has an invalid character at position " + std::to_string(i));
        }
        acc = (acc << 6) | v;
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(acc >> 16));
            out.push_back(static_cast<std::uint8_t>(acc >> 8));
            out.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
        }
    }
    // Final group: 2 data characters give one byte, 3 give two (unused low bits are ignored).
    if (padding == 2) {
        // Two characters hold 12 bits, of which the top 8 are the byte: "TQ==" leaves 19 * 64 + 16
        // = 1232, and 1232 >> 4 is 77, or 0x4D.
        out.push_back(static_cast<std::uint8_t>(acc >> 4));
    } else if (padding == 1) {
        out.push_back(static_cast<std::uint8_t>(acc >> 10));
        out.push_back(static_cast<std::uint8_t>(acc >> 2));
    }
    return out;
}

}  // namespace Korvane::CxShared::Base64
