#pragma once
// The accounts the server knows, each kept as one JSON file in the data folder:
// accounts/<user id>.json, written atomically (a temporary file, then a rename). File names are
// made from the server's own user ids only, after checking their shape.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxServer {

struct Account {
    std::optional<std::string> userId;
    std::optional<std::string> sessionDigest;            // never the session id itself
    std::optional<std::vector<std::string>> deviceIds;   // devices that registered or logged in
    std::optional<CxShared::PlayerProfile> profile;
    // The last tutorial battle (1 to 4) the player has won; absent in files written before it was
    // kept (then the stored tutorial position tells).
    std::optional<int> tutorialBattlesWon;

    CX_RECORD(Account, userId, sessionDigest, deviceIds, profile, tutorialBattlesWon)
};

class AccountStore {
public:
    // Reads every account file of the folder (creating it when missing). A file that does not
    // read, or whose name does not match its user id, is logged and left alone.
    explicit AccountStore(std::filesystem::path dataDir);

    Account* FindByUserId(std::string_view userId);
    Account* FindByHid(std::string_view hid);
    const std::map<std::string, std::unique_ptr<Account>, std::less<>>& All() const { return accounts_; }

    // Writes a new account and adds it; throws when it cannot be written (nothing is added then).
    // The user id and the hid must be new and well formed.
    Account& Add(Account account);

    // Writes the account's file; false (logged) when the disk refuses, the old file then stays.
    bool Save(const Account& account);

    // Records the device on the account (at most a few are kept, the newest last).
    static void RememberDevice(Account& account, std::string_view deviceId);

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<Account>, std::less<>> accounts_;
    std::map<std::string, std::string, std::less<>> userIdByHid_;
};

}  // namespace Korvane::CxServer
