// JSON string escaping, shared by the writer and the reader's compact copies.
#pragma once

#include <string>
#include <string_view>

namespace Korvane::CxShared::Serialization::Detail {

// Appends text as a quoted JSON string: '"', '\\' and control characters escaped (short forms where
// JSON has them, else \u00XX), U+0085, U+2028 and U+2029 escaped as well, other characters as raw
// UTF-8; ill-formed UTF-8 is replaced by U+FFFD so the output is always valid.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace Korvane::CxShared::Serialization::Detail
