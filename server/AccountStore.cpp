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

AccountStore::AccountStore(std::filesystem::path dataDir) : folder_(std::move(dataDir) / "accounts") {
    std::string error;
    if (!Engine::EnsureDirectory(folder_, 0700, error)) {
        throw std::runtime_error("cannot create the data folder " + folder_.string() + ": " + error);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".json" || !entry.is_regular_file()) continue;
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
    if (ec) throw std::runtime_error("cannot list " + folder_.string() + ": " + ec.message());
    ServerLog::Info("Loaded {} accounts from {}", accounts_.size(), folder_.string());
}

Account* AccountStore::FindByUserId(std::string_view userId) {
    if (!Credentials::IsUserId(userId)) return nullptr;
    const auto found = accounts_.find(userId);
    return found == accounts_.end() ? nullptr : found->second.get();
}

Account* AccountStore::FindByHid(std::string_view hid) {
    if (!Credentials::IsHid(hid)) return nullptr;
    const auto found = userIdByHid_.find(hid);
    return found == userIdByHid_.end() ? nullptr : FindByUserId(found->second);
}

Account& AccountStore::Add(Account account) {
    if (!account.userId || !Credentials::IsUserId(*account.userId) || accounts_.contains(*account.userId)) {
        throw std::invalid_argument("a new account needs a new, well-formed user id");
    }
    if (!account.profile || !account.profile->hid || !Credentials::IsHid(*account.profile->hid) ||
        userIdByHid_.contains(*account.profile->hid)) {
        throw std::invalid_argument("a new account needs a new, well-formed hid");
    }
    if (!Save(account)) throw std::runtime_error("the new account could not be saved");
    const std::string userId = *account.userId;
    userIdByHid_[*account.profile->hid] = userId;
    return *(accounts_[userId] = std::make_unique<Account>(std::move(account)));
}

bool AccountStore::Save(const Account& account) {
    if (!account.userId || !Credentials::IsUserId(*account.userId)) return false;
    std::string error;
    const std::filesystem::path path = folder_ / (*account.userId + ".json");
    if (!Engine::WriteFileAtomically(path, Serializer::ToJson(account, true), 0600, error)) {
        ServerLog::Info("Could not save account {}: {}", *account.userId, error);
        return false;
    }
    return true;
}

void AccountStore::RememberDevice(Account& account, std::string_view deviceId) {
    if (deviceId.empty() || deviceId.size() > kMaxDeviceIdBytes) return;
    if (!account.deviceIds) account.deviceIds.emplace();
    std::vector<std::string>& devices = *account.deviceIds;
    std::erase(devices, deviceId);
    devices.emplace_back(deviceId);
    if (devices.size() > kMaxDevices) devices.erase(devices.begin());
}

}  // namespace Korvane::CxServer
