#pragma once
// Seeds of the server's own draws: a 31-bit FNV-1a hash of a text and a number, so that every
// character of a mission id or a hid changes the draw.

#include <cstdint>
#include <string_view>

namespace Korvane::CxServer {

inline std::int32_t SeedOf(std::string_view text, std::int64_t salt = 0) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    hash ^= static_cast<std::uint32_t>(salt) * 2654435761u;
    return static_cast<std::int32_t>(hash & 0x7fffffffu);
}

}  // namespace Korvane::CxServer
