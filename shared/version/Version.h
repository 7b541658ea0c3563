#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::CxShared {

// A text that is not a version of two to four components.
class VersionFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A version number of two to four non-negative components. An absent third or fourth component
// is -1, so it compares lower than any present one: 1.2 < 1.2.0 < 1.2.0.0.
struct Version {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Build = -1;
    std::int32_t Revision = -1;

    // Strict: "A.B", "A.B.C" or "A.B.C.D", each a run of decimal digits that fits an int32.
    static Version Parse(std::string_view text);

    int ComponentCount() const noexcept { return Build < 0 ? 2 : (Revision < 0 ? 3 : 4); }
    // The present components joined with ".", e.g. "1.2.31".
    std::string ToString() const;

    friend auto operator<=>(const Version&, const Version&) = default;
};

}  // namespace Korvane::CxShared
