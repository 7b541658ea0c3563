#include "shared/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Korvane::CxShared::Utf8 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `pos`, or 0 when it is ill-formed; then
// `subpart` holds the length of its maximal ill-formed subpart (at least 1).
std::size_t SequenceLength(std::string_view s, std::size_t pos, std::size_t& subpart) {
    const auto lead = static_cast<std::uint8_t>(s[pos]);
    subpart = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < need; ++k) {
        if (pos + k >= s.size()) {
            subpart = k;
            return 0;
        }
        const auto b = static_cast<std::uint8_t>(s[pos + k]);
        const std::uint8_t min = k == 1 ? lo : 0x80;
        const std::uint8_t max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            subpart = k;
            return 0;
        }
    }
    return need;
}

}  // namespace

bool IsValid(std::string_view bytes) {
    for (std::size_t pos = 0, subpart = 0; pos < bytes.size();) {
        // Eight ASCII bytes at a time: records and frames are mostly ASCII.
        if (bytes.size() - pos >= sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + pos, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        const std::size_t n = SequenceLength(bytes, pos, subpart);
        if (n == 0) {
            return false;
        }
        pos += n;
    }
    return true;
}

std::string Sanitize(std::string_view bytes) {
    if (IsValid(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t pos = 0, subpart = 0; pos < bytes.size();) {
        const std::size_t n = SequenceLength(bytes, pos, subpart);
        if (n == 0) {
            out.append(kReplacement);
            pos += subpart;
        } else {
            out.append(bytes.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

}  // namespace Korvane::CxShared::Utf8
