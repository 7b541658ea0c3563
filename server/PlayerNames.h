#pragma once
// Player names as the server accepts them from clients.

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::CxServer {

inline constexpr std::size_t kMaxNameCharacters = 24;

// The name trimmed of white space, or nothing when it is empty, longer than the limit, not valid
// UTF-8 or holds a control character.
std::optional<std::string> CleanPlayerName(std::string_view name);

}  // namespace Korvane::CxServer
