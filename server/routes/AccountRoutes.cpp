// Routes of the session: ping, registration, login, account recovery, renaming, account linking
// and the client's reports the server only takes note of.

#include <algorithm>

#include "server/Credentials.h"
#include "server/GameServer.h"
#include "server/KeyRefill.h"
#include "server/PlayerNames.h"
#include "server/ServerLog.h"
#include "server/features/OfferBook.h"
#include "shared/net/records/FeedbackRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxServer {

using namespace CxShared;

namespace {

constexpr std::string_view kDefaultPlayerName = "Player";
// The limit counts bytes and is inclusive: an address of 254 bytes is kept, one of 255 is dropped
// while the link itself is still stored.
constexpr std::size_t kMaxEmailBytes = 254;

// A hid as a player types it: blanks and '#' around it do not count.
std::string TrimHid(std::string_view text) {
    constexpr std::string_view kStrip = " \t\r\n#";
    const std::size_t first = text.find_first_not_of(kStrip);
    // Nothing is left when the text is empty or made up of stripped characters; going on would
    // call substr with npos, which throws. Otherwise " #AB12 " gives first = 2 and last = 5, so 5
    // - 2 + 1 = 4 characters remain: "AB12". A '#' between other characters stays.
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(kStrip) - first + 1));
}

}  // namespace

// A ping also serves as the sign that the client has received a battle result, so it is counted
// before it is answered.
void GameServer::OnPing(Connection& connection, const PacketReq&) {
    CountResultPing(connection);
    Reply(connection, ServerRoutes::Ping, ResStatusCode::Successfull, "p");
}

// Both limits are checked before any identity is drawn, and a refusal is only logged: the client
// gets no reply. A registration that passes builds the whole account here and leaves the saving
// and the answer to AddAccount.
void GameServer::OnRegister(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<RegisterRequest>();
    if (connection.registrations >= options_.maxRegistrationsPerConnection) {
        ServerLog::Info("Connection {}: registration refused, too many on one connection",
                        connection.ClientId());
        return;
    }
    if (!AdmitRegistration(connection.PeerAddress())) {
        ServerLog::Info("Connection {}: registration refused, too many from {} lately", connection.ClientId(),
                        connection.PeerAddress().to_string());
        return;
    }
    // Counted before the save, so a registration that fails to reach the disk still uses up one of
    // this connection's attempts.
    ++connection.registrations;

    std::string hid;
    // Other players find an account by its hid, so a drawn value that is already taken is thrown
    // away and drawn again. The user id below gets the same treatment because login looks accounts
    // up by it.
    do {
        hid = Credentials::NewHid();
    } while (accounts_.FindByHid(hid));
    std::string userId;
    do {
        userId = Credentials::RandomHex(16);
    } while (accounts_.FindByUserId(userId));
    // No uniqueness check is needed here: a session id is only compared with the digest of the one
    // account the user id has already selected.
    const std::string sessionId = Credentials::RandomHex(32);

    // One reading of the clock serves all three fields, so a new record starts with registration,
    // last login and key refill at exactly the same moment.
    const double now = TimeModule::GetTimestamp();
    PlayerProfile profile = content_.newPlayer;
    profile.hid = hid;
    // A missing or unacceptable name does not stop a registration, it becomes the default name.
    // OnRename differs: there a bad name leaves the old one in place.
    profile.username =
        CleanPlayerName(request.username.value_or("")).value_or(std::string(kDefaultPlayerName));
    profile.registerTime = now;
    profile.lastLogin = now;
    profile.keysUpdateTimestamp = now;

    Account account;
    account.userId = userId;
    // The account keeps only the digest. The plain session id travels separately to AddAccount,
    // which puts it in the reply, and OnLogin later checks what the client sends against this
    // digest.
    account.sessionDigest = Credentials::Digest(sessionId);
    account.profile = std::move(profile);
    AccountStore::RememberDevice(account, request.deviceId.value_or(""));
    // The identity is handed out only once the account is on disk. Until then the connection reads
    // nothing more, so its later requests are still answered in order.
    connection.Pause();
    // If AddAccount throws, its callback cannot be relied on to wake the connection, so it is
    // resumed here before the error goes on; otherwise it would stay paused.
    try {
        AddAccount(connection, std::move(account), hid, userId, sessionId);
    } catch (...) {
        connection.Resume();
        throw;
    }
}

void GameServer::AddAccount(Connection& connection, Account account, const std::string& hid,
                            const std::string& userId, const std::string& sessionId) {
    // The callback may run after OnRegister has returned, so it owns copies of the strings. It
    // holds the connection weakly: a pending save does not keep a closed connection alive.
    accounts_.Add(std::move(account), [this, weak = std::weak_ptr<Connection>(connection.shared_from_this()),
                                       hid, userId, sessionId](Account* saved) {
        const auto live = weak.lock();
        if (!live || !live->IsOpen())
            return;
        // A null account means it was not saved: no identity is sent and the connection is merely
        // resumed. On success the reply is written before Resume, which keeps it ahead of the
        // answers to later requests.
        if (saved) {
            ServerLog::Info("Connection {}: registered player #{}", live->ClientId(), hid);
            RegisterResponse response;
            response.status = ResponseCode::Successfull;
            response.sessionId = sessionId;
            response.userId = userId;
            ReplyRecord(*live, ServerRoutes::Register, response);
        }
        live->Resume();
    });
}

// The reply is joined by hand from ready JSON pieces. The configuration text must be an object
// still open at the place where the offers value belongs: the catalogue is appended directly to
// it, and of the two closing braces the first ends gameConfig and the second the whole reply. The
// account must have a profile, which OnLogin has checked.
void GameServer::SendLoginReply(Connection& connection, Account& account) {
    // The configuration bundle is written once at start; only the record and the offer catalogue
    // (its special events' windows move with the clock) are written per login.
    std::string body = R"({"status":0,"playerProfile":)";
    body += Serialization::Serializer::ToJson(*account.profile);
    body += R"(,"gameConfig":)";
    body += content_.gameConfigJsonWithoutOffers;
    OffersConfig catalogue = OfferBook::WithWindowsAt(content_.offers, TimeModule::GetTimestamp());
    // The packs of the player's current offers bought in their current windows.
    catalogue.PurchasedPackages.emplace();
    // The packs are taken from the same catalogue that is sent, so purchases are judged by the
    // windows the client will see. The list goes on this local catalogue because it belongs to one
    // player, while content_.offers serves all.
    for (const OfferBook::OfferedPack& pack : OfferBook::OfferedPacks(*account.profile, catalogue)) {
        if (account.Bought(pack.packageType, pack.window))
            catalogue.PurchasedPackages->push_back(pack.packageType);
    }
    body += Serialization::Serializer::ToJson(catalogue);
    body += "}}";
    Reply(connection, ServerRoutes::Login, ResStatusCode::Successfull, body);
}

void GameServer::OnLogin(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<LoginRequest>();
    Account* account = accounts_.FindByUserId(request.userId.value_or(""));
    // The order of the tests matters: each null check protects a dereference further on. Whichever
    // test fails, the client gets the same refusal.
    if (!account || !account->profile || !account->sessionDigest || !request.sessionId ||
        !Credentials::Matches(*request.sessionId, *account->sessionDigest)) {
        ServerLog::Info("Connection {}: login refused (unknown user or wrong session)",
                        connection.ClientId());
        LoginResponse refused;
        refused.status = ResponseCode::Failed;
        ReplyRecord(connection, ServerRoutes::Login, refused, ResStatusCode::ClientError);
        return;
    }
    const std::string userId = *account->userId;
    Bind(connection, userId);
    AccountStore::RememberDevice(*account, request.deviceId.value_or(""));

    // Only a battle that has already ticked is rejoined. The client is then told RecoverBattle and
    // gets no profile; last login and keys stay as they were. The save is still needed for the
    // device remembered above.
    if (request.inGameRecovery && battles_.RoomOf(userId) && battles_.RoomOf(userId)->Ticked()) {
        ServerLog::Info("Connection {}: #{} rejoins a battle", connection.ClientId(), *account->profile->hid);
        LoginResponse rejoin;
        rejoin.status = ResponseCode::RecoverBattle;
        ReplyRecord(connection, ServerRoutes::Login, rejoin);
        battles_.Recover(userId, connection.ClientId(), request.recoveryFromIndex);
        accounts_.Save(*account);
        return;
    }
    // Without a ticked battle the recovery request is still passed on, but the ordinary login
    // continues and the profile is sent.
    if (request.inGameRecovery)
        battles_.Recover(userId, connection.ClientId(), request.recoveryFromIndex);
    account->profile->lastLogin = TimeModule::GetTimestamp();
    RefillKeys(*account->profile, account->profile->lastLogin);
    CatchUp(*account);
    accounts_.Save(*account);
    ServerLog::Info("Connection {}: #{} logged in", connection.ClientId(), *account->profile->hid);
    SendLoginReply(connection, *account);
    // Comes after the login reply, so the client has its profile before a result left over from
    // the last battle arrives.
    DeliverUndeliveredResult(connection, *account);
}

void GameServer::OnRecoverHid(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<RecoverUser>();
    Account& current = AccountOf(connection);
    Account* target = accounts_.FindByHid(TrimHid(request.Hid.value_or("")));
    const std::string device = request.DeviceId.value_or("");
    // The public hid alone is no proof of ownership: the account must have been used on this device.
    const bool knownDevice =
        target && target->deviceIds && !device.empty() &&
        std::find(target->deviceIds->begin(), target->deviceIds->end(), device) != target->deviceIds->end();
    // An unknown hid, an unknown device and the player's own current account all get the same
    // answer.
    if (!target || !knownDevice || target == &current) {
        ServerLog::Info("Connection {}: account recovery refused", connection.ClientId());
        Reply(connection, ServerRoutes::UserNotFound, ResStatusCode::NotFound, "{}");
        return;
    }
    // The client keeps its stored session id and takes over only the user id: the recovered
    // account accepts this connection's session from now on.
    target->sessionDigest = current.sessionDigest;
    // Only the target has changed, so only it is saved. The connection itself is not rebound here;
    // the reply merely gives the client the other user id.
    accounts_.Save(*target);
    ServerLog::Info("Connection {}: account #{} moved to this device", connection.ClientId(),
                    *target->profile->hid);
    RegisterResponse response;
    response.status = ResponseCode::Successfull;
    response.userId = target->userId;
    ReplyRecord(connection, ServerRoutes::ReplaceId, response);
}

void GameServer::OnRename(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<RenameUsername>();
    const std::optional<std::string> name = CleanPlayerName(request.username.value_or(""));
    if (!name) {
        ServerLog::Info("Connection {}: rename refused, not a valid name", connection.ClientId());
        return;
    }
    Account& account = AccountOf(connection);
    account.profile->username = *name;
    accounts_.Save(account);
}

void GameServer::OnLinkAccount(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<LinkAccountRequestDTO>();
    if (!request.data || (request.data->type != LinkedAccountType::Google &&
                          request.data->type != LinkedAccountType::Bazaar)) {
        ServerLog::Info("Connection {}: account link refused", connection.ClientId());
        return;
    }
    // The provider's tokens cannot be checked here and are credentials: only the kind and the
    // e-mail address are kept.
    LinkedAccount link;
    link.type = request.data->type;
    if (request.data->email && request.data->email->size() <= kMaxEmailBytes)
        link.email = request.data->email;
    Account& account = AccountOf(connection);
    // Created only when absent, since emplace on an existing list would throw away the links
    // already in it.
    if (!account.profile->linkedAccounts)
        account.profile->linkedAccounts.emplace();
    std::vector<LinkedAccount>& links = *account.profile->linkedAccounts;
    // There is one link per kind: linking Google again replaces the old Google entry and leaves a
    // Bazaar one alone. The removal has to come before the push, or it would take the new link out
    // as well.
    std::erase_if(links, [&](const LinkedAccount& existing) { return existing.type == link.type; });
    links.push_back(std::move(link));
    accounts_.Save(account);
}

// None of these reports is answered or changes an account; each ends in a log line. For the
// default case only the size is logged, not the content.
void GameServer::OnClientReport(Connection& connection, const PacketReq& frame) {
    switch (frame.PacketType) {
        case ServerRoutes::RateAndComment: {
            const auto rating = frame.GetContent<CxShared::RateAndComment>();
            ServerLog::Info("Connection {}: rated {} (version {})", connection.ClientId(), rating.rate,
                            rating.version.value_or("?"));
            break;
        }
        case ServerRoutes::DeveloperCommand:
            ServerLog::Info("Connection {}: developer command refused", connection.ClientId());
            break;
        default:
            ServerLog::Info("Connection {}: client log of {} bytes received", connection.ClientId(),
                            frame.ContentRaw().size());
            break;
    }
}

}  // namespace Korvane::CxServer
