#include "shared/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Utf8.h"

namespace Korvane::CxShared::Utf8 {
namespace {

// Where the first ill-formed sequence at or after `pos` starts, or npos.
std::size_t FirstIllFormed(std::string_view bytes, std::size_t pos) {
    while (pos < bytes.size()) {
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
            return pos;
        }
        pos += n;
    }
    return std::string_view::npos;
}

}  // namespace

bool IsValid(std::string_view bytes) {
    return FirstIllFormed(bytes, 0) == std::string_view::npos;
}

std::string Sanitize(std::string_view bytes) {
    std::size_t bad = FirstIllFormed(bytes, 0);
    if (bad == std::string_view::npos) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    // Each well-formed run goes in with one append, then one replacement per maximal ill-formed
    // subpart.
    std::size_t pos = 0;
    while (bad != std::string_view::npos) {
        out.append(bytes.substr(pos, bad - pos));
        out.append(CxBase::Utf8::kReplacement);
        std::size_t subpart = 1;
        CxBase::Utf8::SequenceLength(bytes, bad, &subpart);
        pos = bad + subpart;
        bad = FirstIllFormed(bytes, pos);
    }
    out.append(bytes.substr(pos));
    return out;
}

}  // namespace Korvane::CxShared::Utf8
