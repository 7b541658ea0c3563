#include "shared/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Utf8.h"

namespace Korvane::CxShared::Utf8 {

bool IsValid(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Eight ASCII bytes at a time: records and frames are mostly ASCII.
        if (bytes.size() - pos >= sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + pos, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        const std::size_t n = CxBase::Utf8::SequenceLength(bytes, pos);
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
        const std::size_t n = CxBase::Utf8::SequenceLength(bytes, pos, &subpart);
        if (n == 0) {
            out.append(CxBase::Utf8::kReplacement);
            pos += subpart;
        } else {
            out.append(bytes.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

}  // namespace Korvane::CxShared::Utf8
