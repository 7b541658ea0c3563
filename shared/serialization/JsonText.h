// A member declared as a plain object: any JSON value, kept as its compact text.
#pragma once

#include <string>

namespace Korvane::CxShared {

struct JsonText {
    // Compact JSON text of the value (no whitespace between tokens); empty means null.
    std::string Text;

    bool IsNull() const { return Text.empty() || Text == "null"; }
    bool operator==(const JsonText&) const = default;
};

}  // namespace Korvane::CxShared
