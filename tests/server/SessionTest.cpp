// The session routes over a real loopback connection: greeting, registration, login with the
// session id checked, profile reads, renaming, account recovery and the leaderboard.

#include <gtest/gtest.h>

#include <mutex>

#include "server/ServerLog.h"
#include "shared/net/records/ProfileRecords.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

// Gives each test a new server with an empty data folder. Members are destroyed in reverse order,
// so the server has stopped before its folder is removed; keep folder declared first, also because
// the server's options use its path.
class SessionTest : public ::testing::Test {
protected:
    TempFolder folder;
    ServerHarness server{FastOptions(folder.Path())};
};

TEST_F(SessionTest, WelcomeGivesEachConnectionItsOwnClientId) {
    TestClient a(server.Port());
    TestClient b(server.Port());
    // Both connections are open by now, so the second id cannot be a reused one of a closed
    // connection.
    const std::int32_t first = a.ReadWelcome();
    const std::int32_t second = b.ReadWelcome();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
}

TEST_F(SessionTest, RegistrationThenLoginGivesTheNewRecordAndTheConfiguration) {
    TestClient client(server.Port());
    client.ReadWelcome();
    // The spaces around the name are there to be trimmed: the profile below must say "Captain".
    const RegisterResponse registered = client.Register("  Captain  ", "device-1");
    EXPECT_EQ(registered.status, ResponseCode::Successfull);
    ASSERT_TRUE(registered.userId && registered.sessionId);
    EXPECT_EQ(registered.userId->size(), 32u);
    EXPECT_EQ(registered.sessionId->size(), 64u);

    // Login's default device is "device-1", the one just registered.
    const PacketRes frame = client.Login({*registered.userId, *registered.sessionId});
    EXPECT_EQ(frame.StatusCode, ResStatusCode::Successfull);
    const auto login = frame.GetContent<LoginResponse>();
    EXPECT_EQ(login.status, ResponseCode::Successfull);
    ASSERT_TRUE(login.playerProfile && login.gameConfig);
    const PlayerProfile& profile = *login.playerProfile;
    EXPECT_EQ(profile.username, "Captain");
    ASSERT_TRUE(profile.hid);
    EXPECT_EQ(profile.hid->size(), 9u);
    EXPECT_GT(profile.lastLogin, 0);
    EXPECT_EQ(profile.coin, SourceContent().newPlayer.coin);
    EXPECT_EQ(profile.decks, SourceContent().newPlayer.decks);
    // The configuration bundle is the authored content, written exactly as the shared model writes it;
    // only the special events' windows are those of the moment.
    ASSERT_TRUE(login.gameConfig->gameParam && login.gameConfig->StoreConfig &&
                login.gameConfig->TutorialSteps && login.gameConfig->Offers);
    // The offers are left out of this text because their event windows change with the time of
    // login. Comparing it as a prefix checks everything the bundle writes ahead of them.
    const std::string& before = SourceContent().gameConfigJsonWithoutOffers;
    EXPECT_EQ(Serialization::Serializer::ToJson(*login.gameConfig).substr(0, before.size()), before);
    // A copy, because the times are overwritten below while login must stay as received for the
    // last comparison.
    OffersConfig offers = *login.gameConfig->Offers;
    const auto& authored = *SourceContent().offers.SpecialEvent;
    ASSERT_EQ(offers.SpecialEvent->size(), authored.size());
    for (std::size_t i = 0; i < authored.size(); ++i) {
        auto& sent = *(*offers.SpecialEvent)[i].Data;
        // Only the length of a window has to match, not its start. Once the authored times are put
        // in, the rest of the offers can be compared as text.
        EXPECT_EQ(sent.EndTime - sent.StartTime, authored[i].Data->EndTime - authored[i].Data->StartTime);
        sent.StartTime = authored[i].Data->StartTime;
        sent.EndTime = authored[i].Data->EndTime;
    }
    EXPECT_EQ(Serialization::Serializer::ToJson(offers),
              Serialization::Serializer::ToJson(SourceContent().offers));
    // Writing the decoded reply again must give the very bytes received, so no field is lost,
    // added or reordered on the way.
    EXPECT_EQ(Serialization::Serializer::ToJson(login), frame.GetRaw());

    const PlayerProfile again = client.Profile();
    EXPECT_EQ(again.hid, profile.hid);
}

TEST_F(SessionTest, AWrongSessionIdIsRefusedAndTheConnectionStaysWithoutAccount) {
    TestClient owner(server.Port());
    const Identity identity = owner.RegisterAndLogin();

    TestClient intruder(server.Port());
    intruder.ReadWelcome();
    std::string wrong = identity.sessionId;
    // Changes one character and keeps the length: a leading '0' becomes '1', anything else becomes
    // '0', so the id always differs from the real one.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    // The attempts are a wrong session id of the right length, an empty one, the right session id
    // with a user id written as a path, and the right session id with no user id. They share one
    // connection, so a refusal must leave it open.
    for (const Identity& attempt : {Identity{identity.userId, wrong}, Identity{identity.userId, ""},
                                    Identity{"../../accounts/" + identity.userId, identity.sessionId},
                                    Identity{"", identity.sessionId}}) {
        const PacketRes frame = intruder.Login(attempt);
        EXPECT_EQ(frame.StatusCode, ResStatusCode::ClientError);
        const auto login = frame.GetContent<LoginResponse>();
        EXPECT_EQ(login.status, ResponseCode::Failed);
        EXPECT_FALSE(login.playerProfile);
    }
    // Routes that need an account are not answered: the ping's answer is the next frame.
    intruder.SendRecord(ServerRoutes::GetProfile, GetProfileRequest{});
    // Expect throws on a frame of another route, so a profile reply arriving ahead of the ping's
    // would fail the test here.
    intruder.RoundTrip();
    // The owner's session is untouched.
    EXPECT_EQ(owner.Profile().username, "Tester");
}

TEST_F(SessionTest, TheSessionIdNeverReachesTheLog) {
    std::mutex mutex;
    std::vector<std::string> lines;
    // The sink refers to locals of this test, while the fixture's server runs on after the body
    // ends. It has to be removed before they go out of scope.
    ServerLog::SetSink([&](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    TestClient client(server.Port());
    const Identity identity = client.RegisterAndLogin();
    TestClient second(server.Port());
    second.ReadWelcome();
    second.Login(identity);  // replaces the first connection
    EXPECT_TRUE(client.ClosedByServer());
    // Makes sure the second login has been handled, with its log lines written, before the sink is
    // removed.
    second.RoundTrip();
    ServerLog::SetSink({});
    std::lock_guard lock(mutex);
    // Without this check the loop below would pass on an empty log.
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(identity.sessionId), std::string::npos) << line;
}

TEST_F(SessionTest, RenameKeepsOnlyValidNames) {
    TestClient client(server.Port());
    client.RegisterAndLogin();
    RenameUsername rename;
    rename.username = " Blackbeard ";
    // A rename gets no reply of its own. The profile request sent after it is handled later and so
    // shows the result.
    client.SendRecord(ServerRoutes::RenameUsername, rename);
    EXPECT_EQ(client.Profile().username, "Blackbeard");
    rename.username = std::string("evil\x01name");
    // Two bad names follow, one with a control character and one of 40 letters. A single profile
    // read after both shows that neither replaced the earlier name.
    client.SendRecord(ServerRoutes::RenameUsername, rename);
    rename.username = std::string(40, 'z');
    client.SendRecord(ServerRoutes::RenameUsername, rename);
    EXPECT_EQ(client.Profile().username, "Blackbeard");
}

TEST_F(SessionTest, OtherPlayersSeeAPublicRecordWithoutLinkTokens) {
    TestClient owner(server.Port());
    owner.RegisterAndLogin("Owner");
    LinkAccountRequestDTO link;
    // Fills in the tokens as well as the email, so the checks below can tell what is dropped from
    // what is kept.
    link.data =
        LinkedAccount{LinkedAccountType::Google, "token-1", "owner@example.com", "auth-1", "id-1", ""};
    link.deviceId = "device-1";
    owner.SendRecord(ServerRoutes::LinkAccount, link);
    const PlayerProfile own = owner.Profile();
    ASSERT_TRUE(own.linkedAccounts);
    ASSERT_EQ(own.linkedAccounts->size(), 1u);
    // The provider's tokens are not kept at all.
    EXPECT_FALSE((*own.linkedAccounts)[0].idToken);
    EXPECT_FALSE((*own.linkedAccounts)[0].authCode);
    EXPECT_FALSE((*own.linkedAccounts)[0].token);
    EXPECT_EQ((*own.linkedAccounts)[0].email, "owner@example.com");

    TestClient viewer(server.Port());
    viewer.RegisterAndLogin("Viewer", "device-2");
    // The hid is sent with a leading '#', which the lookup has to accept.
    viewer.SendRecord(ServerRoutes::GetOtherPlayersProfile, GetOtherPlayerProfileRequest("#" + *own.hid));
    const auto seen = viewer.ExpectRecord<GetProfileResponse>(ServerRoutes::GetOtherPlayersProfile);
    EXPECT_EQ(seen.status, ResponseCode::Successfull);
    EXPECT_EQ(seen.request, ServerRoutes::GetOtherPlayersProfile);
    ASSERT_TRUE(seen.playerProfile && seen.playerProfile->linkedAccounts);
    EXPECT_EQ(seen.playerProfile->username, "Owner");
    EXPECT_EQ((*seen.playerProfile->linkedAccounts)[0].type, LinkedAccountType::Google);
    // The owner sees the email in their own profile, but another player gets only the type of the
    // link.
    EXPECT_FALSE((*seen.playerProfile->linkedAccounts)[0].email);

    viewer.SendRecord(ServerRoutes::GetOtherPlayersProfile, GetOtherPlayerProfileRequest("NOSUCHONE"));
    // Reads the frame rather than the record, because both the frame's status code and the status
    // inside the content are checked.
    const PacketRes missing = viewer.Expect(ServerRoutes::GetOtherPlayersProfile);
    EXPECT_EQ(missing.StatusCode, ResStatusCode::NotFound);
    EXPECT_EQ(missing.GetContent<GetProfileResponse>().status, ResponseCode::Failed);
}

TEST_F(SessionTest, RecoveryByHidNeedsTheDeviceTheAccountWasUsedOn) {
    TestClient old(server.Port());
    const Identity lost = old.RegisterAndLogin("Lost", "phone-A");
    const std::string hid = *old.Profile().hid;

    // The same device, with a fresh identity after a reinstall.
    TestClient fresh(server.Port());
    const Identity current = fresh.RegisterAndLogin("Fresh", "phone-A");
    RecoverUser recover;
    // The spaces and the '#' imitate a hid typed by hand; the lookup must still find the account.
    recover.Hid = "  #" + hid + " ";
    recover.DeviceId = "phone-A";
    fresh.SendRecord(ServerRoutes::RecoverHid, recover);
    // Success is answered on the ReplaceId route, not on RecoverHid. A missing account or the
    // wrong device is answered on UserNotFound.
    const auto replaced = fresh.ExpectRecord<RegisterResponse>(ServerRoutes::ReplaceId);
    EXPECT_EQ(replaced.userId, lost.userId);
    EXPECT_FALSE(replaced.sessionId);  // the client keeps its own session id
    // After the restart the client logs in with the recovered user id and its stored session id.
    TestClient restarted(server.Port());
    restarted.ReadWelcome();
    // Pairs the old account's user id with the session id issued to the fresh one. This works only
    // if the recovery made that session id valid for the old account.
    const auto login =
        restarted.Login({lost.userId, current.sessionId}, false, 0, "phone-A").GetContent<LoginResponse>();
    EXPECT_EQ(login.status, ResponseCode::Successfull);
    EXPECT_EQ(login.playerProfile->username, "Lost");

    // Another device knows the hid too, but the account was never used there.
    TestClient stranger(server.Port());
    stranger.RegisterAndLogin("Stranger", "phone-B");
    // Hid still names the "Lost" account, so only the device differs from the recovery that
    // worked.
    recover.DeviceId = "phone-B";
    stranger.SendRecord(ServerRoutes::RecoverHid, recover);
    EXPECT_EQ(stranger.Expect(ServerRoutes::UserNotFound).StatusCode, ResStatusCode::NotFound);
    recover.Hid = "NOSUCHONE";
    stranger.SendRecord(ServerRoutes::RecoverHid, recover);
    // An unknown hid is answered on the same route as a known hid from the wrong device.
    stranger.Expect(ServerRoutes::UserNotFound);
}

TEST_F(SessionTest, LeaderboardRanksByTrophiesAndShowsTheAskersLine) {
    // Held by pointer because a TestClient contains an io_context, which can be neither copied nor
    // moved as a growing vector would need.
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<std::string> hids;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<TestClient>(server.Port()));
        clients.back()->RegisterAndLogin("P" + std::to_string(i), "d" + std::to_string(i));
        hids.push_back(*clients.back()->Profile().hid);
    }
    // Trophies are set directly on the server's thread, so no handler touches the accounts at the
    // same time. OnServer returns only when this is done, so the request below sees the new
    // values.
    server.OnServer([&](GameServer& game) {
        game.Accounts().FindByHid(hids[0])->profile->trophy = 10;
        game.Accounts().FindByHid(hids[2])->profile->trophy = 50;
    });
    clients[0]->SendRecord(ServerRoutes::GetLeaderBoard, GetLeaderboardRequest{});
    const auto board = clients[0]->ExpectRecord<GetLeaderboardResponse>(ServerRoutes::GetLeaderBoard);
    ASSERT_TRUE(board.LeaderboardItems);
    ASSERT_EQ(board.LeaderboardItems->size(), 3u);
    // P2 has 50 trophies and P0 has 10, while P1 keeps its starting count and must come last.
    // Ranks start at 1, so P2 at index 0 has rank 1 and the asker, P0, has rank 2.
    EXPECT_EQ((*board.LeaderboardItems)[0].hid, hids[2]);
    EXPECT_EQ((*board.LeaderboardItems)[0].rank, 1);
    EXPECT_EQ((*board.LeaderboardItems)[1].hid, hids[0]);
    ASSERT_TRUE(board.CurrentPlayerPosition);
    EXPECT_EQ(board.CurrentPlayerPosition->rank, 2);
    EXPECT_EQ(board.CurrentPlayerPosition->trophy, 10);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
