#pragma once
// What the profile's own texts may hold. The client's profile screen and the server run the same
// check (through the command UpdateBio), so both accept and refuse alike.

#include <cstddef>
#include <string_view>

namespace Korvane::CxShared {

namespace ProfileTextRules {

// The longest bio, in bytes of UTF-8 (the text input counts bytes too).
inline constexpr std::size_t kMaxBioBytes = 256;

// Well-formed UTF-8 of at most kMaxBioBytes.
bool IsAcceptableBio(std::string_view bio);

}  // namespace ProfileTextRules
}  // namespace Korvane::CxShared
