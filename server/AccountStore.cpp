/*
 * Keeps the accounts in memory in two maps, user id to account and hid to user id, filled from the
 * JSON files at construction. Callers change an Account through the pointer a lookup gave them and
 * then call Save, which only notes the user id and arms one timer. When the timer fires, or on
 * Flush, the noted accounts are turned into JSON and handed to the writer's thread. Add takes its
 * own route: it submits the new file at once and takes the account out again if the write fails.
 */
#include "server/AccountStore.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/platform/FileIo.h"
#include "server/Credentials.h"
#include "server/ServerLog.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxServer {
namespace {

using CxShared::Serialization::Serializer;

constexpr std::size_t kMaxAccountFileBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxDevices = 8;
constexpr std::size_t kMaxDeviceIdBytes = 128;

}  // namespace

AccountStore::AccountStore(asio::io_context& io, std::filesystem::path dataDir,
                           std::chrono::milliseconds saveDelay)
    : io_(io), folder_(std::move(dataDir) / "accounts"), saveDelay_(saveDelay), saveTimer_(io) {
    std::string error;
    if (!Engine::EnsureDirectory(folder_, 0700, error)) {
        throw std::runtime_error("cannot create the data folder " + folder_.string() + ": " + error);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".json" || !entry.is_regular_file())
            continue;
        const std::string stem = path.stem().string();
        if (!Credentials::IsUserId(stem)) {
            ServerLog::Info("Skipping {}: not an account file name", path.filename().string());
            continue;
        }
        std::string text;
        if (!Engine::ReadFile(path, text, error, kMaxAccountFileBytes)) {
            ServerLog::Info("Skipping account file {}: {}", path.filename().string(), error);
            continue;
        }
        try {
            auto account = std::make_unique<Account>(Serializer::FromJson<Account>(text));
            // An absent userId compares unequal to the stem, so it is refused too. The profile and
            // hid are tested before they are dereferenced, and both maps are filled only after all
            // of this has passed.
            if (account->userId != stem || !account->profile || !account->profile->hid ||
                !Credentials::IsHid(*account->profile->hid)) {
                ServerLog::Info("Skipping account file {}: its contents do not match its name",
                                path.filename().string());
                continue;
            }
            userIdByHid_[*account->profile->hid] = stem;
            accounts_[stem] = std::move(account);
        } catch (const std::exception& failure) {
            ServerLog::Info("Skipping account file {}: {}", path.filename().string(), failure.what());
        }
    }
    // A folder that cannot be opened gives an end iterator, so the loop runs zero times; without
    // this test it would pass for a store with no accounts.
    if (ec)
        throw std::runtime_error("cannot list " + folder_.string() + ": " + ec.message());
    ServerLog::Info("Loaded {} accounts from {}", accounts_.size(), folder_.string());
}

// No purchase list counts as an empty one. The window is compared exactly, so the same package
// bought in window 100 does not count as bought in window 200.
bool Account::Bought(const std::string& packageType, double window) const {
    for (const OfferPurchase& purchase : offerPurchases.value_or(std::vector<OfferPurchase>{})) {
        if (purchase.PackageType == packageType && purchase.Window == window)
            return true;
    }
    return false;
}

// The map holds each account by unique_ptr, so the returned pointer stays valid while other
// accounts are added.
Account* AccountStore::FindByUserId(std::string_view userId) {
    if (!Credentials::IsUserId(userId))
        return nullptr;
    const auto found = accounts_.find(userId);
    return found == accounts_.end() ? nullptr : found->second.get();
}

Account* AccountStore::FindByHid(std::string_view hid) {
    if (!Credentials::IsHid(hid))
        return nullptr;
    const auto found = userIdByHid_.find(hid);
    return found == userIdByHid_.end() ? nullptr : FindByUserId(found->second);
}

AccountStore::~AccountStore() {
    *alive_ = false;
    Flush();
}

void AccountStore::Add(Account account, std::function<void(Account*)> saved) {
    if (!account.userId || !Credentials::IsUserId(*account.userId) || accounts_.contains(*account.userId)) {
        throw std::invalid_argument("a new account needs a new, well-formed user id");
    }
    if (!account.profile || !account.profile->hid || !Credentials::IsHid(*account.profile->hid) ||
        userIdByHid_.contains(*account.profile->hid)) {
        throw std::invalid_argument("a new account needs a new, well-formed hid");
    }
    // The ids and the JSON text are taken before the account is moved into the map below.
    const std::string userId = *account.userId;
    const std::string hid = *account.profile->hid;
    std::string text = Serializer::ToJson(account, true);
    userIdByHid_[hid] = userId;
    accounts_[userId] = std::make_unique<Account>(std::move(account));
    writer_.Submit(PathOf(userId), std::move(text),
                   [this, alive = std::weak_ptr<bool>(alive_), userId, hid, saved = std::move(saved)](
                       bool written, const std::string&) {
                       // The writer's callback only posts; the maps are changed on the
                       // io_context's thread, so they need no lock.
                       asio::post(io_, [this, alive, userId, hid, written, saved] {
                           const auto live = alive.lock();
                           if (!live || !*live)
                               return;
                           if (!written) {
                               accounts_.erase(userId);
                               userIdByHid_.erase(hid);
                               changed_.erase(userId);
                           }
                           saved(written ? FindByUserId(userId) : nullptr);
                       });
                   });
}

bool AccountStore::Save(const Account& account) {
    if (!account.userId || !Credentials::IsUserId(*account.userId))
        return false;
    changed_.insert(*account.userId);
    // Only the first Save arms the timer. With a delay of 500 ms, saves at 0, 200 and 400 ms share
    // one write at 500 ms; arming again each time would push the write back for as long as saves
    // kept coming.
    if (!saveArmed_) {
        saveArmed_ = true;
        saveTimer_.expires_after(saveDelay_);
        saveTimer_.async_wait([this, alive = std::weak_ptr<bool>(alive_)](std::error_code ec) {
            const auto live = alive.lock();
            if (ec || !live || !*live)
                return;
            saveArmed_ = false;
            WriteChanged();
        });
    }
    return true;
}

void AccountStore::WriteChanged() {
    for (const std::string& userId : changed_) {
        if (const Account* account = FindByUserId(userId)) {
            // The JSON is made here, so the writer's thread gets a finished text and never reads
            // an account that is being changed.
            writer_.Submit(PathOf(userId), Serializer::ToJson(*account, true));
        }
    }
    changed_.clear();
}

// An armed timer is left running; when it fires it writes whatever was changed since, perhaps
// nothing.
void AccountStore::Flush() {
    WriteChanged();
    writer_.Flush();
}

void AccountStore::RememberDevice(Account& account, std::string_view deviceId) {
    if (deviceId.empty() || deviceId.size() > kMaxDeviceIdBytes)
        return;
    if (!account.deviceIds)
        account.deviceIds.emplace();
    std::vector<std::string>& devices = *account.deviceIds;
    // Removing the id first moves a known device to the end instead of listing it twice. From a to
    // h, seeing a again gives b to h, a; a new i then makes nine, and b, the oldest, is dropped.
    std::erase(devices, deviceId);
    devices.emplace_back(deviceId);
    if (devices.size() > kMaxDevices)
        devices.erase(devices.begin());
}

}  // namespace Korvane::CxServer
