#pragma once
// The accounts the server knows, each kept as one JSON file in the data folder:
// accounts/<user id>.json. File names are made from the server's own user ids only, after checking
// their shape.
//
// Saving never waits for the disk: Save marks the account changed, and within the save delay every
// changed account is written once, with its newest state, by the record writer's thread (a
// temporary file, fsync, rename). A stop writes everything changed before it returns; a crash loses
// at most the changes of the last save delay and never leaves a half-written file. All but the
// writer runs on the io_context's thread.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <asio.hpp>

#include "server/RecordWriter.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxServer {

// A pack bought in the stand-in store: its package and the start of the offer's window it was
// bought in.
struct OfferPurchase {
    std::string PackageType;
    double Window = 0;

    CX_RECORD(OfferPurchase, PackageType, Window)
};

struct Account {
    std::optional<std::string> userId;
    std::optional<std::string> sessionDigest;           // never the session id itself
    std::optional<std::vector<std::string>> deviceIds;  // devices that registered or logged in
    std::optional<CxShared::PlayerProfile> profile;
    // The last tutorial battle (1 to 4) the player has won; absent in files written before it was
    // kept (then the stored tutorial position tells).
    std::optional<int> tutorialBattlesWon;
    std::optional<std::vector<OfferPurchase>> offerPurchases;  // absent until the first purchase
    // The last battle's settled result until the player's client is known to have it (sent again
    // after each login); absent once delivered, and dropped when the player starts another battle.
    std::optional<CxShared::BattleEndResponse> undeliveredResult;

    // Whether the pack was bought in that window.
    bool Bought(const std::string& packageType, double window) const;

    CX_RECORD(Account, userId, sessionDigest, deviceIds, profile, tutorialBattlesWon, offerPurchases,
              undeliveredResult)
};

class AccountStore {
public:
    // Reads every account file of the folder (creating it when missing). A file that does not
    // read, or whose name does not match its user id, is logged and left alone.
    AccountStore(asio::io_context& io, std::filesystem::path dataDir, std::chrono::milliseconds saveDelay);
    // Writes every changed account.
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    Account* FindByUserId(std::string_view userId);
    Account* FindByHid(std::string_view hid);
    const std::map<std::string, std::unique_ptr<Account>, std::less<>>& All() const { return accounts_; }

    // Adds a new account and writes its file at once. `saved` runs on the io_context's thread when
    // the file is on disk, with the account; or with nullptr when it could not be written, and the
    // account is gone again. Throws when the user id or the hid is not new and well formed.
    void Add(Account account, std::function<void(Account*)> saved);

    // Marks the account changed; its file is written within the save delay. Always true: a write
    // the disk refuses is logged, and the old file stays.
    bool Save(const Account& account);

    // Writes every changed account now and waits until the files are on disk (a stop's last step).
    void Flush();

    // Records the device on the account (at most a few are kept, the newest last).
    static void RememberDevice(Account& account, std::string_view deviceId);

    const std::filesystem::path& Folder() const { return folder_; }
    RecordWriter& Writer() { return writer_; }

private:
    std::filesystem::path PathOf(const std::string& userId) const { return folder_ / (userId + ".json"); }
    void WriteChanged();

    asio::io_context& io_;
    std::filesystem::path folder_;
    std::chrono::milliseconds saveDelay_;
    std::map<std::string, std::unique_ptr<Account>, std::less<>> accounts_;
    std::map<std::string, std::string, std::less<>> userIdByHid_;
    std::set<std::string, std::less<>> changed_;
    asio::steady_timer saveTimer_;
    bool saveArmed_ = false;
    // Completions posted from the writer's thread check it, so none runs after the store is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    RecordWriter writer_;  // last: its thread stops first
};

}  // namespace Korvane::CxServer
