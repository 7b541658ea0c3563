#pragma once
// Bodies of the login, registration, recovery and account-linking routes.

#include <optional>
#include <string>
#include <utility>

#include "shared/Dictionary.h"
#include "shared/model/GameConfig.h"
#include "shared/model/profile/LinkedAccount.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/ResponseCode.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The store a build was made for.
enum class ClientDistribution : int { None = 0, Bazaar = 1, Myket = 2, PlayStore = 3 };
CX_ENUM(ClientDistribution, None, Bazaar, Myket, PlayStore)

struct LoginRequest {
    std::optional<std::string> userId;
    std::optional<std::string> sessionId;
    std::optional<std::string> deviceId;
    bool inGameRecovery = false;  // logging in again to rejoin a running battle
    int recoveryFromIndex = 0;    // battle events and ticks already processed
    ClientDistribution distribution{};

    CX_RECORD(LoginRequest, userId, sessionId, deviceId, inGameRecovery, recoveryFromIndex, distribution)
};

struct LoginResponse {
    ResponseCode status{};
    std::optional<PlayerProfile> playerProfile;
    std::optional<GameConfig> gameConfig;

    CX_RECORD(LoginResponse, status, playerProfile, gameConfig)
};

struct RegisterRequest {
    std::optional<std::string> username;
    std::optional<std::string> deviceId;

    CX_RECORD(RegisterRequest, username, deviceId)
};

struct RegisterResponse {
    ResponseCode status{};
    std::optional<std::string> sessionId;
    std::optional<std::string> userId;

    CX_RECORD(RegisterResponse, status, sessionId, userId)
};

struct RecoverUser {
    std::optional<std::string> Hid;  // without a leading "#"
    std::optional<std::string> DeviceId;

    CX_RECORD(RecoverUser, Hid, DeviceId)
};

struct LinkAccountRequestDTO {
    std::optional<LinkedAccount> data;
    std::optional<std::string> deviceId;

    LinkAccountRequestDTO() = default;
    LinkAccountRequestDTO(LinkedAccount data, std::string deviceId)
        : data(std::move(data)), deviceId(std::move(deviceId)) {}

    CX_RECORD(LinkAccountRequestDTO, data, deviceId)
};

struct RenameUsername {
    std::optional<std::string> username;  // the new name

    CX_RECORD(RenameUsername, username)
};

// The server's greeting; the client reads only the frame's trailing id.
struct WelcomeResponse {
    std::optional<std::string> versionOptional;
    std::optional<std::string> versionForce;
    std::optional<Dictionary<ClientDistribution, std::string>> downlaodUrlMap;  // store page per store

    CX_RECORD(WelcomeResponse, versionOptional, versionForce, downlaodUrlMap)
};

struct ErrorResponse {
    std::optional<std::string> errorMessage;

    CX_RECORD(ErrorResponse, errorMessage)
};

}  // namespace Korvane::CxShared
