// A globally unique identifier: 16 bytes, held in the order of its text form
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::CxShared {

struct Guid {
    std::array<std::uint8_t, 16> Bytes{};

    bool IsEmpty() const;
    // Lower-case hexadecimal in the groups 8-4-4-4-12.
    std::string ToString() const;
    // Accepts either case, optionally inside braces.
    static std::optional<Guid> TryParse(std::string_view text);

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

}  // namespace Korvane::CxShared

template <>
struct std::hash<Korvane::CxShared::Guid> {
    std::size_t operator()(const Korvane::CxShared::Guid& guid) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (std::uint8_t b : guid.Bytes) {
            h = (h ^ b) * 1099511628211ull;
        }
        return h;
    }
};
