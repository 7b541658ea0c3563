#pragma once
// What the profile's own texts may hold. The client's profile screens and the server run the same
// checks (through the commands UpdateBio and UpdateAvatar), so both accept and refuse alike.

#include <cstddef>
#include <string_view>

namespace Korvane::CxShared {

struct GameParam;

namespace ProfileTextRules {

// The longest bio, in bytes of UTF-8 (the text input counts bytes too).
inline constexpr std::size_t kMaxBioBytes = 256;

// Well-formed UTF-8 of at most kMaxBioBytes.
bool IsAcceptableBio(std::string_view bio);

// One of the avatar ids the configuration lists (none when it lists none).
bool IsListedAvatar(const GameParam& param, std::string_view avatarId);

}  // namespace ProfileTextRules
}  // namespace Korvane::CxShared
