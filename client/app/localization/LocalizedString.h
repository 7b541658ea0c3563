#pragma once

#include <string>

namespace Korvane::Engine {

// A text given as a localization term key, translated where it is shown; in files the term key
// as a plain string.
struct LocalizedString {
    std::string TermKey;
    bool IgnoreRightToLeft = false;  // shown as written even in a right-to-left language

    bool IsEmpty() const { return TermKey.empty(); }
    friend bool operator==(const LocalizedString&, const LocalizedString&) = default;
};

}  // namespace Korvane::Engine
