/*
 * Turns the server's frames into client state: a body is parsed and checked, then goes to the
 * cache, the battle model, a screen or a dialog. A body that cannot be read is logged and dropped
 * before its handler acts on it. The handlers share one process-wide set of services, replaced
 * through SetServices and looked up when needed. Login fills the cache that a battle start depends
 * on, and the event, tick and result frames in turn need the battle state which that start
 * prepares.
 */
#include "client/net/handlers/NetResHandler.h"

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "battle/BoardModel.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/NetCtrlBattle.h"
#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "client/app/cache/KCache.h"
#include "client/app/wiring/LinkSlot.h"
#include "client/net/NetReqHandler.h"
#include "client/net/OrderResend.h"
#include "client/net/RepeatedLines.h"
#include "client/net/handlers/ClientBattle.h"
#include "client/net/login/LoginPage.h"
#include "client/net/login/SessionIdentity.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"
#include "shared/commands/CommandResult.h"
#include "shared/model/GameConfig.h"
#include "shared/net/PacketContent.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/net/records/OfferPurchaseRecords.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using CxShared::ResponseCode;
using CxShared::ServerRoutes;
using Network::NetworkState;
using Network::NetworkStateData;
using Utility::Log;
using Utility::Cache::KCache;
namespace Serialization = CxShared::Serialization;

namespace {

// Begins with the null implementations filled in, so handlers can use the services before
// SetServices has been called.
ResponseServices& ServicesStore() {
    static ResponseServices services = ResponseServices{}.Resolved();
    return services;
}

constexpr std::string_view kSection = "NetResHandler";

void WriteError(const std::string& text) {
    Log::Error(text, kSection);
}

// The handlers' error lines are counted per set of services: a new client (or test) starts afresh.
RepeatedLines& ErrorLines() {
    static RepeatedLines lines;
    return lines;
}

// An error about a frame: a server repeating one bad frame writes the line once with a count.
void FrameError(const std::string& line) {
    ErrorLines().Write(line, WriteError);
}

std::string RouteName(ServerRoutes route) {
    return std::string(Serialization::Detail::EnumName(route));
}

// The frame's body as the route's record; nullopt (logged) when it is missing, malformed or null.
template <class T>
std::optional<T> Parse(const PacketRes& res) {
    // The record is asked for as an optional so that a JSON null comes back as an empty value and
    // gets its own log line, apart from a malformed body, which throws. The exception stops here,
    // and the handler just sees nullopt.
    try {
        std::optional<T> record = res.GetContent<std::optional<T>>();
        if (!record)
            FrameError("The body of " + RouteName(res.PacketType) + " is null");
        return record;
    } catch (const std::exception& e) {
        FrameError("The body of " + RouteName(res.PacketType) + " could not be read: " + e.what());
    }
    return std::nullopt;
}

// For a body that parsed but lacks something its handler needs. It returns nothing, so a void
// handler can log and leave in one return statement.
void Refused(const PacketRes& res, std::string_view why) {
    FrameError("The body of " + RouteName(res.PacketType) + " was refused: " + std::string(why));
}

// Callers pass an rvalue, so the record is moved into the shared object and not copied; the source
// must not be read for its contents afterwards.
template <class R>
std::shared_ptr<R> Shared(R&& record) {
    return std::make_shared<std::decay_t<R>>(std::forward<R>(record));
}

// The frame's record once the player record it carries is in the cache; nullopt (logged) when the
// body is unreadable or carries no player record.
template <class T>
std::optional<T> ParseWithOurProfile(const PacketRes& res,
                                     std::optional<CxShared::PlayerProfile> T::*profile) {
    std::optional<T> record = Parse<T>(res);
    if (!record)
        return std::nullopt;
    // The member pointer says which field holds the player record, as its name differs between
    // routes (playerProfile, profile).
    if (!((*record).*profile)) {
        Refused(res, "no player record");
        return std::nullopt;
    }
    // The player record is moved out of the returned value. Its optional there still tests as set
    // but its contents are gone, so callers must read the player from the cache.
    KCache::OurProfile().SetValue(Shared(std::move(*((*record).*profile))));
    return record;
}

std::string StatusName(CxShared::CommandStatusCode code) {
    return std::string(Serialization::Detail::EnumName(code));
}

// Written straight to the log and not through the repeat counter, so each invalid result leaves
// its own line.
void LogInvalidCommand(const CxShared::CommandResult& r) {
    Log::Error("The result of " + r.Name.value_or(std::string()) + " isn't valid => ClientStatus=" +
                   StatusName(r.ClientStatus) + " || ServerStatus=" + StatusName(r.ServerStatus),
               kSection);
}

// What the composition root gave, before the null implementations fill the gaps (tests leave
// them to the nulls; the client must not).
Wiring::LinkSlot<IBattleBoardLink> boardSlot{"net", "IBattleBoardLink"};
Wiring::LinkSlot<IBattleScreens> battleScreensSlot{"net", "IBattleScreens"};
Wiring::LinkSlot<IMenuScreens> menuScreensSlot{"net", "IMenuScreens"};
Wiring::LinkSlot<IFactoryScreens> factoryScreensSlot{"net", "IFactoryScreens"};
// These four watch members of the battle part of the services; the slots above watch the members
// beside it.
Wiring::LinkSlot<IView> battleViewSlot{"net", "battle IView"};
Wiring::LinkSlot<IBoard> battleBoardSlot{"net", "battle IBoard"};
Wiring::LinkSlot<ITutorial> battleTutorialSlot{"net", "battle ITutorial"};
Wiring::LinkSlot<IBattleHost> battleHostSlot{"net", "battle IBattleHost"};

}  // namespace

void NetResHandler::SetServices(ResponseServices services) {
    // The error lines counted so far belong to the outgoing services, so they are finished before
    // the new set goes in.
    ErrorLines().Finish(WriteError);
    // The slots must see the pointers as they were given, nulls included. Once Resolved has run
    // the gaps are filled and a link that was left out could no longer be told from a real one.
    boardSlot.Install(services.board.get());
    battleScreensSlot.Install(services.battleScreens.get());
    menuScreensSlot.Install(services.menuScreens.get());
    factoryScreensSlot.Install(services.factoryScreens.get());
    // The battle members are plain pointers, unlike those above: the caller must keep their
    // objects alive for as long as this set of services is in use.
    battleViewSlot.Install(services.battle.view);
    battleBoardSlot.Install(services.battle.board);
    battleTutorialSlot.Install(services.battle.tutorial);
    battleHostSlot.Install(services.battle.host);
    ServicesStore() = services.Resolved();
}

const ResponseServices& NetResHandler::Services() {
    return ServicesStore();
}

// The actor's name is copied into a string because the cached record outlives the view passed in.
void NetResHandler::SetNetworkState(NetworkState state, std::string_view lastActor) {
    KCache::NetworkState().SetValue(std::make_shared<NetworkStateData>(state, std::string(lastActor)));
}

// The route is free text for the log line. Null means that the line has been written, and the
// caller just has to leave.
BattleState* NetResHandler::LiveBattleState(std::string_view route) {
    BattleState* state = ClientBattle::Current();
    if (state == nullptr)
        FrameError(std::string(route) + " received without a battle");
    return state;
}

namespace {

// The scene's error dialog, filled with its text and first button; null (logged) when the scene has
// no dialog to show it in.
IDialogText* ErrorDialog(std::string_view term, std::string_view buttonTerm, UIDataDialogText& data) {
    // Nothing is shown yet: the caller still adds its click handlers to the data and then calls
    // ShowDialog. A host without a UI container and a container without a dialog end the same way.
    IUIElementContainer* elements = NetResHandler::Services().host->Elements();
    IDialogText* dialog = elements != nullptr ? elements->GetDialogText(true, false) : nullptr;
    if (dialog == nullptr) {
        Log::Error("No dialog to show " + std::string(term), kSection);
        return nullptr;
    }
    data.LocKeyDialog = std::string(term);
    data.LocKeyFirstBtnTxt = std::string(buttonTerm);
    data.IsError = true;
    return dialog;
}

// The rewards to claim, on the unconsumed rewards view (opened if it is not).
void ShowUnconsumedRewards(const std::vector<CxShared::UnconsumedReward>& rewards) {
    IMenuScreens& screens = *NetResHandler::Services().menuScreens;
    if (!screens.IsOpen(MenuScreen::UnconsumedRewardsView))
        screens.Open(MenuScreen::UnconsumedRewardsView);
    // Reached whether or not the view had to be opened, so a view that is already up gets the new
    // list.
    screens.InitUnconsumedRewards(rewards);
}

}  // namespace

void NetResHandler::ShowOneButtonDialog(std::string_view term, std::string_view parameterName,
                                        std::string_view parameterText, std::string_view buttonTerm) {
    UIDataDialogText data;
    IDialogText* dialog = ErrorDialog(term, buttonTerm, data);
    if (dialog == nullptr)
        return;
    // An empty name means that the text has no placeholder, and the parameter text is then
    // ignored.
    if (!parameterName.empty())
        data.LocParamDialog[std::string(parameterName)] = std::string(parameterText);
    // The dialog is captured as a plain pointer, so it must still exist when the button is
    // clicked.
    data.OnClickFirstBtn = [dialog](const std::any&) { dialog->Close(false); };
    dialog->ShowDialog(data);
}

// --- session ---

void NetResHandler::WelcomeReceived(const PacketRes& res) {
    const ResponseServices& s = Services();
    // Taken over before the branches below, so the connection has its new id whichever login
    // follows.
    s.connection->SetMyId(res.Id);
    Log::Print("WelcomeReceived", "NetResHandlerAppInit");

    BattleState* battle = ClientBattle::Current();
    const bool inBattle = battle != nullptr && battle->events.inBattle;
    LoginPage* page = LoginPage::Instance();
    // Until the login page has its reply there is no session to recover: a reconnect on the page
    // (the server came back) starts the page's own login or registration.
    if (!inBattle && page != nullptr && !page->ResponseRecieved()) {
        page->WelcomeReceived();
        return;
    }
    // Outside a battle, with the page already answered or gone, the connection's recovery flag
    // decides: unset, the page is told if there is one and nothing is sent from here; set, the
    // recovery login below goes out. During a battle it goes out whatever the flag says.
    if (!inBattle && !s.connection->NetworkRecovery()) {
        if (page != nullptr)
            page->WelcomeReceived();
        return;
    }
    // Without a stored user id there is nobody to log in as, so no request is sent.
    SessionIdentity identity = SessionIdentity::Current();
    if (!identity.HasUserId())
        return;
    // Must come before the request is filled: an offline battle then asks for recovery from index
    // -1 and not from the last index it had processed.
    if (battle != nullptr && battle->general.isOfflineMode)
        battle->events.latestProcessedIndex = -1;

    Log::Print("Sending recovery login!!!", "NetResHandlerAppInit");
    CxShared::LoginRequest request;
    request.userId = identity.UserId();
    request.sessionId = identity.SessionId();
    request.deviceId = Engine::GameEngine::Current()->Device().InstallId();
    request.inGameRecovery = inBattle;
    // Depends on a battle state existing, not on inBattle: a state left from a finished battle
    // still supplies its index, and 0 is sent when there is none.
    request.recoveryFromIndex = battle != nullptr ? battle->events.latestProcessedIndex : 0;
    request.distribution = CxShared::ClientDistribution::None;
    s.connection->SendString(Serialization::Serializer::ToJson(request), ServerRoutes::Login);
}

// The reply is checked in full before the first cache write, so an incomplete one leaves the
// earlier profile and configuration in place. Failed and RecoverBattle replies leave early without
// caching; other statuses replace the cached player, configuration tree, tutorial, shop and
// offers.
void NetResHandler::LoginResponseReceived(const PacketRes& res) {
    constexpr std::string_view section = "NetResHandlerUserProfileInitialize";
    std::optional<CxShared::LoginResponse> r = Parse<CxShared::LoginResponse>(res);
    if (!r)
        return;
    const bool complete = r->playerProfile && r->gameConfig && r->gameConfig->gameParam &&
                          r->gameConfig->TutorialSteps && r->gameConfig->StoreConfig && r->gameConfig->Offers;
    // Refused and battle-recovery replies may come without a profile or configuration, so the
    // completeness test is not applied to them.
    const bool cachesData = r->status != ResponseCode::Failed && r->status != ResponseCode::RecoverBattle;
    if (cachesData && !complete) {
        Refused(res, "the player record or a part of the configuration is missing");
        return;
    }
    // Set after the check above, so a refused body does not change the network state.
    SetNetworkState(NetworkState::UpdateNeeded, "NetResHandlerUserProfileInitialize:LoginResponseReceived");

    if (r->status == ResponseCode::Failed) {
        Log::Print("Response status code is Failed", section);
        LoginRefused();
        return;
    }
    if (r->status == ResponseCode::RecoverBattle) {
        Log::Print("Battle recovery", section);
        if (BattleState* battle = LiveBattleState("Battle recovery")) {
            // With this set, losing the connection again shows no dialog.
            battle->events.inBattleAndConnected = true;
            // Orders given while the link was away, or lost with it, go out again.
            NetReqHandler::ResendUnconfirmedOrders();
        }
        // The battle goes on with the profile and configuration that are already cached.
        return;
    }
    Log::Print("Profile and other data received", section);
    CxShared::GameConfig& config = *r->gameConfig;
    // The enemy's unit route mirrors ours; it is completed before the tree is cached, so the
    // cached (and stored) tree is whole.
    CxShared::GameParam& param = *config.gameParam;
    if (param.pirateRoutePointsOurs) {
        std::vector<CxShared::Point> mirrored = BoardModel::MirrorRoute(*param.pirateRoutePointsOurs);
        if (!param.pirateRoutePointsTheirs)
            param.pirateRoutePointsTheirs.emplace();
        // The mirrored points go after those the server sent and do not replace them: two points
        // already there and three mirrored ones make five, the original two first.
        param.pirateRoutePointsTheirs->insert(param.pirateRoutePointsTheirs->end(), mirrored.begin(),
                                              mirrored.end());
    }
    // From here on the parts are moved out of the reply one by one, so anything that has to be
    // read from or changed in them must be done above.
    KCache::OurProfile().SetValue(Shared(std::move(*r->playerProfile)));
    KCache::GameParam().SetValue(Shared(std::move(param)));
    KCache::TutorialSteps().SetValue(Shared(std::move(*config.TutorialSteps)));
    KCache::ShopConfig().SetValue(Shared(std::move(*config.StoreConfig)));
    KCache::OffersConfig().SetValue(Shared(std::move(*config.Offers)));

    // Another status can get this far and fill the cache, but it does not move the login page on.
    // The page receives a reply whose profile and configuration parts now live in the cache; its
    // plain fields, such as the status, are intact.
    if (r->status == ResponseCode::Successfull) {
        if (LoginPage* page = LoginPage::Instance())
            page->setConfigAndProfileAndContinue(*r);
    }
}

void NetResHandler::RegisterResponseReceived(const PacketRes& res) {
    std::optional<CxShared::RegisterResponse> r = Parse<CxShared::RegisterResponse>(res);
    if (!r)
        return;
    LoginPage* page = LoginPage::Instance();
    if (page == nullptr) {
        Log::Warn("Register answer without a login page", kSection);
        return;
    }
    page->performRegister(*r);
}

void NetResHandler::ProfileReceived(const PacketRes& res) {
    // The call itself puts the player into the cache; its result is needed just to learn whether
    // that happened.
    if (!ParseWithOurProfile(res, &CxShared::GetProfileResponse::playerProfile))
        return;
    Log::Print("Profile Received", kSection);
    SetNetworkState(NetworkState::UpdateNeeded, "NetResHandlerUserProfileUpdate : ProfileReceived");
}

void NetResHandler::GetOthersPlayerProfile(const PacketRes& res) {
    std::optional<CxShared::GetProfileResponse> r = Parse<CxShared::GetProfileResponse>(res);
    if (!r)
        return;
    if (!r->playerProfile)
        return Refused(res, "no player record");
    // This is the same cache entry that holds the battle opponent, so looking up a player replaces
    // the opponent's record there, and the next battle's profiles replace this one.
    KCache::EnemyProfile().SetValue(Shared(std::move(*r->playerProfile)));
    Log::Print("Other player profile Received", "LeaderboardTest");
}

void NetResHandler::LeaderboardResponse(const PacketRes& res) {
    std::optional<CxShared::GetLeaderboardResponse> r = Parse<CxShared::GetLeaderboardResponse>(res);
    if (!r)
        return;
    KCache::LeaderboardData().SetValue(Shared(std::move(*r)));
}

void NetResHandler::PingResponseReceived(const PacketRes&) {
    // The arrival of the reply is what counts, so its body is not read.
    Services().connection->StopTimeoutTimer_Ping(true);
}

// --- battle ---

void NetResHandler::EventReceived(const PacketRes& res) {
    std::optional<BattleEvent> e = Parse<BattleEvent>(res);
    if (!e)
        return;
    BattleState* battle = LiveBattleState("EventPacket");
    if (battle == nullptr)
        return;
    if (Engine::GameEngine* engine = Engine::GameEngine::Current())
        engine->Log().Log(Utility::LogText(battle->currentTime));
    // OrderResend hears of the event before the battle model acts on it, because a rejoin sends
    // again whatever has not been relayed.
    OrderResend::Relayed(*e);
    NetCtrlBattle::OnEventReceived(*e);
}

void NetResHandler::TimeReceived(const PacketRes& res) {
    // A tick that is not a finite time would stop the battle clock for good.
    if (!std::isfinite(res.Time))
        return Refused(res, "the tick time is not a finite number");
    // Used purely as a check with its log line. The tick itself goes to the battle model without a
    // state argument.
    if (LiveBattleState("TimePacket") == nullptr)
        return;
    NetCtrlBattle::OnTimeReceived(res.Time);
}

void NetResHandler::StartBattleResponse(const PacketRes& res) {
    std::optional<CxShared::StartBattleResponse> r = Parse<CxShared::StartBattleResponse>(res);
    if (!r)
        return;
    // Checked before the battle state is prepared, so a refused start leaves a running battle and
    // the match-making flag alone.
    if (!r->yourProfile || !r->theirProfile)
        return Refused(res, "a player record is missing");
    // Held as an owning pointer across the battle start, so the flag is cleared on this same
    // record afterwards even if the cache has been given another one meanwhile.
    std::shared_ptr<Utility::Cache::CacheBattle> cached = KCache::Battle().Value();
    if (cached)
        cached->IsInMatchMakeProcess = false;
    BattleState* battle = ClientBattle::Prepare(Services().battle);
    if (battle == nullptr) {
        Log::Error("StartBattle received without a configuration tree", kSection);
    } else {
        // A new battle numbers its orders from 1; a rejoined one sends again what was not relayed.
        if (!r->inRecoveryMode)
            OrderResend::Reset();
        // Orders are reset before the start and resent after it: a new battle begins with clean
        // numbering, and a rejoined one has its state back before the old orders go out.
        NetCtrlBattle::startBattleFromServer(*r);
        if (r->inRecoveryMode)
            NetReqHandler::ResendUnconfirmedOrders();
    }
    if (cached)
        cached->IsInMatchMakeProcess = false;
}

void NetResHandler::DontStartBattleResponse(const PacketRes& res) {
    // The body has no field that is used here, but it must be readable: otherwise the match-making
    // flag stays set.
    if (!Parse<CxShared::DontStartBattleResponse>(res))
        return;
    if (const auto& cached = KCache::Battle().Value())
        cached->IsInMatchMakeProcess = false;
}

void NetResHandler::BattleEndResponse(const PacketRes& res) {
    std::optional<CxShared::BattleEndResponse> r = Parse<CxShared::BattleEndResponse>(res);
    if (!r)
        return;
    BattleState* battle = LiveBattleState("BattleEnd");
    if (battle == nullptr)
        return;
    const ResponseServices& s = Services();
    // Tested before the state is touched, so a repeated result neither clears the event list nor
    // overwrites the stored response. It counts as a repeat only while the board exists, since the
    // board is what remembers it.
    if (s.board->Exists() && s.board->ResultReceived()) {
        // The server sends a result again until it knows the client has it: shown once.
        Log::Print("The battle's result arrived again and is not shown twice", kSection);
        return;
    }
    // Done for all three endings below (scene already closed, result refused, normal end), so none
    // of them leaves the battle marked as running.
    battle->events.inBattle = false;
    battle->events.inBattleAndConnected = false;
    EventHandler::emptyEventList();
    // The board calls further down carry no result, so it has to be stored before them.
    battle->general.latestBattleResponse = *r;
    if (!s.board->Exists()) {
        // The result of a battle whose scene has closed (sent again after a login): the record
        // the login brought already holds its rewards, and the scene stays where it is.
        Log::Print("The last battle's result arrived after its scene closed", kSection);
        return;
    }
    // A refused result goes to the menu without telling the board, and so returns before the two
    // calls that conclude the battle there.
    if (r->battleResult == CxShared::BattleResult::Desynch) {
        s.host->SwitchScene(SceneName::MenuScene);
        SetNetworkState(NetworkState::NoRequest, "NetResHandlerBattle : BattleEndResponse");
        // The server could not confirm the result: the player is told why the battle left no
        // result panel and counts for nothing, rather than finding the menu without a word.
        ShowOneButtonDialog("UI/UIE_BattleResultRefused", {}, {}, "UI/UIE_Ok_Text");
        return;
    }
    s.board->BattleResultReceived();
    s.board->ForceConcludeBattle(0);
}

void NetResHandler::BattleValidationRequest(const PacketRes& res) {
    std::optional<CxShared::BattleValidationRequest> r = Parse<CxShared::BattleValidationRequest>(res);
    if (!r)
        return;
    const ResponseServices& s = Services();
    // Without a board there is nothing to validate and the request goes unanswered. A missing
    // battle id is passed on as an empty string.
    if (s.board->Exists())
        s.board->CheckAndSendBattleValidationResult(r->battleId.value_or(std::string()));
}

// --- command verdicts ---

void NetResHandler::ExecuteCommandResponse(const PacketRes& res) {
    std::optional<CxShared::CommandResult> r = Parse<CxShared::CommandResult>(res);
    // A valid verdict needs no action. An invalid one means that client and server disagree about
    // the command, so it is logged and a network recovery is tried.
    if (!r || r->IsValid())
        return;
    LogInvalidCommand(*r);
    Services().connection->TryNetworkRecovery();
}

void NetResHandler::ExecuteCommandBatchResponse(const PacketRes& res) {
    std::optional<CxShared::CommandResultBatch> r = Parse<CxShared::CommandResultBatch>(res);
    if (!r || !r->ResultBatch)
        return;
    // Recovery waits until the whole batch has been read: of three results with two invalid, both
    // are logged and recovery is tried once.
    bool allValid = true;
    for (const CxShared::CommandResult& result : *r->ResultBatch) {
        if (result.IsValid())
            continue;
        LogInvalidCommand(result);
        allValid = false;
    }
    if (!allValid)
        Services().connection->TryNetworkRecovery();
}

// --- restart and error routes ---

void NetResHandler::Restart() {
    Log::Print("Client Need To Restart", "NetRes");
    // Set before the dialog is looked up, so the state changes even in a scene that cannot show
    // one.
    SetNetworkState(NetworkState::NoRequest, "NetResHandlerRestart : Restart");
    UIDataDialogText data;
    IDialogText* dialog = ErrorDialog("UI/UIE_ClientNeedReset", "UI/UIE_Ok_Text", data);
    if (dialog == nullptr)
        return;
    // The services are looked up at the click and not captured, so a set installed while the
    // dialog was open is the one asked to restart.
    data.OnClickFirstBtn = [dialog](const std::any&) {
        dialog->Close(true);
        Services().host->RestartApplication();
    };
    dialog->ShowDialog(data);
}

// The server does not accept the stored identity (unknown account or wrong session): waiting would
// never end, and logging in again sends the same identity. The dialog offers a restart, or a new
// account on this device (the old one can still be recovered by its player id).
void NetResHandler::LoginRefused() {
    Log::Error("The server refused the login of the stored identity", kSection);
    // The page is told first, so it learns of the refusal even when there is no dialog and the
    // method returns early.
    if (LoginPage* page = LoginPage::Instance())
        page->LoginRefused();
    UIDataDialogText data;
    IDialogText* dialog = ErrorDialog("UI/UIE_LoginRefused", "UI/UIE_Retry", data);
    if (dialog == nullptr)
        return;
    data.LocKeySecondBtnTxt = "UI/UIE_NewAccount";
    // The identity is kept on this path, so the next start tries the same login again.
    data.OnClickFirstBtn = [dialog](const std::any&) {
        dialog->Close(true);
        Services().host->RestartApplication();
    };
    data.OnClickSecondBtn = [dialog](const std::any&) {
        dialog->Close(true);
        // The identity has to be gone before the restart, because the next start registers a new
        // account when it finds none.
        SessionIdentity::Current().Forget();
        Log::Print("The stored identity was dropped; the next start registers", kSection);
        Services().host->RestartApplication();
    };
    dialog->ShowDialog(data);
}

void NetResHandler::RestartClient(const PacketRes&) {
    Restart();
}

void NetResHandler::ReplaceId(const PacketRes& res) {
    std::optional<CxShared::RegisterResponse> r = Parse<CxShared::RegisterResponse>(res);
    if (!r)
        return;
    // Refused before the identity is touched, so an empty answer cannot wipe the stored id.
    if (!r->userId || r->userId->empty())
        return Refused(res, "no user id");
    SessionIdentity identity = SessionIdentity::Current();
    Log::Print(identity.UserId(), "NetRes");
    identity.SetUserId(*r->userId);
    // Read back from the identity and not from the reply, so the two lines show the id before and
    // after the change.
    Log::Print(identity.UserId(), "NetRes");
    Restart();
}

void NetResHandler::UserNotFound(const PacketRes&) {
    // The body is not read. The dialog's button just closes it and starts neither a login nor a
    // restart.
    SetNetworkState(NetworkState::NoRequest, "NetResHandlerErrors : UserNotFound");
    ShowOneButtonDialog("UI/UIE_UserNotFound", {}, {}, "UI/UIE_Retry");
}

void NetResHandler::ServerCustomMessage(const PacketRes& res) {
    // The body is a bare JSON string, not an object. A null is refused, while an empty string
    // still opens the dialog.
    std::optional<std::string> text = Parse<std::string>(res);
    if (!text)
        return;
    SetNetworkState(NetworkState::NoRequest, "NetResHandlerErrors : ServerCustomMessage");
    // The server's text fills a parameter of a localised term, so it is not itself looked up as a
    // term.
    ShowOneButtonDialog("UI/UIE_ServerCustomMessage", "CUSTOMEMESSAGE", *text, "UI/UIE_Ok_Text");
}

// --- rewards and chests ---

void NetResHandler::OpenChest(const PacketRes& res) {
    // The player record is cached whatever the status says, so an unsuccessful answer also
    // refreshes it.
    std::optional<CxShared::GiveRewardsResponseOLD> r =
        ParseWithOurProfile(res, &CxShared::GiveRewardsResponseOLD::profile);
    if (!r)
        return;
    IMenuScreens& screens = *Services().menuScreens;
    if (r->status == ResponseCode::Successfull) {
        // A panel that is already open keeps the chest type it was set up with; the rewards below
        // are filled in either way.
        if (!screens.IsOpen(MenuScreen::PanelChestOpen)) {
            screens.Open(MenuScreen::PanelChestOpen);
            screens.InitChestPanel(r->chestType);
        }
        screens.FillChestPanel(r->rewards.value_or(std::vector<CxShared::RewardItem>{}));
    } else if (screens.IsOpen(MenuScreen::PanelChestOpen)) {
        // An unsuccessful answer closes a panel that was waiting open and does nothing if there is
        // none.
        screens.Close(MenuScreen::PanelChestOpen);
    }
}

void NetResHandler::UnconsumedRewardReceived(const PacketRes& res) {
    std::optional<CxShared::UnconsumedRewards> r = Parse<CxShared::UnconsumedRewards>(res);
    // An absent list and an empty one are treated alike, so the rewards view does not open with
    // nothing to claim.
    if (!r || !r->rewards || r->rewards->empty())
        return;
    ShowUnconsumedRewards(*r->rewards);
}

void NetResHandler::ConsumeRewardReceived(const PacketRes& res) {
    std::optional<CxShared::GiveRewardsResponse> r =
        ParseWithOurProfile(res, &CxShared::GiveRewardsResponse::profile);
    if (!r)
        return;
    IMenuScreens& screens = *Services().menuScreens;
    // A purchase's answer carries its request's payload; a claimed reward of a purchase does not.
    if (r->request.Reason == CxShared::RewardReason::PurchaseByRealMoney && r->request.Data)
        return PackBought(*r);
    // While the list of rewards to claim is open, the consumed view is not opened over it. The
    // player record has been cached by now, so the claim itself is not lost.
    if (screens.IsOpen(MenuScreen::UnconsumedRewardsView))
        return;
    screens.Open(MenuScreen::ConsumedRewardView);
    screens.InitConsumedRewards(r->rewards.value_or(std::vector<CxShared::UnconsumedReward>{}));
}

// The caller has already cached the player record. What remains is to mark the pack as bought and
// show its rewards, and a failure to read the pack stops just the marking.
void NetResHandler::PackBought(const CxShared::GiveRewardsResponse& answer) {
    // A refusal ends here, before the catalogue changes, so the pack does not count as bought.
    if (answer.status != ResponseCode::Successfull)
        return ShowOneButtonDialog("Shop/StandInStore_Refused", {}, {}, "UI/UIE_Ok_Text");
    std::optional<CxShared::GiveRewardPurchaseData> pack;
    // The payload is converted to its record here and may not fit it. The exception is turned into
    // a warning so that the rewards are still shown.
    try {
        pack = answer.request.Translate<CxShared::GiveRewardPurchaseData>();
    } catch (const std::exception& error) {
        Log::Warn(std::string("A purchase answer without its pack: ") + error.what(), kSection);
    }
    // The catalogue the login gave says which packs are bought; this one is now.
    if (pack && pack->PackageType) {
        // The cached catalogue is shared, so a copy is changed and then put in its place; whoever
        // still holds the old one sees no change. With nothing cached, an empty catalogue takes
        // the new entry.
        CxShared::OffersConfig catalogue =
            KCache::OffersConfig().Value() ? *KCache::OffersConfig().Value() : CxShared::OffersConfig{};
        if (!catalogue.PurchasedPackages)
            catalogue.PurchasedPackages.emplace();
        catalogue.PurchasedPackages->push_back(*pack->PackageType);
        KCache::OffersConfig().SetValue(Shared(std::move(catalogue)));
    }
    const std::vector<CxShared::UnconsumedReward> rewards =
        answer.rewards.value_or(std::vector<CxShared::UnconsumedReward>{});
    // A purchase that brings no rewards to claim leaves the screens as they are.
    if (!rewards.empty())
        ShowUnconsumedRewards(rewards);
}

// --- chat and factory ---

void NetResHandler::UpdateChatReceived(const PacketRes& res) {
    // An unreadable line has been logged by Parse and is left out of the chat.
    if (auto r = Parse<CxShared::UpdateChatResponse>(res))
        Services().battleScreens->ChatAddLine(*r);
}

void NetResHandler::HarborEventReceived(const PacketRes& res) {
    if (auto r = Parse<CxShared::HarborEventResponse>(res))
        Services().factoryScreens->HarborReportAddLine(*r);
}

void NetResHandler::HarborUpdateMissionsReceived(const PacketRes& res) {
    auto r = Parse<CxShared::HarborUpdateMissionStatesResponse>(res);
    if (!r)
        return;
    // A missing list is passed on as an empty one, so the screen is still told of the update.
    Services().factoryScreens->UpdateAllMissionsRecieved(
        r->harborShipMissions.value_or(std::vector<std::optional<CxShared::HarborShipMission>>{}));
}

void NetResHandler::BourseConfigReceived(const PacketRes& res) {
    auto r = Parse<CxShared::BourseConfigResponse>(res);
    if (!r)
        return;
    // Unlike a missing mission list, a missing configuration is not replaced by an empty one: the
    // frame is refused and the market keeps what it has.
    if (!r->bourseConfig)
        return Refused(res, "no market configuration");
    Services().factoryScreens->MarketOnConfigRecieved(*r->bourseConfig);
}

}  // namespace Korvane::CxClient
