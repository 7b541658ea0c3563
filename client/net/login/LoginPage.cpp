/*
 * Runs the login from the server's Welcome to the next scene. A Welcome starts a routine that
 * waits for the configuration check and then sends a login, or a registration whose answer leads
 * back into the same send method. The login reply sets _responseRecieved, which releases the
 * waiting response routine into LoadScene and also ends the deadline. gaveUp_ and refused_ are
 * final for a page: once either is set, later Welcomes are ignored. The static methods reach the
 * live page through instance_.
 */
#include "client/net/login/LoginPage.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "battle/EventHandler.h"
#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/net/handlers/ClientBattle.h"
#include "client/net/handlers/NetResHandler.h"
#include "client/net/login/SessionIdentity.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/rules/GameParamEx.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

using CxShared::ServerRoutes;
using Utility::Log;
using Utility::Cache::KCache;
namespace Serialization = CxShared::Serialization;

namespace {
constexpr std::string_view kSection = "LoginPage";
}

LoginPage::LoginPage(LoginPageSettings settings, std::shared_ptr<ILoginPageEnvironment> environment,
                     std::shared_ptr<INetConnectionLink> connection, std::shared_ptr<IAppHost> host)
    : settings_(settings),
      environment_(std::move(environment)),
      connection_(connection ? std::move(connection) : std::make_shared<NetCtrlLink>()),
      host_(host ? std::move(host) : std::make_shared<DefaultAppHost>()) {
    if (!environment_)
        throw std::invalid_argument("The login page needs its environment");
}

void LoginPage::Awake() {
    if (!instance_) {
        instance_ = Engine::Ref<LoginPage>(this);
        return;
    }
    Log::Error("Instance already exists, destroying object!", kSection);
    GetEngine().Destroy(this);
}

void LoginPage::OnDestroy() {
    // The test keeps a duplicate's destruction from clearing the reference to the first page.
    if (instance_.Get() == this)
        instance_.Reset();
}

void LoginPage::Start() {
    environment_->SetProgress(0.3f, 1.0f);
    if (BattleState* battle = ClientBattle::Current())
        battle->events.inBattle = false;
    KCache::Battle().SetValue(std::make_shared<Utility::Cache::CacheBattle>());
    // Started here and not at the Welcome, so a server that never greets the client also runs into
    // the deadline.
    StartRoutine(LoginDeadline());
}

// A Welcome before the login reply starts the login afresh: after a reconnect the request sent on
// the old connection will never be answered.
void LoginPage::WelcomeReceived() {
    if (gaveUp_ || refused_)
        return;  // the dialog shown leads to a restart
    welcomed_ = true;
    StopLoginRoutines();
    loginRoutine_ = StartRoutine(WaitThenLogin());
}

// Handles are reset after the stop, so a default handle means no routine and a second call does
// nothing.
void LoginPage::StopLoginRoutines() {
    for (Engine::RoutineHandle* handle : {&loginRoutine_, &responseRoutine_}) {
        if (*handle != Engine::RoutineHandle{})
            StopRoutine(*handle);
        *handle = {};
    }
}

Engine::Routine LoginPage::LoginDeadline() {
    // Counts unscaled frame time toward 21 seconds. With 5 seconds until the Welcome, 10 more for
    // the configuration check and then no reply, the page gives up after 16 seconds of waiting on
    // the login, about 31 seconds after its start.
    double waited = 0;
    while (!_responseRecieved && !refused_) {
        co_await Engine::NextFrame{};
        // Before the Welcome the page waits for the server; after it, only once the login may go
        // out (then the request waits for its answer).
        if (!welcomed_ || environment_->CanLogin())
            waited += GetEngine().Time().UnscaledDeltaTime();
        // The flags are tested again because a reply or a refusal may have come during the frame
        // just waited for.
        if (waited >= kLoginDeadlineSeconds && !_responseRecieved && !refused_) {
            // Set before the error is reported, so a Welcome that comes afterwards is already
            // ignored.
            gaveUp_ = true;
            Log::Error("No login after " + std::to_string(static_cast<int>(kLoginDeadlineSeconds)) +
                           " seconds of waiting on the server",
                       kSection);
            connection_->ReportConnectError();
            co_return;
        }
    }
}

void LoginPage::LoginRefused() {
    // The flag also ends the deadline loop, so a refusal is not followed by the connect-error
    // report.
    refused_ = true;
    StopLoginRoutines();
}

Engine::Routine LoginPage::WaitThenLogin() {
    co_await Engine::WaitUntil{[this] { return environment_->CanLogin(); }};
    sendLoginOrRegister();
}

// Runs twice for a new account: first without an identity, which sends the registration, then from
// performRegister with the stored one, which sends the login.
void LoginPage::sendLoginOrRegister() {
    environment_->SetProgress(0.8f, 2.0f);
    SessionIdentity identity = SessionIdentity::Of(GetEngine());
    if (!identity.HasUserId()) {
        Log::Print("User doesn't exists", kSection);
        SendRegisterReq_OnClick();
        _isRegister = true;
        return;
    }
    Log::Print("User exists", kSection);
    CxShared::LoginRequest request;
    request.userId = identity.UserId();
    request.sessionId = identity.SessionId();
    request.deviceId = GetEngine().Device().InstallId();
    request.inGameRecovery = false;
    request.recoveryFromIndex = 0;
    request.distribution = settings_.distribution;
    connection_->SendString(Serialization::Serializer::ToJson(request), ServerRoutes::Login);
    // Only one response routine may wait, otherwise a single reply would load the next scene
    // twice.
    if (responseRoutine_ != Engine::RoutineHandle{})
        StopRoutine(responseRoutine_);
    // The delays apply only after a registration made by this page; a returning player moves on as
    // soon as the reply is in.
    if (_isRegister)
        responseRoutine_ = StartRoutine(WaitForResponse(settings_.RegisterDelay, settings_.Fadeoutdelay));
    else
        responseRoutine_ = StartRoutine(WaitForResponse(0, 0));
}

void LoginPage::SendRegisterReq_OnClick() {
    const std::string name = environment_->LanguageCode() == "fa" ? std::string(kPersianDefaultName)
                                                                  : environment_->Translate("UI/UIE_You");
    connection_->SendRegister(name, GetEngine().Device().InstallId());
}

void LoginPage::performRegister(const CxShared::RegisterResponse& r) {
    // A failed registration, or one that brought no identity, cannot be logged in with; storing
    // it would only replace a working identity. The page keeps waiting: its login deadline and
    // the connect-error dialog lead to a restart, which registers again.
    if (r.status == CxShared::ResponseCode::Failed) {
        Log::Error("The registration failed; nothing stored", kSection);
        return;
    }
    if (!r.userId || r.userId->empty() || !r.sessionId || r.sessionId->empty()) {
        Log::Error("The register answer carries no identity; nothing stored", kSection);
        return;
    }
    Log::Print(*r.userId, "UserID : ", kSection, Utility::Color::White);
    SessionIdentity identity = SessionIdentity::Of(GetEngine());
    // Asked before Store, which gives the device an identity and would hide that it had none.
    if (!identity.HasUserId())
        _clientNewlyRegistered = true;
    identity.Store(*r.userId, *r.sessionId);
    sendLoginOrRegister();

    const float ratio = environment_->ResolutionRatio();
    char text[32];
    // The text has one decimal while the number is sent unrounded: a 16 by 9 screen gives "1.8"
    // and about 1.778.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ratio));
    IAnalyticEvent::ResolutionRatioEvent event;
    event.ResolutionRatioString = text;
    event.ResolutionRatio = ratio;
    environment_->SendEvent(event);
}

// Waits t seconds, then for the reply, then t2 more. With delays of 2 and 1, a reply after half a
// second starts the scene load at about 3 seconds, and one after 5 seconds at about 6.
Engine::Routine LoginPage::WaitForResponse(float t, float t2) {
    environment_->DownloadOfferImages();
    co_await Engine::WaitForSeconds{t};
    co_await Engine::WaitUntil{[this] { return _responseRecieved; }};
    co_await Engine::WaitForSeconds{t2};
    StartTask(LoadSceneLogged());
}

// The reply itself is not read: the login handler has cached its data by now, and this method
// takes it from KCache.
void LoginPage::setConfigAndProfileAndContinue(const CxShared::LoginResponse&) {
    environment_->SetProgress(1.0f, 0.0f);
    auto snapshot = KCache::CachedProfileParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (snapshot && profile)
        snapshot->Trophy = profile->trophy;
    _responseRecieved = true;
    if (_clientNewlyRegistered)
        environment_->UpdateCardBadgeCache();
}

Engine::Task<void> LoginPage::LoadSceneLogged() {
    try {
        co_await LoadScene();
    } catch (const std::exception& e) {
        Log::Error(std::string("Loading the next scene failed: ") + e.what(), kSection);
    }
}

Engine::Task<void> LoginPage::LoadScene() {
    Engine::GameEngine& engine = *Engine::GameEngine::Current();
    while (GameController::GameInitializeState() != GameController::InitializeState::Completed)
        co_await engine.Delay(0.1);

    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    if (!profile || !param)
        throw std::runtime_error("no cached player record or configuration");
    // Looked up only after the wait, since the page may have gone by then; without one, no event
    // is sent and the menu opens.
    LoginPage* page = Instance();
    if (page != nullptr) {
        IAnalyticEvent::SetArenaEvent event;
        event.Arena = CxShared::GameParamEx::CalculateArena(*param, profile->trophy);
        event.ABTestGroup = profile->abTestGroup.value_or(std::string());
        page->environment_->SendEvent(event);
    }
    const bool welcomeStep = page != nullptr && page->environment_->IsInTutorial() &&
                             page->environment_->CurrentTutorialStepKey() == kWelcomeStep;
    if (welcomeStep) {
        profile->level = 1;
        auto battle = KCache::Battle().Value();
        if (battle)
            battle->LastGameMode = CxShared::GameMode::Tutorial_1;
        CxShared::StartBattleRequest request;
        request.mode = CxShared::GameMode::Tutorial_1;
        request.deckId = 0;
        // The tutorial player skips the menu: only the battle request goes out, with no scene
        // switch here.
        page->connection_->SendString(Serialization::Serializer::ToJson(request), ServerRoutes::StartBattle);
        co_return;
    }
    // Holding the shared pointer keeps the host alive if the scene switch destroys the page.
    std::shared_ptr<IAppHost> host = page != nullptr ? page->host_ : std::make_shared<DefaultAppHost>();
    host->SwitchScene(SceneName::MenuScene);
    NetResHandler::SetNetworkState(Network::NetworkState::UpdateNeeded, "LoginPage : LoadScene");
}

}  // namespace Korvane::CxClient
