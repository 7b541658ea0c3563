#pragma once

#include <optional>
#include <string>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class LinkedAccountType : int { None = -1, Google = 0, Bazaar = 1 };
CX_ENUM(LinkedAccountType, None, Google, Bazaar)

// A sign-in account linked to the player, with the strings the sign-in provider returned.
struct LinkedAccount {
    LinkedAccountType type{};
    std::optional<std::string> token;
    std::optional<std::string> email;
    std::optional<std::string> authCode;
    std::optional<std::string> idToken;
    std::optional<std::string> imageUrl;

    CX_RECORD(LinkedAccount, type, token, email, authCode, idToken, imageUrl)
};

}  // namespace Korvane::CxShared
