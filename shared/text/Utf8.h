#pragma once

#include <string>
#include <string_view>

namespace Korvane::CxShared::Utf8 {

// Decodes bytes as UTF-8 the way the other peers' runtime does: every ill-formed sequence is
// replaced by U+FFFD, one replacement per maximal ill-formed subpart (the Unicode "best practice"
// substitution). Well-formed input comes back unchanged.
std::string Sanitize(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValid(std::string_view bytes);

}  // namespace Korvane::CxShared::Utf8
