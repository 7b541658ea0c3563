/*
 * Turns dotted text into a version of two to four numbers and writes one back as text. Parse
 * handles one component per round and throws VersionFormatError, quoting the whole text, at the
 * first rule broken.
 */
#include "shared/version/Version.h"

#include <array>
#include <limits>

namespace Korvane::CxShared {

Version Version::Parse(std::string_view text) {
    // Components that are not given keep these defaults, so "1.2" becomes 1, 2, -1, -1.
    std::array<std::int32_t, 4> parts{0, 0, -1, -1};
    std::size_t count = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t dot = text.find('.', pos);
        const std::string_view part = text.substr(pos, dot == std::string_view::npos ? text.npos : dot - pos);
        // Tested before anything is stored, which keeps the index below inside the array.
        // "1.2.3.4." is therefore reported as too long, not as having an empty component.
        if (count == parts.size()) {
            throw VersionFormatError("Version has more than four components: '" + std::string(text) + "'");
        }
        if (part.empty()) {
            throw VersionFormatError("Version has an empty component: '" + std::string(text) + "'");
        }
        std::int64_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') {
                throw VersionFormatError("Version component is not a number: '" + std::string(text) + "'");
            }
            value = value * 10 + (c - '0');
            // Checking after each digit keeps the value far below the 64-bit limit, however many
            // digits follow.
            if (value > std::numeric_limits<std::int32_t>::max()) {
                throw VersionFormatError("Version component is too large: '" + std::string(text) + "'");
            }
        }
        parts[count++] = static_cast<std::int32_t>(value);
        if (dot == std::string_view::npos) {
            break;
        }
        pos = dot + 1;
    }
    if (count < 2) {
        throw VersionFormatError("Version needs at least two components: '" + std::string(text) + "'");
    }
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

std::string Version::ToString() const {
    std::string text = std::to_string(Major);
    const std::int32_t rest[] = {Minor, Build, Revision};
    for (int i = 0; i < ComponentCount() - 1; ++i) {
        text.push_back('.');
        text.append(std::to_string(rest[i]));
    }
    return text;
}

}  // namespace Korvane::CxShared
