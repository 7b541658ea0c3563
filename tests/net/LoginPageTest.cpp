/*
 * Tests the login page from the server's Welcome to the scene switch, with the server played by
 * frames handed to NetResHandler. After a Welcome and a passed configuration check the page
 * registers or logs in, depending on whether an identity is stored, and a successful login leads
 * to the menu or the first tutorial battle once the start-up has completed. Other tests cover
 * refusals, the deadline, reconnects and keeping the session id out of logs and preferences. The
 * fake environment, connection and host record what the page does, while the identity, caches and
 * start-up state are shared with the code under test.
 */
#include "client/net/login/LoginPage.h"

#include <string>
#include <variant>
#include <vector>

#include "ResponseTestSupport.h"
#include "client/app/GameController.h"
#include "client/net/NetCtrl.h"
#include "client/net/config/SOClientConfig.h"
#include "client/net/login/ClientNetSession.h"
#include "client/net/login/SessionIdentity.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "shared/model/GameConfig.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/LoginRecords.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::LoginRequest;
using CxShared::RegisterRequest;
using CxShared::ResponseCode;
using Utility::Cache::KCache;

// Stands in for the page's surroundings: the plain fields are answers a test may change while the
// page runs, and the lists and counters record the calls the page makes. canLogin starts false, so
// a page sends nothing until a test lets the configuration check pass.
struct FakeEnvironment : ILoginPageEnvironment {
    bool canLogin = false;
    std::string language = "en";
    float ratio = 16.0f / 9.0f;
    bool inTutorial = false;
    std::string stepKey;
    std::vector<std::pair<float, float>> progress;
    std::vector<IAnalyticEvent::ResolutionRatioEvent> ratios;
    std::vector<IAnalyticEvent::SetArenaEvent> arenas;
    int badgeRefreshes = 0;
    int offerDownloads = 0;

    bool CanLogin() override { return canLogin; }
    std::string LanguageCode() override { return language; }
    std::string Translate(std::string_view term) override { return "T(" + std::string(term) + ")"; }
    float ResolutionRatio() override { return ratio; }
    void SendEvent(const IAnalyticEvent::ResolutionRatioEvent& e) override { ratios.push_back(e); }
    void SendEvent(const IAnalyticEvent::SetArenaEvent& e) override { arenas.push_back(e); }
    void SetProgress(float fill, float seconds) override { progress.emplace_back(fill, seconds); }
    bool IsInTutorial() override { return inTutorial; }
    std::string CurrentTutorialStepKey() override { return stepKey; }
    void UpdateCardBadgeCache() override { ++badgeRefreshes; }
    void DownloadOfferImages() override { ++offerDownloads; }
};

// Builds a full login answer from the shipped data, whatever the status. A refused or
// battle-recovery answer thus carries a profile and configuration as well, and the page has to
// decide by the status. The trophy count of 321 is a marker that can be recognised in the cache
// afterwards.
std::string LoginAnswer(ResponseCode status) {
    CxShared::LoginResponse r;
    r.status = status;
    r.playerProfile = Shipped<CxShared::PlayerProfile>("OurProfile");
    r.playerProfile->trophy = 321;
    CxShared::GameConfig config;
    config.gameParam = Shipped<CxShared::GameParam>("GameParam");
    config.StoreConfig = Shipped<CxShared::StoreConfig>("ShopConfig");
    config.TutorialSteps = Shipped<CxShared::TutorialSteps>("TutorialSteps");
    config.Offers = Shipped<CxShared::OffersConfig>("OffersConfig");
    r.gameConfig = std::move(config);
    return Serializer::ToJson(r);
}

class LoginPageTest : public ResponseTest {
protected:
    // The start-up state is static and outlives a test, so it is reset before and after; a
    // Completed left over would let a page switch scenes too early.
    LoginPageTest() { GameController::ResetInitializeState(); }
    // A test that destroys its page itself must set page_ to null, otherwise the object would be
    // destroyed a second time here.
    ~LoginPageTest() override {
        if (page_ != nullptr)
            engine_.DestroyImmediate(page_);
        GameController::ResetInitializeState();
    }

    LoginPage& MakePage(LoginPageSettings settings = {}) {
        page_ = engine_.CreateObject("LoginPage").Get();
        LoginPage& page = page_->AddComponent<LoginPage>(settings, environment_, connection_, host_);
        // One step lets the page start up, so the instance and its first progress value are there
        // when the caller goes on.
        runner_.Step();
        return page;
    }
    // A root object with no services: its start-up completes at once.
    void CompleteStartUp() {
        Engine::GameObject* root = engine_.CreateObject("GameController").Get();
        root->AddComponent<GameController>(GameServiceList{});
        // A fatal assertion leaves only this helper, not the calling test; a start-up that never
        // completes is still reported as a failure, but the test continues.
        ASSERT_TRUE(runner_.RunUntil(
            [] {
                return GameController::GameInitializeState() == GameController::InitializeState::Completed;
            },
            5));
    }
    void Welcome() { NetResHandler::WelcomeReceived(Frame(ServerRoutes::Welcome, "{}", 77)); }
    // Everything the preferences would write to storage, as text.
    std::string SavedPreferences() {
        // Saving first brings the backend up to date with values still held in memory. Text values
        // appear as key=value, while other types show just their key, which is enough to search
        // for a leaked string.
        engine_.Prefs().Save();
        std::string all;
        auto& backend = static_cast<Engine::MemoryPreferenceBackend&>(engine_.Prefs().Backend());
        for (const auto& [key, value] : backend.Saved()) {
            all += key + "=";
            if (const auto* text = std::get_if<std::string>(&value))
                all += *text;
            all += "\n";
        }
        return all;
    }

    // Shared with the page, so a test can change an answer such as canLogin after the page has
    // been created.
    std::shared_ptr<FakeEnvironment> environment_ = std::make_shared<FakeEnvironment>();
    Engine::GameObject* page_ = nullptr;
};

TEST_F(LoginPageTest, AFirstStartRegistersThenLogsInWithTheNewIdentity) {
    LoginPageSettings settings;
    settings.distribution = CxShared::ClientDistribution::Myket;
    MakePage(settings);
    LoginPage& page = *LoginPage::Instance();
    EXPECT_EQ(environment_->progress.front(), (std::pair<float, float>{0.3f, 1.0f}));

    Welcome();
    runner_.Step(3);
    EXPECT_TRUE(connection_->sent.empty());  // the configuration check is still pending
    environment_->canLogin = true;
    // The Welcome is not repeated: the page remembers it and sends its request within two steps of
    // the check passing.
    runner_.Step(2);

    ASSERT_EQ(connection_->sent.size(), 1u);
    EXPECT_EQ(connection_->sent[0].route, ServerRoutes::Register);
    const auto reg = connection_->SentRecord<RegisterRequest>(0);
    EXPECT_EQ(reg.username, "T(UI/UIE_You)");
    EXPECT_EQ(reg.deviceId, engine_.Device().InstallId());
    EXPECT_TRUE(page.IsRegister());
    EXPECT_TRUE(Logged("[KLOG Log][LoginPage] User doesn't exists"));

    // The register answer alone triggers the login. No step is run between this call and the next
    // checks, so the new identity must be stored and the login sent directly while the answer is
    // handled.
    NetResHandler::RegisterResponseReceived(
        Frame(ServerRoutes::Register, R"({"status":0,"sessionId":"s3cr3t-session","userId":"u-42"})"));
    EXPECT_TRUE(page.ClientNewlyRegistered());
    EXPECT_TRUE(Logged("[KLOG Log][LoginPage] UserID : u-42"));
    ASSERT_EQ(connection_->sent.size(), 2u);
    EXPECT_EQ(connection_->sent[1].route, ServerRoutes::Login);
    const auto login = connection_->SentRecord<LoginRequest>(1);
    EXPECT_EQ(login.userId, "u-42");
    EXPECT_EQ(login.sessionId, "s3cr3t-session");
    EXPECT_FALSE(login.inGameRecovery);
    EXPECT_EQ(login.recoveryFromIndex, 0);
    EXPECT_EQ(login.distribution, CxShared::ClientDistribution::Myket);
    ASSERT_EQ(environment_->ratios.size(), 1u);
    // The text is the ratio rounded to one decimal, 16 / 9 = 1.777... giving "1.8", while the
    // number beside it keeps its full precision.
    EXPECT_EQ(environment_->ratios[0].ResolutionRatioString, "1.8");
    EXPECT_FLOAT_EQ(environment_->ratios[0].ResolutionRatio, 16.0f / 9.0f);

    NetResHandler::LoginResponseReceived(Frame(ServerRoutes::Login, LoginAnswer(ResponseCode::Successfull)));
    EXPECT_TRUE(page.ResponseRecieved());
    EXPECT_EQ(environment_->badgeRefreshes, 1);
    EXPECT_EQ(KCache::CachedProfileParam().Value()->Trophy, 321);
    EXPECT_EQ(environment_->progress.back(), (std::pair<float, float>{1.0f, 0.0f}));

    runner_.RunFor(1.0);
    // Leaving the page needs both a successful login and a completed start-up. Here the login
    // comes first, so the page has to wait for the other.
    EXPECT_TRUE(host_->switches.empty());  // the start-up has not completed
    CompleteStartUp();
    runner_.RunFor(0.5);
    EXPECT_EQ(host_->switches, std::vector<SceneName>{SceneName::MenuScene});
    EXPECT_EQ(KCache::NetworkState().Value()->State, Network::NetworkState::UpdateNeeded);
    EXPECT_EQ(KCache::NetworkState().Value()->LastActor, "LoginPage : LoadScene");
    ASSERT_EQ(environment_->arenas.size(), 1u);
    EXPECT_EQ(environment_->arenas[0].ABTestGroup, "A");
    // Still the register and the login: outside the tutorial no battle is started.
    EXPECT_EQ(connection_->sent.size(), 2u);
}

TEST_F(LoginPageTest, TheSessionIdNeverReachesThePreferencesOrTheLog) {
    // Through the live connection object: its log line of the login body is what would leak.
    auto live = std::make_shared<NetCtrlLink>();
    // Built by hand because MakePage would pass in the recording connection, which does not go
    // through the log line this test is about.
    page_ = engine_.CreateObject("LoginPage").Get();
    page_->AddComponent<LoginPage>(LoginPageSettings{}, environment_, live, host_);
    runner_.Step();
    environment_->canLogin = true;
    Welcome();
    runner_.Step(2);
    NetResHandler::RegisterResponseReceived(
        Frame(ServerRoutes::Register, R"({"status":0,"sessionId":"s3cr3t-session","userId":"u-42"})"));
    runner_.Step(2);

    // A reconnect's recovery login once the session exists, through the live connection object too.
    NetResHandler::LoginResponseReceived(Frame(ServerRoutes::Login, LoginAnswer(ResponseCode::Successfull)));
    // The handler has its own connection, separate from the page's. It is swapped for the live one
    // so that the recovery login is logged by the same code.
    ResponseServices services = NetResHandler::Services();
    services.connection = live;
    NetResHandler::SetServices(services);
    // The flag is static, so it is raised just for this Welcome and lowered again before it can
    // affect other tests. With a session in place, it turns the Welcome into a recovery login.
    NetCtrl::NetworkRecovery = true;
    Welcome();
    NetCtrl::NetworkRecovery = false;

    // Finding the user id shows that the log and the preferences really were captured, without
    // which the missing session id would prove nothing.
    EXPECT_TRUE(AnyLogContains("u-42"));
    // One line comes from the page's login after registering, the other from the recovery login.
    EXPECT_EQ(CountContaining("SEND: Login"), 2) << AllLines();
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandlerAppInit] Sending recovery login!!!"));
    EXPECT_FALSE(AnyLogContains("s3cr3t-session")) << AllLines();
    const std::string saved = SavedPreferences();
    EXPECT_NE(saved.find("USER_ID=u-42"), std::string::npos);
    EXPECT_EQ(saved.find("s3cr3t-session"), std::string::npos) << saved;
    EXPECT_FALSE(engine_.Prefs().HasKey("SESSION_ID"));
    EXPECT_EQ(engine_.SecureStore().Get(SessionIdentity::kSessionIdKey), "s3cr3t-session");
}

TEST_F(LoginPageTest, APersianClientRegistersUnderItsOwnDefaultName) {
    environment_->language = "fa";
    environment_->canLogin = true;
    MakePage();
    Welcome();
    runner_.Step(2);
    ASSERT_EQ(connection_->sent.size(), 1u);
    // For "fa" the name is a fixed Persian word and not the translated term, which the fake would
    // have returned as "T(UI/UIE_You)".
    EXPECT_EQ(connection_->SentRecord<RegisterRequest>(0).username, "شما");
}

TEST_F(LoginPageTest, AStoredIdentityLogsInAndNeverRegisters) {
    // Stored before the page exists, as it would be after an earlier run.
    SessionIdentity::Of(engine_).Store("u-7", "sess-7");
    environment_->canLogin = true;
    MakePage();
    Welcome();
    runner_.Step(2);
    ASSERT_EQ(connection_->sent.size(), 1u);
    EXPECT_EQ(connection_->sent[0].route, ServerRoutes::Login);
    const auto login = connection_->SentRecord<LoginRequest>(0);
    EXPECT_EQ(login.userId, "u-7");
    EXPECT_EQ(login.sessionId, "sess-7");
    EXPECT_EQ(login.recoveryFromIndex, 0);
    EXPECT_FALSE(login.inGameRecovery);
    EXPECT_TRUE(Logged("[KLOG Log][LoginPage] User exists"));
    EXPECT_FALSE(LoginPage::Instance()->IsRegister());
    EXPECT_EQ(environment_->offerDownloads, 1);
}

TEST_F(LoginPageTest, ASessionIdLeftInThePreferencesIsMovedOnce) {
    // Sets up the older layout, with the session id in the plain preferences next to the user id.
    engine_.Prefs().SetString("USER_ID", "u-old");
    engine_.Prefs().SetString("SESSION_ID", "legacy-session");
    engine_.Prefs().Save();
    environment_->canLogin = true;
    MakePage();
    Welcome();
    runner_.Step(2);
    ASSERT_EQ(connection_->sent.size(), 1u);
    // The move must not cost the player the session: the first login already uses the old id,
    // which afterwards exists in the secure store and no longer in the preferences.
    EXPECT_EQ(connection_->SentRecord<LoginRequest>(0).sessionId, "legacy-session");
    EXPECT_FALSE(engine_.Prefs().HasKey("SESSION_ID"));
    EXPECT_EQ(SavedPreferences().find("legacy-session"), std::string::npos);
    EXPECT_EQ(engine_.SecureStore().Get(SessionIdentity::kSessionIdKey), "legacy-session");
    EXPECT_FALSE(AnyLogContains("legacy-session"));
}

TEST_F(LoginPageTest, ANewPlayerAtTheWelcomeStepIsSentToTheFirstTutorialBattle) {
    SessionIdentity::Of(engine_).Store("u-7", "sess-7");
    environment_->canLogin = true;
    environment_->inTutorial = true;
    environment_->stepKey = std::string(LoginPage::kWelcomeStep);
    MakePage();
    // The start-up is completed before the login this time, so the successful answer is the last
    // thing the page waits for.
    CompleteStartUp();
    Welcome();
    runner_.Step(2);
    NetResHandler::LoginResponseReceived(Frame(ServerRoutes::Login, LoginAnswer(ResponseCode::Successfull)));
    // Set between the answer and the page leaving, so the level of 1 checked below must come from
    // the page's own reset and not from the shipped profile.
    KCache::OurProfile().Value()->level = 5;
    runner_.RunFor(0.5);

    ASSERT_EQ(connection_->sent.size(), 2u);
    EXPECT_EQ(connection_->sent[1].route, ServerRoutes::StartBattle);
    const auto start = connection_->SentRecord<CxShared::StartBattleRequest>(1);
    EXPECT_EQ(start.mode, CxShared::GameMode::Tutorial_1);
    EXPECT_EQ(start.deckId, 0);
    EXPECT_EQ(KCache::OurProfile().Value()->level, 1);
    EXPECT_EQ(KCache::Battle().Value()->LastGameMode, CxShared::GameMode::Tutorial_1);
    // The page asks for the battle and stays where it is; it does not switch to the menu as well.
    EXPECT_TRUE(host_->switches.empty());
}

// The server answers pings but refuses the stored identity: no time-out ever comes, so the
// refusal itself must lead somewhere.
TEST_F(LoginPageTest, ARefusedLoginOffersARestartOrANewAccount) {
    // Both buttons are tried in one test, so each round stores the identity again and clears the
    // dialogs and restarts recorded by the round before.
    for (const bool newAccount : {false, true}) {
        SCOPED_TRACE(newAccount ? "new account" : "retry");
        SessionIdentity::Of(engine_).Store("u-7", "sess-7");
        environment_->canLogin = true;
        host_->elements.dialog.shown.clear();
        host_->restarts = 0;
        MakePage();
        CompleteStartUp();
        Welcome();
        runner_.Step(2);
        NetResHandler::LoginResponseReceived(Frame(ServerRoutes::Login, LoginAnswer(ResponseCode::Failed)));
        EXPECT_TRUE(LoginPage::Instance()->Refused());
        ASSERT_EQ(host_->elements.dialog.shown.size(), 1u);
        const UIDataDialogText& dialog = host_->elements.dialog.shown[0];
        EXPECT_EQ(dialog.LocKeyDialog, "UI/UIE_LoginRefused");
        EXPECT_EQ(dialog.LocKeyFirstBtnTxt, "UI/UIE_Retry");
        EXPECT_EQ(dialog.LocKeySecondBtnTxt, "UI/UIE_NewAccount");
        // Checked fatally because one of the two callbacks is called below, and calling an empty
        // one would throw.
        ASSERT_TRUE(dialog.OnClickFirstBtn && dialog.OnClickSecondBtn);

        // Nothing else happens while the dialog waits: no scene switch, no connect-error dialog.
        runner_.RunFor(LoginPage::kLoginDeadlineSeconds + 5);
        EXPECT_FALSE(LoginPage::Instance()->ResponseRecieved());
        EXPECT_TRUE(host_->switches.empty());
        // The refusal is an answer, so it ends the wait on the server. The deadline passes here
        // without a connect error on top of the dialog.
        EXPECT_EQ(connection_->connectErrors, 0);
        EXPECT_EQ(host_->restarts, 0);

        if (newAccount)
            dialog.OnClickSecondBtn({});
        else
            dialog.OnClickFirstBtn({});
        EXPECT_EQ(host_->restarts, 1);
        // Retry restarts with the identity kept, and a new account restarts with the user id and
        // the session id both removed, so that the next start registers.
        EXPECT_EQ(SessionIdentity::Of(engine_).HasUserId(), !newAccount);
        EXPECT_EQ(engine_.SecureStore().Has(SessionIdentity::kSessionIdKey), !newAccount);
        // The page must be gone before the next round, since a second page would destroy itself
        // while this one exists.
        engine_.DestroyImmediate(page_);
        page_ = nullptr;
        runner_.Step();
    }
}

TEST_F(LoginPageTest, ABattleRecoveryAnswerLeavesThePageWaiting) {
    SessionIdentity::Of(engine_).Store("u-7", "sess-7");
    environment_->canLogin = true;
    MakePage();
    CompleteStartUp();
    Welcome();
    runner_.Step(2);
    NetResHandler::LoginResponseReceived(
        Frame(ServerRoutes::Login, LoginAnswer(ResponseCode::RecoverBattle)));
    // The start-up is complete, so nothing but the status keeps the page from leaving.
    // RecoverBattle counts neither as success nor as a refusal.
    runner_.RunFor(2.0);
    EXPECT_FALSE(LoginPage::Instance()->ResponseRecieved());
    EXPECT_TRUE(host_->switches.empty());
}

// The deadline is fixed: reconnects and failed pings do not restart it, and it counts only the time
// the page waits on the server, not its own configuration check.
TEST_F(LoginPageTest, TheLoginDeadlineGivesUpOnceWithTheConnectError) {
    MakePage();
    // Stops one second short of the deadline; the next run of two seconds ends one second past it.
    runner_.RunFor(LoginPage::kLoginDeadlineSeconds - 1);
    EXPECT_EQ(connection_->connectErrors, 0);
    runner_.RunFor(2);
    EXPECT_EQ(connection_->connectErrors, 1) << "no Welcome: the server cannot be reached";
    EXPECT_TRUE(LoginPage::Instance()->GaveUp());
    EXPECT_TRUE(AnyLogContains("[LoginPage] No login after 21 seconds of waiting on the server"));
    runner_.RunFor(60);
    EXPECT_EQ(connection_->connectErrors, 1) << "given up once";
    // A Welcome after that is ignored: the dialog leads to a restart.
    environment_->canLogin = true;
    Welcome();
    runner_.Step(2);
    // Once given up, the page sends nothing even though a Welcome has arrived and the
    // configuration check passes.
    EXPECT_TRUE(connection_->sent.empty());
}

TEST_F(LoginPageTest, TheDeadlineSparesTheConfigurationCheckButNotAnUnansweredRequest) {
    MakePage();
    // These 5 seconds before the Welcome count as waiting on the server and are not forgotten when
    // it arrives.
    runner_.RunFor(5);
    Welcome();
    runner_.RunFor(60);  // the configuration check takes its time: not the server's fault
    EXPECT_EQ(connection_->connectErrors, 0);
    environment_->canLogin = true;
    runner_.Step(2);
    ASSERT_EQ(connection_->sent.size(), 1u);
    EXPECT_EQ(connection_->sent[0].route, ServerRoutes::Register);
    // With the first 5 seconds this makes about two seconds less than the deadline, as the 60
    // seconds of the check do not count. The two seconds that follow use up the rest, so the waits
    // before the Welcome and after the request are added together.
    runner_.RunFor(LoginPage::kLoginDeadlineSeconds - 5 - 2);
    EXPECT_EQ(connection_->connectErrors, 0);
    runner_.RunFor(2);
    EXPECT_EQ(connection_->connectErrors, 1) << "the register request was never answered";
}

// The server was down at the start; the connection's recovery reconnects (NetworkRecovery is set)
// and the server's Welcome must still start the page's own registration or login.
TEST_F(LoginPageTest, AWelcomeAfterAReconnectOnThePageStartsItsOwnLogin) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored identity" : "first start");
        connection_->sent.clear();
        host_->switches.clear();
        // Removes the user id left by an earlier round, so that the first-start case really finds
        // no identity.
        engine_.Prefs().DeleteKey("USER_ID");
        if (stored)
            SessionIdentity::Of(engine_).Store("u-7", "sess-7");
        environment_->canLogin = true;
        // With recovery set, a Welcome could be taken for an in-game reconnect. The page has not
        // logged in yet, so its own request must go out and not the handler's recovery login.
        connection_->recovery = true;
        MakePage();
        CompleteStartUp();
        runner_.RunFor(8);
        Welcome();
        runner_.Step(2);
        ASSERT_EQ(connection_->sent.size(), 1u);
        EXPECT_EQ(connection_->sent[0].route, stored ? ServerRoutes::Login : ServerRoutes::Register);
        EXPECT_FALSE(Logged("[KLOG Log][NetResHandlerAppInit] Sending recovery login!!!"));
        // One more reconnect before the answer: the request goes out again on the new connection,
        // and only one wait for the answer remains.
        Welcome();
        runner_.Step(2);
        ASSERT_EQ(connection_->sent.size(), 2u);
        // Without a stored identity the repeated request was a registration, so it has to be
        // answered before a login can follow.
        if (!stored) {
            NetResHandler::RegisterResponseReceived(
                Frame(ServerRoutes::Register, R"({"status":0,"sessionId":"s-9","userId":"u-9"})"));
            runner_.Step(2);
        }
        NetResHandler::LoginResponseReceived(
            Frame(ServerRoutes::Login, LoginAnswer(ResponseCode::Successfull)));
        runner_.RunFor(1.0);
        // Two Welcomes led to two requests but one answer. A wait left over from the first request
        // would show up here as a second switch.
        EXPECT_EQ(host_->switches, std::vector<SceneName>{SceneName::MenuScene}) << "the page is left, once";
        EXPECT_EQ(connection_->connectErrors, 0);
        connection_->recovery = false;
        engine_.DestroyImmediate(page_);
        page_ = nullptr;
        runner_.Step();
    }
}

TEST_F(LoginPageTest, AFailedOrEmptyRegisterAnswerStoresNothingAndSendsNothing) {
    // An identity is already stored, so a bad answer that overwrote or cleared it would be
    // noticed.
    SessionIdentity::Of(engine_).Store("u-7", "sess-7");
    MakePage();
    NetResHandler::RegisterResponseReceived(
        Frame(ServerRoutes::Register, R"({"status":1,"sessionId":"s-new","userId":"u-new"})"));
    // The bodies report success but lack both ids, lack the session id, or have an empty user id.
    // Each must be rejected, hence the three matching log lines; the answer with status 1 is
    // logged with a different message.
    for (const char* body : {R"({"status":0})", R"({"status":0,"userId":"u-9"})",
                             R"({"status":0,"userId":"","sessionId":"x"})"}) {
        NetResHandler::RegisterResponseReceived(Frame(ServerRoutes::Register, body));
    }
    EXPECT_TRUE(connection_->sent.empty());
    EXPECT_EQ(SessionIdentity::Of(engine_).UserId(), "u-7");
    EXPECT_EQ(SessionIdentity::Of(engine_).SessionId(), "sess-7");
    EXPECT_FALSE(LoginPage::Instance()->ClientNewlyRegistered());
    EXPECT_TRUE(Logged("[KLOG Error][LoginPage] The registration failed; nothing stored"));
    EXPECT_EQ(CountContaining("[KLOG Error][LoginPage] The register answer carries no identity"), 3);
}

TEST_F(LoginPageTest, ASecondPageDestroysItself) {
    SOClientConfig config;
    ClientNetSession session(config);
    EXPECT_FALSE(session.LoginPageExists());
    LoginPage& first = MakePage();
    EXPECT_TRUE(session.LoginPageExists());
    Engine::GameObject* other = engine_.CreateObject("LoginPage2").Get();
    other->AddComponent<LoginPage>(LoginPageSettings{}, environment_, connection_, host_);
    // The steps give the second page time to notice the first and remove its component.
    runner_.Step(2);
    // The duplicate's removal must not clear the instance, which still belongs to the first page.
    EXPECT_EQ(LoginPage::Instance(), &first);
    EXPECT_EQ(other->GetComponent<LoginPage>(), nullptr);
    EXPECT_TRUE(Logged("[KLOG Error][LoginPage] Instance already exists, destroying object!"));
    engine_.DestroyImmediate(page_);
    page_ = nullptr;
    // The session follows the live instance, so it reports no page as soon as the first one is
    // destroyed.
    EXPECT_FALSE(session.LoginPageExists());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
