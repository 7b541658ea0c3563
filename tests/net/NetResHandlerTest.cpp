/*
 * Exercises the client's response handlers by building server frames, passing them to
 * NetResHandler's static functions and checking what came out the other side: cached records, the
 * battle state, and the calls recorded by fake connection, host, board and screens. Bodies are
 * mostly made by serialising the shared records, with raw JSON where a malformed or minimal body
 * is wanted. Battle tests need a login before the start frame, because the login brings the
 * configuration that the battle state is made from. The last group sends frames through NetCtrl's
 * dispatch with the route table installed. That table is process-wide, so those tests take it out
 * again before they end. Several tests also check log lines, including how floods of them are
 * folded or capped.
 */
#include "client/net/handlers/NetResHandler.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ResponseTestSupport.h"
#include "battle/BoardModel.h"
#include "battle/EventHandler.h"
#include "client/net/NetCtrl.h"
#include "client/net/RepeatedLines.h"
#include "client/net/handlers/ClientBattleServices.h"
#include "client/net/handlers/NetResHandlerRoutes.h"
#include "client/net/login/SessionIdentity.h"
#include "shared/commands/CommandResult.h"
#include "shared/model/GameConfig.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::CommandResult;
using CxShared::CommandStatusCode;
using CxShared::GameParam;
using CxShared::PlayerProfile;
using CxShared::ResponseCode;
using Network::NetworkState;
using Utility::Cache::KCache;

// Fills in the profile and the four configuration parts whatever the status is. A test that passes
// Failed or RecoverBattle therefore shows that the status stopped the caching, and not a field
// missing from the body.
std::string LoginBody(ResponseCode status, PlayerProfile profile) {
    CxShared::LoginResponse r;
    r.status = status;
    r.playerProfile = std::move(profile);
    CxShared::GameConfig config;
    config.gameParam = Shipped<GameParam>("GameParam");
    config.StoreConfig = Shipped<CxShared::StoreConfig>("ShopConfig");
    config.TutorialSteps = Shipped<CxShared::TutorialSteps>("TutorialSteps");
    config.Offers = Shipped<CxShared::OffersConfig>("OffersConfig");
    r.gameConfig = std::move(config);
    return Serializer::ToJson(r);
}

// Starts from a complete shipped record and overwrites two fields, so the body has everything a
// profile needs while hid and coin tell a test which answer ended up in the cache.
PlayerProfile ServerProfile(const std::string& hid, int coin) {
    PlayerProfile p = Shipped<PlayerProfile>("OurProfile");
    p.hid = hid;
    p.coin = coin;
    return p;
}

// Our side is "me" with 5 coins, the same values StartBattle uses for its login, and the enemy is
// "them", so a test can tell when the two sides have been swapped.
std::string StartBattleBody(CxShared::GameMode mode) {
    CxShared::StartBattleResponse r;
    r.yourProfile = ServerProfile("me", 5);
    r.theirProfile = Shipped<PlayerProfile>("EnemyProfile");
    r.theirProfile->hid = "them";
    r.mode = mode;
    return Serializer::ToJson(r);
}

// Adds shortcuts to the fixture for reading the network state and for getting a battle state. Use
// Battle() when a test just needs the state to exist, and StartBattle() when it must have come
// through the real login and start frames.
class NetResHandlerTest : public ResponseTest {
protected:
    NetworkState State() const { return KCache::NetworkState().Value()->State; }
    // A missing actor reads as an empty string, so a test that expects a name fails with a
    // readable comparison instead of dereferencing an empty optional.
    std::string Actor() const { return KCache::NetworkState().Value()->LastActor.value_or(""); }
    // The battle state the battle frames go to, made from the cached configuration.
    BattleState& Battle() {
        // The check below is the EXPECT form because the fatal ASSERT macros can be used only in
        // functions that return void, and this one returns a reference.
        BattleState* s = ClientBattle::Prepare({});
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // A login first: it brings the configuration tree with both unit routes.
    void StartBattle(CxShared::GameMode mode = CxShared::GameMode::PVP) {
        NetResHandler::LoginResponseReceived(
            Frame(ServerRoutes::Login, LoginBody(ResponseCode::Successfull, ServerProfile("me", 5))));
        NetResHandler::StartBattleResponse(Frame(ServerRoutes::StartBattle, StartBattleBody(mode)));
        // Checks for the state before reading its flag. The collected log lines are printed on
        // failure because a refused login or start body reports its reason there.
        ASSERT_TRUE(ClientBattle::Current() != nullptr && ClientBattle::Current()->events.inBattle)
            << AllLines();
    }
};

// --- login, profiles, leaderboard ---

TEST_F(NetResHandlerTest, ASuccessfulLoginCachesTheServersObjectsAndMirrorsTheUnitRoute) {
    // A second, untouched copy of the configuration placed in the login body. The expected route
    // is worked out from this copy, not from the cached one that the handler has changed.
    const GameParam shipped = Shipped<GameParam>("GameParam");
    const std::vector<CxShared::Point>& ours = *shipped.pirateRoutePointsOurs;
    // With no points of ours the comparison loop further down would run zero times and the
    // mirroring would go unchecked.
    ASSERT_FALSE(ours.empty());
    // An absent list counts as length 0. The mirrored points are expected behind whatever the
    // enemy's list already held, so this is also the index of the first one.
    const std::size_t theirsBefore =
        shipped.pirateRoutePointsTheirs ? shipped.pirateRoutePointsTheirs->size() : 0;
    int changes = 0;
    // Counts change notices. The expected count of 1 means that listeners are told once about the
    // finished tree, not once for the raw configuration and again after the route has been
    // completed.
    KCache::GameParam().OnChanged.Subscribe([&] { ++changes; });

    NetResHandler::LoginResponseReceived(
        Frame(ServerRoutes::Login, LoginBody(ResponseCode::Successfull, ServerProfile("server-hid", 777))));

    EXPECT_EQ(KCache::OurProfile().Value()->hid, "server-hid");
    EXPECT_EQ(KCache::OurProfile().Value()->coin, 777);
    EXPECT_EQ(changes, 1);
    const GameParam& cached = *KCache::GameParam().Value();
    ASSERT_TRUE(cached.pirateRoutePointsTheirs);
    // For example, 2 points already in the enemy's list and 3 of ours give 5, and the mirror of
    // ours[0] is then at index 2.
    ASSERT_EQ(cached.pirateRoutePointsTheirs->size(), theirsBefore + ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // The mirror is made in board terms: the point becomes an owner with a cell x and y, the
        // owner is swapped, and the same cell is turned back into a coordinate. Order is kept, so
        // mirrored point i belongs to our point i.
        const Location loc = BoardModel::coordinateToLoc(ours[i]);
        const CxShared::Point expected =
            BoardModel::locToCoordinate(loc.owner == Owner::ours ? Owner::theirs : Owner::ours, loc.x, loc.y);
        const CxShared::Point& got = (*cached.pirateRoutePointsTheirs)[theirsBefore + i];
        EXPECT_EQ(got.x, expected.x) << i;
        EXPECT_EQ(got.y, expected.y) << i;
    }
    // The stored copy is the completed tree too.
    EXPECT_EQ(engine_.Prefs().GetString("[CachedValue]GameParam"), Serializer::ToJson(cached));
    EXPECT_TRUE(KCache::TutorialSteps().Filled());
    EXPECT_EQ(State(), NetworkState::UpdateNeeded);
    EXPECT_EQ(Actor(), "NetResHandlerUserProfileInitialize:LoginResponseReceived");
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandlerUserProfileInitialize] Profile and other data received"));
}

TEST_F(NetResHandlerTest, AFailedLoginCachesNothing) {
    // The saved text is compared with itself before and after, so the test does not depend on
    // which profile the preferences hold at the start.
    const std::string before = engine_.Prefs().GetString("[CachedValue]OurProfile");
    NetResHandler::LoginResponseReceived(
        Frame(ServerRoutes::Login, LoginBody(ResponseCode::Failed, ServerProfile("server-hid", 1))));
    EXPECT_EQ(engine_.Prefs().GetString("[CachedValue]OurProfile"), before);
    // The saved copy and the copy in memory are checked separately, since either could be changed
    // without the other.
    EXPECT_NE(KCache::OurProfile().Value()->hid, "server-hid");
    EXPECT_EQ(State(), NetworkState::UpdateNeeded);
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandlerUserProfileInitialize] Response status code is Failed"));
}

TEST_F(NetResHandlerTest, ABattleRecoveryLoginCachesNothingAndMarksTheBattleConnected) {
    BattleState& battle = Battle();
    // Cleared first, so that a true value after the login can have come only from the handler.
    battle.events.inBattleAndConnected = false;
    NetResHandler::LoginResponseReceived(
        Frame(ServerRoutes::Login, LoginBody(ResponseCode::RecoverBattle, ServerProfile("server-hid", 1))));
    EXPECT_TRUE(battle.events.inBattleAndConnected);
    // The body did carry a full profile with this hid. A recovery login must leave the cached one
    // alone all the same.
    EXPECT_NE(KCache::OurProfile().Value()->hid, "server-hid");
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandlerUserProfileInitialize] Battle recovery"));
    // The root object reads it: the next lost connection shows no dialog, once.
    ClientBattleConnectionFlag flag;
    // The flag object holds no state of its own here: it reads the value that the login set on the
    // battle, and clearing it through the object shows up in battle.events.
    EXPECT_TRUE(flag.InBattleAndConnected());
    flag.ClearInBattleAndConnected();
    EXPECT_FALSE(battle.events.inBattleAndConnected);
}

TEST_F(NetResHandlerTest, ProfileAnswersReplaceOurOrTheEnemysRecord) {
    CxShared::GetProfileResponse r;
    r.playerProfile = ServerProfile("fresh", 42);
    NetResHandler::ProfileReceived(Frame(ServerRoutes::GetProfile, Serializer::ToJson(r)));
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "fresh");
    EXPECT_EQ(KCache::OurProfile().Value()->coin, 42);
    EXPECT_EQ(State(), NetworkState::UpdateNeeded);
    EXPECT_EQ(Actor(), "NetResHandlerUserProfileUpdate : ProfileReceived");
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandler] Profile Received"));

    r.playerProfile = ServerProfile("other", 1);
    NetResHandler::GetOthersPlayerProfile(Frame(ServerRoutes::GetOtherPlayersProfile, Serializer::ToJson(r)));
    EXPECT_EQ(KCache::EnemyProfile().Value()->hid, "other");
    // The same record type arrives on two routes, and the route decides which cache entry is
    // replaced. An answer about another player must leave our own profile as the previous answer
    // set it.
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "fresh");
    EXPECT_TRUE(Logged("[KLOG Log][LeaderboardTest] Other player profile Received"));
}

TEST_F(NetResHandlerTest, ALeaderboardAnswerIsCached) {
    CxShared::GetLeaderboardResponse r = Shipped<CxShared::GetLeaderboardResponse>("LeaderboardData");
    // Adds to the list in the shipped record, so that record must contain a list, and an empty
    // one, for the size of 1 below to hold.
    r.LeaderboardItems->emplace_back("captain", "h1", 900, 12);
    NetResHandler::LeaderboardResponse(Frame(ServerRoutes::GetLeaderBoard, Serializer::ToJson(r)));
    const auto& cached = *KCache::LeaderboardData().Value();
    ASSERT_EQ(cached.LeaderboardItems->size(), 1u);
    EXPECT_EQ((*cached.LeaderboardItems)[0].username, "captain");
}

// --- hostile bodies ---

struct HostileCase {
    ServerRoutes route;
    // A plain function pointer, so it takes the static handlers directly and the test needs no
    // dispatch table.
    void (*handler)(const CxShared::PacketRes&);
    // Used twice: as the route name expected in the error line, and as the suffix of the generated
    // test name. It may therefore contain only characters that GoogleTest accepts in a test name,
    // which rules out spaces and hyphens.
    const char* name;
    std::vector<std::string> ownBodies;  // well-formed JSON that is still not an acceptable answer
};

// Bodies that no route accepts.
const std::vector<std::string> kMalformedBodies = {
    "", "not json", "{", R"({"status":)", "[]", "null", "123", std::string(200000, '['),
};

// Combines the battle helpers with a parameter, so that one test body covers the routes in the
// table below.
class HostileBodyTest : public NetResHandlerTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileBodyTest, IsLoggedAndChangesNothing) {
    const HostileCase& c = GetParam();
    SessionIdentity::Of(engine_).Store("user-1", "secret-1");
    BattleState& battle = Battle();
    // Set so that the checks after the loop can tell whether a refused BattleEnd body ended the
    // battle anyway.
    battle.events.inBattle = true;
    // Taken after the identity and the battle have been set up, so a difference later on comes
    // from a handler and not from the preparation.
    const std::string before = CacheSnapshot();
    // The shared list ends with 200,000 opening brackets, nesting deep enough to exhaust the stack
    // of a recursive parser that has no depth limit. With the route's own bodies added, Login for
    // example goes through 8 + 4 = 12.
    std::vector<std::string> bodies = kMalformedBodies;
    bodies.insert(bodies.end(), c.ownBodies.begin(), c.ownBodies.end());
    for (const std::string& body : bodies) {
        // Cut to 60 characters, or the long bracket body would fill the failure output.
        SCOPED_TRACE(body.substr(0, 60));
        // Emptied before each body, so that the error line found below belongs to this body and
        // not to an earlier one.
        lines_.clear();
        c.handler(Frame(c.route, body));
        EXPECT_EQ(CacheSnapshot(), before);
        EXPECT_TRUE(AnyLogContains("[KLOG Error][NetResHandler] The body of " + std::string(c.name)))
            << AllLines();
    }
    EXPECT_EQ(SessionIdentity::Of(engine_).UserId(), "user-1");
    // A refused body must not set off follow-up work either: no request sent, no recovery, no
    // scene change, no restart and no dialog.
    EXPECT_TRUE(connection_->sent.empty());
    EXPECT_EQ(connection_->recoveries, 0);
    EXPECT_TRUE(host_->switches.empty());
    EXPECT_EQ(host_->restarts, 0);
    EXPECT_TRUE(host_->elements.dialog.shown.empty());
    EXPECT_TRUE(board_->calls.empty());
    EXPECT_TRUE(menuScreens_->calls.empty());
    EXPECT_TRUE(battle.events.inBattle);
    EXPECT_EQ(battle.events.eventList.size(), 0u);
    // Refused frames are not counted as processed. This index is what a recovery login reports to
    // the server, so counting a dropped frame would misstate how far the client has got.
    EXPECT_EQ(battle.events.latestProcessedIndex, 0);
}

// Each row joins a route to its handler, its logged name and bodies that parse as JSON but do not
// fit the route. Some lack the needed record, as {"status":0} does for a profile, some have the
// wrong type, as "playerProfile":7 does, and ServerCustomMessage gets an object where it takes a
// string. A new handler that reads a record can be covered by adding a row.
INSTANTIATE_TEST_SUITE_P(
    EveryRouteWithARecord, HostileBodyTest,
    ::testing::Values(
        HostileCase{ServerRoutes::Login,
                    &NetResHandler::LoginResponseReceived,
                    "Login",
                    {R"({"status":0})", R"({"status":0,"playerProfile":{"hid":"x"}})",
                     R"({"status":0,"playerProfile":7})", R"({"status":"Successfull"})"}},
        HostileCase{ServerRoutes::GetProfile,
                    &NetResHandler::ProfileReceived,
                    "GetProfile",
                    {R"({"status":0})", R"({"status":0,"playerProfile":7})", R"("text")"}},
        HostileCase{ServerRoutes::GetOtherPlayersProfile,
                    &NetResHandler::GetOthersPlayerProfile,
                    "GetOtherPlayersProfile",
                    {R"({"status":0})", R"({"playerProfile":[1,2]})"}},
        HostileCase{ServerRoutes::StartBattle,
                    &NetResHandler::StartBattleResponse,
                    "StartBattle",
                    {R"({"status":0})", R"({"status":0,"yourProfile":{}})"}},
        HostileCase{ServerRoutes::BattleEnd,
                    &NetResHandler::BattleEndResponse,
                    "BattleEnd",
                    {R"({"battleResult":"x"})"}},
        HostileCase{
            ServerRoutes::EventPacket, &NetResHandler::EventReceived, "EventPacket", {R"({"eid":"x"})"}},
        HostileCase{ServerRoutes::OpenChest, &NetResHandler::OpenChest, "OpenChest", {R"({"status":0})"}},
        HostileCase{ServerRoutes::ConsumeReward,
                    &NetResHandler::ConsumeRewardReceived,
                    "ConsumeReward",
                    {R"({"status":0,"rewards":[]})"}},
        HostileCase{ServerRoutes::ReplaceId,
                    &NetResHandler::ReplaceId,
                    "ReplaceId",
                    {R"({"status":0})", R"({"userId":""})"}},
        HostileCase{ServerRoutes::ExecuteCommand,
                    &NetResHandler::ExecuteCommandResponse,
                    "ExecuteCommand",
                    {R"({"ClientStatus":"x"})"}},
        HostileCase{ServerRoutes::ServerCustomMessage,
                    &NetResHandler::ServerCustomMessage,
                    "ServerCustomMessage",
                    {R"({"a":1})"}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(NetResHandlerTest, ATickThatIsNotAFiniteTimeIsRefused) {
    BattleState& battle = Battle();
    // NaN needs its own case because every ordered comparison with it is false, so a check such as
    // "earlier than the last tick" would let it through. Infinity would pass that check and then
    // make later finite ticks look out of order.
    for (double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        NetResHandler::TimeReceived(TimeFrame(t));
    }
    EXPECT_TRUE(battle.general.timestampQ.empty());
    EXPECT_EQ(battle.general.qCount, 0);
    // Both refusals read alike, and both are still written in full: folding of equal lines starts
    // after the third, as the flood test near the end shows.
    EXPECT_EQ(CountContaining("[KLOG Error][NetResHandler] The body of TimePacket was refused"), 2);
}

// --- session: Welcome and recovery login ---

TEST_F(NetResHandlerTest, AWelcomeOutsideABattleWithoutALoginPageOnlyTakesTheClientId) {
    SessionIdentity::Of(engine_).Store("user-1", "secret-1");
    // The third argument is the client id the server assigns, and it is taken over whatever else
    // happens. A stored user alone is no reason to log in here: neither a battle nor a connection
    // recovery is under way.
    NetResHandler::WelcomeReceived(Frame(ServerRoutes::Welcome, "{}", 314));
    EXPECT_EQ(connection_->myId, 314);
    EXPECT_TRUE(connection_->sent.empty());
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandlerAppInit] WelcomeReceived"));
}

// One row of the recovery table: the flags and the frame count before the Welcome, then the two
// login fields expected from them.
struct RecoveryCase {
    const char* name;
    bool inBattle;
    bool offline;
    // Set on the connection, unlike the flags above it, which belong to the battle. It makes a
    // Welcome send a login even when there is no battle to recover.
    bool networkRecovery;
    int processed;
    bool expectInGameRecovery;
    // The position from which the server is asked to continue. An offline battle expects -1 here
    // instead of its processed count.
    int expectFromIndex;
};

class RecoveryLoginTest : public NetResHandlerTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryLoginTest, CarriesTheStoredIdentityAndTheProcessedFrames) {
    const RecoveryCase& c = GetParam();
    SessionIdentity::Of(engine_).Store("user-1", "secret-1");
    BattleState& battle = Battle();
    battle.events.inBattle = c.inBattle;
    battle.general.isOfflineMode = c.offline;
    battle.events.latestProcessedIndex = c.processed;
    connection_->recovery = c.networkRecovery;

    NetResHandler::WelcomeReceived(Frame(ServerRoutes::Welcome, "{}", 9));

    // Fatal, because the lines below read the first sent frame.
    ASSERT_EQ(connection_->sent.size(), 1u);
    EXPECT_EQ(connection_->sent[0].route, ServerRoutes::Login);
    const auto login = connection_->SentRecord<CxShared::LoginRequest>(0);
    EXPECT_EQ(login.userId, "user-1");
    EXPECT_EQ(login.sessionId, "secret-1");
    // The device id comes from the engine's install id and not from the stored identity.
    EXPECT_EQ(login.deviceId, engine_.Device().InstallId());
    EXPECT_EQ(login.inGameRecovery, c.expectInGameRecovery);
    EXPECT_EQ(login.recoveryFromIndex, c.expectFromIndex);
    EXPECT_EQ(login.distribution, CxShared::ClientDistribution::None);
    EXPECT_TRUE(Logged("[KLOG Log][NetResHandlerAppInit] Sending recovery login!!!"));
    // The session id has to be in the request, but must stay out of the log.
    EXPECT_FALSE(AnyLogContains("secret-1"));
}

// An online battle with 57 processed frames asks to continue from 57. The offline battle has the
// same count and still reports a recovery, but sends -1. The menu reconnect is not in a battle, so
// inGameRecovery is false and the index stays 0.
INSTANTIATE_TEST_SUITE_P(Welcome, RecoveryLoginTest,
                         ::testing::Values(RecoveryCase{"OnlineBattle", true, false, false, 57, true, 57},
                                           RecoveryCase{"OfflineBattle", true, true, false, 57, true, -1},
                                           RecoveryCase{"MenuReconnect", false, false, true, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetResHandlerTest, AReconnectWithoutAStoredUserSendsNothing) {
    // A battle under way would normally lead to a recovery login. With no stored user there is no
    // identity to send, so the handler stops after taking the client id.
    Battle().events.inBattle = true;
    NetResHandler::WelcomeReceived(Frame(ServerRoutes::Welcome, "{}", 9));
    EXPECT_EQ(connection_->myId, 9);
    EXPECT_TRUE(connection_->sent.empty());
}

// --- battle frames ---

TEST_F(NetResHandlerTest, BattleStartEventsAndTicksReachTheBattleModel) {
    // Keeps hold of the cached object from before the start. The handler has to change this same
    // object, because a new one put into the cache would leave the flag read below still true.
    auto cached = KCache::Battle().Value();
    cached->IsInMatchMakeProcess = true;
    StartBattle();
    BattleState& battle = *ClientBattle::Current();
    EXPECT_FALSE(cached->IsInMatchMakeProcess);
    EXPECT_TRUE(battle.events.inBattleAndConnected);
    EXPECT_FALSE(battle.general.isOfflineMode);
    EXPECT_EQ(battle.ownProfile.hid, "me");
    EXPECT_EQ(battle.enemyProfile.hid, "them");
    // The start frame itself is not counted: counting begins with the first frame after it.
    EXPECT_EQ(battle.events.latestProcessedIndex, 0);

    BattleEvent e;
    e.eid = 1;
    e.t = BattleEvent::EventType::AddMana;
    e.o = Owner::ours;
    e.tm = 500;
    NetResHandler::EventReceived(Frame(ServerRoutes::EventPacket, Serializer::ToJson(e)));
    NetResHandler::TimeReceived(TimeFrame(120));
    NetResHandler::TimeReceived(TimeFrame(240));

    // One event and two ticks make 3. Ticks count as processed frames just as events do, and both
    // are part of the index a recovery login sends.
    EXPECT_EQ(battle.events.latestProcessedIndex, 3);
    ASSERT_EQ(battle.events.eventList.size(), 1u);
    EXPECT_EQ(battle.events.eventList[0].event.tm, 500);
    // Accepted ticks queue up in arrival order, and qCount follows the number of them.
    EXPECT_EQ(battle.general.timestampQ, (std::deque<double>{120, 240}));
    EXPECT_EQ(battle.general.qCount, 2);
}

// Ticks out of order each carry their own time, so no two refusals read alike: the battle model's
// lines are capped per second all the same.
TEST_F(NetResHandlerTest, AFloodOfRefusedTicksIsCappedInTheLog) {
    BattleState& battle = Battle();
    // The newest time comes first, so the 500 that follow, from 59000 down to 58501, are all
    // behind it and are refused.
    NetResHandler::TimeReceived(TimeFrame(60000));
    for (int i = 0; i < 500; ++i)
        NetResHandler::TimeReceived(TimeFrame(59000 - i));
    EXPECT_EQ(battle.general.timestampQ, (std::deque<double>{60000}));
    const int written = CountContaining("rejected a server tick");
    EXPECT_GE(written, 1);
    // The bound is loose on purpose. The cap starts again with each window, so a slow run that
    // spans several of them writes a few lines in each.
    EXPECT_LT(written, 100) << "500 refused ticks in a few seconds at most";
}

TEST_F(NetResHandlerTest, TheClientsBattleStartCachesTheMatchAndBothProfiles) {
    // Changes just the battle part of the fixture's services and keeps the rest. It has to be
    // installed before StartBattle, whose start frame is what reaches it.
    ResponseServices services = NetResHandler::Services();
    services.battle = ClientBattleServices();
    NetResHandler::SetServices(services);
    KCache::Battle().Value()->MatchMakeStartTime = 1;
    // Each callback stores the running number of its latest change. The login gives ownAt 1, then
    // the battle start gives enemyAt 2 and ownAt 3.
    int enemyChanges = 0, ownChanges = 0, order = 0, enemyAt = 0, ownAt = 0;
    KCache::EnemyProfile().OnChanged.Subscribe([&] {
        ++enemyChanges;
        enemyAt = ++order;
    });
    KCache::OurProfile().OnChanged.Subscribe([&] {
        ++ownChanges;
        ownAt = ++order;
    });

    StartBattle(CxShared::GameMode::Tournament);

    EXPECT_EQ(KCache::EnemyProfile().Value()->hid, "them");
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "me");
    EXPECT_EQ(enemyChanges, 1);
    EXPECT_EQ(ownChanges, 2);  // the login, then the battle start
    // The enemy's profile is cached before ours, so a listener to our profile already finds the
    // right opponent when it runs at battle start.
    EXPECT_LT(enemyAt, ownAt);
    EXPECT_TRUE(KCache::Battle().Value()->MatchFound);
    EXPECT_EQ(KCache::Battle().Value()->LastGameMode, CxShared::GameMode::Tournament);
}

// Neither Battle() nor StartBattle() is called here, so there is no state for the frames to go to,
// and handling them must not create one.
TEST_F(NetResHandlerTest, BattleFramesWithoutABattleAreLoggedAndDropped) {
    BattleEvent e;
    NetResHandler::EventReceived(Frame(ServerRoutes::EventPacket, Serializer::ToJson(e)));
    NetResHandler::TimeReceived(TimeFrame(120));
    CxShared::BattleEndResponse end;
    NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, Serializer::ToJson(end)));
    EXPECT_EQ(ClientBattle::Current(), nullptr);
    // One line for each of the event, the tick and the end frame.
    EXPECT_EQ(CountContaining("received without a battle"), 3);
    EXPECT_TRUE(host_->switches.empty());
}

TEST_F(NetResHandlerTest, AnOfflineBattleStartsFromABotAnswer) {
    // The mode in the start answer decides this: PVE switches offline mode on, while the default
    // PVP start in the earlier test leaves it off.
    StartBattle(CxShared::GameMode::PVE);
    EXPECT_TRUE(ClientBattle::Current()->general.isOfflineMode);
}

TEST_F(NetResHandlerTest, ADesynchronisedBattleEndGoesBackToTheMenu) {
    StartBattle();
    BattleState& battle = *ClientBattle::Current();
    // Puts something in the queue, so that finding it empty afterwards shows that the battle end
    // cleared it.
    EventHandler::addEvent(BattleEvent{});
    // A board stands for a battle scene that is still open. Without one the same answer changes no
    // scene, as the test of repeated results shows.
    board_->exists = true;
    CxShared::BattleEndResponse end;
    end.battleResult = CxShared::BattleResult::Desynch;
    // An arbitrary value that identifies this answer when the stored response is read back.
    end.trophyReward = 7;
    NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, Serializer::ToJson(end)));

    EXPECT_FALSE(battle.events.inBattle);
    EXPECT_FALSE(battle.events.inBattleAndConnected);
    EXPECT_TRUE(battle.events.eventList.empty());
    ASSERT_TRUE(battle.general.latestBattleResponse);
    EXPECT_EQ(battle.general.latestBattleResponse->trophyReward, 7);
    EXPECT_EQ(host_->switches, std::vector<SceneName>{SceneName::MenuScene});
    EXPECT_EQ(State(), NetworkState::NoRequest);
    EXPECT_EQ(Actor(), "NetResHandlerBattle : BattleEndResponse");
    // The scene change replaces the usual ending, so the board is not asked to show or conclude
    // the result.
    EXPECT_TRUE(board_->calls.empty());
    // The menu tells the player that the server refused the result.
    FakeDialog& dialog = host_->elements.dialog;
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].LocKeyDialog, "UI/UIE_BattleResultRefused");
    EXPECT_EQ(dialog.shown[0].LocKeyFirstBtnTxt, "UI/UIE_Ok_Text");
    // Presses the button the way the dialog would, by calling the stored callback with its own
    // content.
    dialog.shown[0].OnClickFirstBtn(dialog.shown[0].FirstBtnContent);
    // Closed with false, where the restart dialog closes with true.
    EXPECT_EQ(dialog.closes, std::vector<bool>{false});
}

TEST_F(NetResHandlerTest, AnOrdinaryBattleEndConcludesTheBattleOnTheBoard) {
    StartBattle();
    CxShared::BattleEndResponse end;
    end.battleResult = CxShared::BattleResult::Win;
    const std::string body = Serializer::ToJson(end);
    NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, body));
    // The first delivery finds no board and does not count as shown. That is why the identical
    // body below still reaches the board instead of being dropped as a repeat.
    EXPECT_TRUE(board_->calls.empty());  // no board: nothing more
    board_->exists = true;
    NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, body));
    // The order matters: the board is given the result first and is then told to conclude the
    // battle.
    EXPECT_EQ(board_->calls, (std::vector<std::string>{"BattleResultReceived", "ForceConcludeBattle(0)"}));
    EXPECT_TRUE(host_->switches.empty());
}

// The server sends a settled result again after a login until the client is known to have it.
TEST_F(NetResHandlerTest, AResultSentAgainIsShownOnceAndMovesNoClosedScene) {
    StartBattle();
    CxShared::BattleEndResponse end;
    end.battleResult = CxShared::BattleResult::Win;
    end.coinReward = 12;
    board_->exists = true;
    NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, Serializer::ToJson(end)));
    NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, Serializer::ToJson(end)));
    // Two deliveries lead to one pair of calls, because the first already reached a live board.
    EXPECT_EQ(board_->calls, (std::vector<std::string>{"BattleResultReceived", "ForceConcludeBattle(0)"}));
    EXPECT_EQ(CountContaining("arrived again and is not shown twice"), 1);

    // After the battle's scene has closed (the login scene, the menu) even a Desynch stays put.
    board_->exists = false;
    board_->calls.clear();
    BattleState& battle = *ClientBattle::Current();
    // The earlier result ended the battle, so the flag is raised again to show that a result
    // arriving without a board still clears it.
    battle.events.inBattle = true;
    // Both differ from the Win already shown, so neither is taken for a repeat. Each must replace
    // the stored response even though nothing is displayed.
    for (CxShared::BattleResult result : {CxShared::BattleResult::Lose, CxShared::BattleResult::Desynch}) {
        end.battleResult = result;
        NetResHandler::BattleEndResponse(Frame(ServerRoutes::BattleEnd, Serializer::ToJson(end)));
        ASSERT_TRUE(battle.general.latestBattleResponse);
        EXPECT_EQ(battle.general.latestBattleResponse->battleResult, result);
    }
    EXPECT_FALSE(battle.events.inBattle);
    EXPECT_TRUE(board_->calls.empty());
    // This is where Desynch differs from the earlier test: with the battle's scene gone, it no
    // longer sends the player to the menu.
    EXPECT_TRUE(host_->switches.empty());
}

TEST_F(NetResHandlerTest, AValidationRequestIsAnsweredOnlyByALiveBoard) {
    const std::string body = R"({"battleId":"b-17"})";
    // A request that arrives without a board is dropped and not kept for later: once the board
    // exists, the one call recorded comes from the second request.
    NetResHandler::BattleValidationRequest(Frame(ServerRoutes::ValidateBattleResult, body));
    EXPECT_TRUE(board_->calls.empty());
    board_->exists = true;
    NetResHandler::BattleValidationRequest(Frame(ServerRoutes::ValidateBattleResult, body));
    EXPECT_EQ(board_->calls, std::vector<std::string>{"Validate(b-17)"});
}

TEST_F(NetResHandlerTest, MatchmakingEndsWithADontStartAnswer) {
    // As in the battle start test, the object is fetched beforehand, so the handler has to clear
    // the flag on the cached object itself.
    auto cached = KCache::Battle().Value();
    cached->IsInMatchMakeProcess = true;
    NetResHandler::DontStartBattleResponse(Frame(ServerRoutes::DontStartBattle, "{}"));
    EXPECT_FALSE(cached->IsInMatchMakeProcess);
}

TEST_F(NetResHandlerTest, APingAnswerEndsTheTimeOutAndAsksForTheNextPing) {
    // The body is not JSON, and the answer must still end the wait, so this handler cannot depend
    // on reading a record.
    NetResHandler::PingResponseReceived(Frame(ServerRoutes::Ping, "p"));
    EXPECT_EQ(connection_->pingStops, std::vector<bool>{true});
}

// --- command verdicts ---

CommandResult Verdict(const char* name, CommandStatusCode client, CommandStatusCode server) {
    CommandResult r;
    r.Name = name;
    r.ClientStatus = client;
    r.ServerStatus = server;
    // The text null is valid JSON, so the verdict carries a well-formed but empty content.
    r.JsonContent = "null";
    return r;
}

TEST_F(NetResHandlerTest, AVerdictThatDisagreesIsLoggedAndRecoversTheSession) {
    // Agreement is the normal case and must leave the session alone. It runs first, so the count
    // of 1 further down belongs to the second verdict.
    const auto ok = Verdict("UpgradeCard", CommandStatusCode::Succeeded, CommandStatusCode::Succeeded);
    NetResHandler::ExecuteCommandResponse(Frame(ServerRoutes::ExecuteCommand, Serializer::ToJson(ok)));
    EXPECT_EQ(connection_->recoveries, 0);

    // The client believes the upgrade worked and the server refused it, so their states have
    // drifted apart and the session is recovered.
    const auto bad =
        Verdict("UpgradeCard", CommandStatusCode::Succeeded, CommandStatusCode::HaveNotEnoughResources);
    NetResHandler::ExecuteCommandResponse(Frame(ServerRoutes::ExecuteCommand, Serializer::ToJson(bad)));
    EXPECT_EQ(connection_->recoveries, 1);
    EXPECT_TRUE(
        Logged("[KLOG Error][NetResHandler] The result of UpgradeCard isn't valid => "
               "ClientStatus=Succeeded || ServerStatus=HaveNotEnoughResources"))
        << AllLines();
}

TEST_F(NetResHandlerTest, ABatchLogsEveryInvalidVerdictAndRecoversOnce) {
    // A and C disagree in opposite directions: the client succeeded where the server did not, and
    // the reverse. Either way the verdict is invalid, while B agrees.
    CxShared::CommandResultBatch batch;
    batch.ResultBatch = std::vector<CommandResult>{
        Verdict("A", CommandStatusCode::Succeeded, CommandStatusCode::Invalid),
        Verdict("B", CommandStatusCode::Succeeded, CommandStatusCode::Succeeded),
        Verdict("C", CommandStatusCode::HaveNotEnoughResources, CommandStatusCode::Succeeded)};
    NetResHandler::ExecuteCommandBatchResponse(
        Frame(ServerRoutes::ExecuteCommandBatch, Serializer::ToJson(batch)));
    // Two invalid verdicts, one recovery. The handler goes through the whole batch to log each of
    // them, yet recovers once for the batch.
    EXPECT_EQ(connection_->recoveries, 1);
    EXPECT_EQ(CountContaining("isn't valid"), 2);
    EXPECT_EQ(CountContaining("The result of A isn't valid"), 1);
    EXPECT_EQ(CountContaining("The result of C isn't valid"), 1);

    batch.ResultBatch =
        std::vector<CommandResult>{Verdict("B", CommandStatusCode::Succeeded, CommandStatusCode::Succeeded)};
    NetResHandler::ExecuteCommandBatchResponse(
        Frame(ServerRoutes::ExecuteCommandBatch, Serializer::ToJson(batch)));
    // Still 1 from the first batch, so a batch in which both sides agree adds no recovery.
    EXPECT_EQ(connection_->recoveries, 1);
}

// --- restart and error dialogs ---

TEST_F(NetResHandlerTest, TheRestartDialogRestartsOnlyWhenItsButtonIsPressed) {
    NetResHandler::RestartClient(Frame(ServerRoutes::Restart, "{}"));
    EXPECT_TRUE(Logged("[KLOG Log][NetRes] Client Need To Restart"));
    EXPECT_EQ(State(), NetworkState::NoRequest);
    EXPECT_EQ(Actor(), "NetResHandlerRestart : Restart");
    FakeDialog& dialog = host_->elements.dialog;
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(host_->elements.requests, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(dialog.shown[0].LocKeyDialog, "UI/UIE_ClientNeedReset");
    EXPECT_EQ(dialog.shown[0].LocKeyFirstBtnTxt, "UI/UIE_Ok_Text");
    // No second callback, so the player cannot decline the restart with another button.
    EXPECT_FALSE(dialog.shown[0].OnClickSecondBtn);
    // Showing the dialog does not restart anything yet. The restart follows from the callback
    // called below.
    EXPECT_EQ(host_->restarts, 0);
    dialog.shown[0].OnClickFirstBtn(dialog.shown[0].FirstBtnContent);
    EXPECT_EQ(dialog.closes, std::vector<bool>{true});
    EXPECT_EQ(host_->restarts, 1);
}

TEST_F(NetResHandlerTest, ReplaceIdReplacesOnlyTheUserIdBeforeTheRestartDialog) {
    SessionIdentity::Of(engine_).Store("old-user", "secret-1");
    // The body also carries a sessionId. It must be neither stored nor logged, which the checks on
    // "secret-1" and "ignored" confirm.
    NetResHandler::ReplaceId(
        Frame(ServerRoutes::ReplaceId, R"({"status":0,"sessionId":"ignored","userId":"new-user"})"));
    // Read afresh after the handler has run, so the values are those that were stored.
    SessionIdentity identity = SessionIdentity::Of(engine_);
    EXPECT_EQ(identity.UserId(), "new-user");
    EXPECT_EQ(identity.SessionId(), "secret-1");
    EXPECT_TRUE(Logged("[KLOG Log][NetRes] old-user"));
    EXPECT_TRUE(Logged("[KLOG Log][NetRes] new-user"));
    ASSERT_EQ(host_->elements.dialog.shown.size(), 1u);
    EXPECT_EQ(host_->elements.dialog.shown[0].LocKeyDialog, "UI/UIE_ClientNeedReset");
    EXPECT_FALSE(AnyLogContains("secret-1"));
    EXPECT_FALSE(AnyLogContains("ignored"));
}

TEST_F(NetResHandlerTest, ErrorRouteDialogsCloseOnTheirButton) {
    NetResHandler::UserNotFound(Frame(ServerRoutes::UserNotFound, "{}"));
    EXPECT_EQ(Actor(), "NetResHandlerErrors : UserNotFound");
    NetResHandler::ServerCustomMessage(
        Frame(ServerRoutes::ServerCustomMessage, R"("Maintenance at 10:00 \u00e9")"));
    EXPECT_EQ(State(), NetworkState::NoRequest);

    FakeDialog& dialog = host_->elements.dialog;
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[0].LocKeyDialog, "UI/UIE_UserNotFound");
    EXPECT_EQ(dialog.shown[0].LocKeyFirstBtnTxt, "UI/UIE_Retry");
    EXPECT_EQ(dialog.shown[1].LocKeyDialog, "UI/UIE_ServerCustomMessage");
    EXPECT_EQ(dialog.shown[1].LocKeyFirstBtnTxt, "UI/UIE_Ok_Text");
    // The decoded character is expected as UTF-8, where U+00E9 takes the two bytes C3 A9.
    EXPECT_EQ(dialog.shown[1].LocParamDialog.at("CUSTOMEMESSAGE"), "Maintenance at 10:00 \xc3\xa9");
    for (auto& shown : dialog.shown)
        shown.OnClickFirstBtn(shown.FirstBtnContent);
    EXPECT_EQ(dialog.closes, (std::vector<bool>{false, false}));
    // Unlike the restart dialog, these buttons do nothing beyond closing.
    EXPECT_EQ(host_->restarts, 0);
}

// --- chests and rewards ---

std::string ChestBody(ResponseCode status, const std::string& hid) {
    CxShared::GiveRewardsResponseOLD r;
    r.status = status;
    r.profile = ServerProfile(hid, 3);
    r.chestType = CxShared::ChestType::Giant;
    // Two default rewards, so that their number can be recognised when the panel is filled.
    r.rewards = std::vector<CxShared::RewardItem>(2);
    return Serializer::ToJson(r);
}

TEST_F(NetResHandlerTest, AChestAnswerOpensInitialisesAndFillsThePanel) {
    NetResHandler::OpenChest(Frame(ServerRoutes::OpenChest, ChestBody(ResponseCode::Successfull, "chest-1")));
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "chest-1");
    // A closed panel is opened, set up for the chest type and then filled, in that order.
    EXPECT_EQ(menuScreens_->calls,
              (std::vector<std::string>{
                  "Open0", "InitChest" + std::to_string(int(CxShared::ChestType::Giant)), "FillChest"}));
    EXPECT_EQ(menuScreens_->chestRewards.size(), 2u);

    // Clears the recorded calls but not which panels are open. The second answer therefore finds
    // the panel open and just fills it.
    menuScreens_->calls.clear();
    NetResHandler::OpenChest(Frame(ServerRoutes::OpenChest, ChestBody(ResponseCode::Successfull, "chest-2")));
    EXPECT_EQ(menuScreens_->calls, std::vector<std::string>{"FillChest"});
}

TEST_F(NetResHandlerTest, AFailedChestAnswerStillReplacesTheRecordAndClosesThePanel) {
    menuScreens_->open[0] = true;
    NetResHandler::OpenChest(Frame(ServerRoutes::OpenChest, ChestBody(ResponseCode::Failed, "chest-failed")));
    // The profile is taken over even from a failed answer, unlike at login, where Failed leaves
    // the cache untouched.
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "chest-failed");
    EXPECT_EQ(menuScreens_->calls, std::vector<std::string>{"Close0"});
    menuScreens_->calls.clear();
    NetResHandler::OpenChest(Frame(ServerRoutes::OpenChest, ChestBody(ResponseCode::Failed, "chest-failed")));
    // The first failure closed the panel, so a second one has nothing left to close.
    EXPECT_TRUE(menuScreens_->calls.empty());
}

TEST_F(NetResHandlerTest, UnconsumedRewardsOpenTheirViewUnlessTheListIsEmpty) {
    NetResHandler::UnconsumedRewardReceived(Frame(ServerRoutes::UnconsumedRewards, R"({"rewards":[]})"));
    // A missing list is treated like an empty one: no view is opened.
    NetResHandler::UnconsumedRewardReceived(Frame(ServerRoutes::UnconsumedRewards, R"({})"));
    EXPECT_TRUE(menuScreens_->calls.empty());
    CxShared::UnconsumedRewards r;
    r.rewards = std::vector<CxShared::UnconsumedReward>(3);
    NetResHandler::UnconsumedRewardReceived(Frame(ServerRoutes::UnconsumedRewards, Serializer::ToJson(r)));
    NetResHandler::UnconsumedRewardReceived(Frame(ServerRoutes::UnconsumedRewards, Serializer::ToJson(r)));
    // The first answer opens the view and fills it. The second finds it open and fills it again,
    // so a repeated answer refreshes the view without reopening it.
    EXPECT_EQ(menuScreens_->calls, (std::vector<std::string>{"Open1", "InitUnconsumed", "InitUnconsumed"}));
    EXPECT_EQ(menuScreens_->unconsumed.size(), 3u);
}

TEST_F(NetResHandlerTest, AClaimedRewardShowsTheConsumedViewOnlyOutsideTheUnconsumedView) {
    CxShared::GiveRewardsResponse r;
    r.profile = ServerProfile("claimed", 9);
    r.rewards = std::vector<CxShared::UnconsumedReward>(1);
    const std::string body = Serializer::ToJson(r);
    NetResHandler::ConsumeRewardReceived(Frame(ServerRoutes::ConsumeReward, body));
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "claimed");
    EXPECT_EQ(menuScreens_->calls, (std::vector<std::string>{"Open2", "InitConsumed"}));

    menuScreens_->calls.clear();
    // View 1 is the one that unconsumed rewards open. While it is showing, the claimed reward must
    // not bring up the consumed view over it.
    menuScreens_->open[1] = true;
    NetResHandler::ConsumeRewardReceived(Frame(ServerRoutes::ConsumeReward, body));
    EXPECT_TRUE(menuScreens_->calls.empty());
}

// --- chat and factory ---

TEST_F(NetResHandlerTest, ChatHarborAndMarketAnswersReachTheirScreens) {
    NetResHandler::UpdateChatReceived(Frame(ServerRoutes::UpdateChat, R"({"t":"gg","n":"captain","i":4})"));
    ASSERT_EQ(battleScreens_->lines.size(), 1u);
    EXPECT_EQ(battleScreens_->lines[0].t, "gg");
    EXPECT_EQ(battleScreens_->lines[0].i, 4);

    NetResHandler::HarborEventReceived(Frame(ServerRoutes::HarborEvent, R"({"status":0,"i":2,"h":80})"));
    ASSERT_EQ(factoryScreens_->lines.size(), 1u);
    EXPECT_EQ(factoryScreens_->lines[0].h, 80);

    // One real mission and one empty entry. The list must keep both places, so that an empty slot
    // does not shift the missions behind it.
    CxShared::HarborUpdateMissionStatesResponse missions;
    missions.harborShipMissions =
        std::vector<std::optional<CxShared::HarborShipMission>>{CxShared::HarborShipMission{}, std::nullopt};
    NetResHandler::HarborUpdateMissionsReceived(
        Frame(ServerRoutes::HarborUpdateMissionStates, Serializer::ToJson(missions)));
    ASSERT_EQ(factoryScreens_->missions.size(), 1u);
    ASSERT_EQ(factoryScreens_->missions[0].size(), 2u);
    EXPECT_TRUE(factoryScreens_->missions[0][0]);
    EXPECT_FALSE(factoryScreens_->missions[0][1]);  // a null entry stays null

    CxShared::BourseConfigResponse market;
    // Creates an empty configuration, so that the field is present in the body. The later body
    // without it must not reach the screen, and the count stays at 1.
    market.bourseConfig.emplace();
    NetResHandler::BourseConfigReceived(Frame(ServerRoutes::BourseConfig, Serializer::ToJson(market)));
    EXPECT_EQ(factoryScreens_->markets.size(), 1u);
    NetResHandler::BourseConfigReceived(Frame(ServerRoutes::BourseConfig, R"({"status":0})"));
    EXPECT_EQ(factoryScreens_->markets.size(), 1u);
}

// --- the connection's route table ---

TEST_F(NetResHandlerTest, TheConnectionsRouteTableCallsTheHandlersBeforeTheListeners) {
    // The handlers are registered process-wide, outside the fixture, so the test removes them and
    // initialises NetCtrl again at its end. Otherwise the next test would start with this table.
    NetResHandlerRoutes::Install();
    NetCtrl::InitializeClientData();
    std::string seenByListener;
    // Reads the cache at the moment it is called. If listeners ran before handlers, it would see
    // the hid that was cached before this frame.
    auto listener = [&](const CxShared::PacketRes&) {
        seenByListener = KCache::OurProfile().Value()->hid.value_or("");
    };
    NetCtrl::AddListenerToEvent(ServerRoutes::GetProfile, NetCtrl::RouteListener(this, listener));

    CxShared::GetProfileResponse r;
    r.playerProfile = ServerProfile("routed", 1);
    const auto frame = CxShared::BuildResponseFrame(
        ServerRoutes::GetProfile, CxShared::ResStatusCode::Successfull, Serializer::ToJson(r), 0);
    // DispatchFrame takes the frame without the first 4 bytes that BuildResponseFrame puts in
    // front, so they are cut off here.
    NetCtrl::DispatchFrame(std::vector<std::uint8_t>(frame.begin() + 4, frame.end()), nullptr);
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "routed");
    EXPECT_EQ(seenByListener, "routed");

    // The listener captures local variables by reference, so it has to be gone before this
    // function returns.
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::GetProfile, NetCtrl::RouteListener(this, listener));
    NetCtrl::SetResponseHandlers(nullptr);
    NetCtrl::InitializeClientData();
}

TEST_F(NetResHandlerTest, AHostileFrameDoesNotCostTheFramesBehindIt) {
    NetResHandlerRoutes::Install();
    NetCtrl::InitializeClientData();
    // Builds what DispatchFrame expects for a route and body, again without the first 4 bytes of
    // the frame.
    auto payload = [](ServerRoutes route, const std::string& body) {
        const auto frame = CxShared::BuildResponseFrame(route, CxShared::ResStatusCode::Successfull, body, 0);
        return std::vector<std::uint8_t>(frame.begin() + 4, frame.end());
    };
    CxShared::GetProfileResponse good;
    good.playerProfile = ServerProfile("after-the-bad-one", 1);
    // The body breaks off after the colon. An exception leaving DispatchFrame could stop its
    // caller before the next frame, so the fault has to be handled and logged inside.
    EXPECT_NO_THROW(
        NetCtrl::DispatchFrame(payload(ServerRoutes::GetProfile, "{\"playerProfile\":"), nullptr));
    EXPECT_NO_THROW(
        NetCtrl::DispatchFrame(payload(ServerRoutes::GetProfile, Serializer::ToJson(good)), nullptr));
    EXPECT_EQ(KCache::OurProfile().Value()->hid, "after-the-bad-one");
    EXPECT_EQ(CountContaining("[KLOG Error][NetResHandler] The body of GetProfile could not be read"), 1);
    NetCtrl::SetResponseHandlers(nullptr);
    NetCtrl::InitializeClientData();
}

// A server repeating one bad frame gets its error line a few times and then one line with the
// count, not one line per frame.
TEST_F(NetResHandlerTest, AFloodOfOneBadFrameLogsItsLineOnceWithACount) {
    NetResHandlerRoutes::Install();
    NetCtrl::InitializeClientData();
    const auto frame = CxShared::BuildResponseFrame(ServerRoutes::EventPacket,
                                                    CxShared::ResStatusCode::Successfull, "{\"eid\":", 0);
    const std::vector<std::uint8_t> bad(frame.begin() + 4, frame.end());
    for (int i = 0; i < 500; ++i)
        NetCtrl::DispatchFrame(bad, nullptr);
    // Another line ends the run and writes its count.
    NetResHandler::TimeReceived(TimeFrame(std::numeric_limits<double>::infinity()));
    const std::string line = "[KLOG Error][NetResHandler] The body of EventPacket could not be read";
    // Three lines are written in full, and the line with the count repeats the text, which makes
    // 4. The other 500 - 3 = 497 frames are the number it reports.
    EXPECT_EQ(CountContaining(line), 4) << AllLines();
    EXPECT_TRUE(AnyLogContains("(repeated 497 more times)")) << AllLines();
    EXPECT_TRUE(AnyLogContains("The body of TimePacket was refused"));
    NetCtrl::SetResponseHandlers(nullptr);
    NetCtrl::InitializeClientData();
}

// Bad frames that differ from one another (two routes in turn) are capped too: a few lines a
// second, then one line with the count of those left out.
TEST_F(NetResHandlerTest, AFloodOfDifferentBadFramesIsCappedWithACount) {
    NetResHandlerRoutes::Install();
    NetCtrl::InitializeClientData();
    auto payload = [](ServerRoutes route, const std::string& body) {
        const auto frame = CxShared::BuildResponseFrame(route, CxShared::ResStatusCode::Successfull, body, 0);
        return std::vector<std::uint8_t>(frame.begin() + 4, frame.end());
    };
    // Two bad bodies on different routes, sent in turn, so that no line equals the one before it.
    // Folding of equal lines then does not help, and the cap per window has to do the work.
    const auto badOrder = payload(ServerRoutes::EventPacket, "{\"eid\":");
    const auto badProfile = payload(ServerRoutes::GetProfile, "{\"playerProfile\":");
    // The fixture's services start a window of their own.
    for (int i = 0; i < 500; ++i) {
        NetCtrl::DispatchFrame(badOrder, nullptr);
        NetCtrl::DispatchFrame(badProfile, nullptr);
    }
    const int written = CountContaining("[KLOG Error][NetResHandler] The body of");
    // The loop fills at least one window, so the full allowance must appear. It may be exceeded
    // when the loop runs on into another window, which is why the upper bound is separate and
    // loose.
    EXPECT_GE(written, static_cast<int>(RepeatedLines::kWrittenPerWindow));
    EXPECT_LT(written, 100) << "1,000 bad frames in a few seconds at most";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the window
    // The count of left-out lines is not written by a timer here: one more bad frame after the
    // window has passed brings it out.
    NetCtrl::DispatchFrame(badOrder, nullptr);
    EXPECT_TRUE(AnyLogContains("more error lines of this kind were left out")) << AllLines();
    NetCtrl::SetResponseHandlers(nullptr);
    NetCtrl::InitializeClientData();
}

// The cap belongs to the installed services: a new set (a new client, or the next test in this
// process) writes its bad frames' lines again, and the old set's count of left-out lines is written
// when it goes.
TEST_F(NetResHandlerTest, NewServicesCountErrorLinesAfresh) {
    // Lines that differ (the column of the fault) fill the window's cap.
    for (int i = 0; i < 100; ++i)
        NetResHandler::ProfileReceived(
            Frame(ServerRoutes::GetProfile, "{\"playerProfile\":" + std::string(i, ' ') + "0}"));
    // The padding grows from 0 to 99 spaces and moves the column of the fault, so the lines differ
    // and are limited by the cap and not folded as repeats.
    ASSERT_LE(CountContaining("The body of GetProfile"), static_cast<int>(RepeatedLines::kWrittenPerWindow));
    lines_.clear();
    // Installing a copy of the current services is enough to count as a new set. The old set
    // writes its count of left-out lines as it goes.
    NetResHandler::SetServices(NetResHandler::Services());
    EXPECT_TRUE(AnyLogContains("more error lines of this kind were left out")) << AllLines();
    // Cleared again, so that the line counted below can come only from the new set. It appears at
    // once, although the old set had used up its allowance.
    lines_.clear();
    NetResHandler::ProfileReceived(Frame(ServerRoutes::GetProfile, "not json"));
    EXPECT_EQ(CountContaining("[KLOG Error][NetResHandler] The body of GetProfile could not be read"), 1)
        << AllLines();
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
