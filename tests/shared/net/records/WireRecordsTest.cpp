// Bodies of the login, profile, battle, chat and feedback routes as they travel.
#include <gtest/gtest.h>

#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/ChatRecords.h"
#include "shared/net/records/FeedbackRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;

// A record without members must still be written as an empty object, not as null or an empty
// string.
TEST(WireRecords, MemberlessBodiesAreEmptyObjects) {
    EXPECT_EQ(Serializer::ToJson(GetProfileRequest{}), "{}");
    EXPECT_EQ(Serializer::ToJson(GetLeaderboardRequest{}), "{}");
    EXPECT_EQ(Serializer::ToJson(DontStartBattleRequest{}), "{}");
    EXPECT_EQ(Serializer::ToJson(DontStartBattleResponse{}), "{}");
    EXPECT_EQ(Serializer::ToJson(RecoverBattleRequest{}), "{}");
    // Keys the record does not know are skipped along with their nested arrays and objects, so a
    // body with extra members still reads.
    EXPECT_NO_THROW((void)Serializer::FromJson<GetProfileRequest>(R"({"anything":[1,{"x":2}]})"));
}

TEST(WireRecords, LoginAndIdentityBodies) {
    // The session id is left unset on purpose of the check: text members without a value are
    // written as null and are not left out.
    LoginRequest login;
    login.userId = "u-1";
    login.deviceId = "d-9";
    login.inGameRecovery = true;
    login.recoveryFromIndex = 212;
    login.distribution = ClientDistribution::Myket;
    EXPECT_EQ(Serializer::ToJson(login),
              R"({"userId":"u-1","sessionId":null,"deviceId":"d-9","inGameRecovery":true,)"
              R"("recoveryFromIndex":212,"distribution":2})");

    // The status arrives as a name in lower case, and reading must match it to Successfull
    // regardless of case.
    const auto registered =
        Serializer::FromJson<RegisterResponse>(R"({"status":"successfull","sessionId":"s","userId":"u"})");
    EXPECT_EQ(registered.status, ResponseCode::Successfull);
    EXPECT_EQ(registered.sessionId, "s");

    // Hid and DeviceId keep their capitals in the output, unlike the lower-case hid of the profile
    // bodies, so keys are written exactly as each record declares them.
    RecoverUser recover;
    recover.Hid = "K7Q2M9XA";
    EXPECT_EQ(Serializer::ToJson(recover), R"({"Hid":"K7Q2M9XA","DeviceId":null})");

    LinkedAccount account;
    account.type = LinkedAccountType::Bazaar;
    account.token = "t";
    // The two-argument constructor nests the account under data and places the device id beside
    // it. The account fields that were not set still appear as nulls.
    EXPECT_EQ(Serializer::ToJson(LinkAccountRequestDTO(account, "dev")),
              R"({"data":{"type":1,"token":"t","email":null,"authCode":null,"idToken":null,"imageUrl":null},)"
              R"("deviceId":"dev"})");
    // Built without arguments, data is null as a whole, in contrast to an account whose fields are
    // all null.
    EXPECT_EQ(Serializer::ToJson(LinkAccountRequestDTO{}), R"({"data":null,"deviceId":null})");

    RenameUsername rename;
    rename.username = "Nemo";
    EXPECT_EQ(Serializer::ToJson(rename), R"({"username":"Nemo"})");
    EXPECT_EQ(Serializer::ToJson(ErrorResponse{}), R"({"errorMessage":null})");
}

TEST(WireRecords, WelcomeStoreMapIsKeyedByDistributionNames) {
    WelcomeResponse welcome;
    welcome.versionForce = "1.2.0";
    // The map is optional and has to be created before Add can reach through it.
    welcome.downlaodUrlMap.emplace();
    welcome.downlaodUrlMap->Add(ClientDistribution::Bazaar, "https://bazaar.example/app");
    welcome.downlaodUrlMap->Add(ClientDistribution::Myket, "https://myket.example/app");
    welcome.downlaodUrlMap->Add(ClientDistribution::PlayStore, "https://play.example/app");
    const std::string json = Serializer::ToJson(welcome);
    EXPECT_EQ(json, R"({"versionOptional":null,"versionForce":"1.2.0","downlaodUrlMap":{)"
                    R"("Bazaar":"https://bazaar.example/app","Myket":"https://myket.example/app",)"
                    R"("PlayStore":"https://play.example/app"}})");

    // Keys are read more loosely than they are written: "3" is the number of PlayStore and "myket"
    // differs in case from the enum name. Both must resolve to distinct entries, hence the size of
    // 2.
    const auto read = Serializer::FromJson<WelcomeResponse>(R"({"downlaodUrlMap":{"3":"p","myket":"m"}})");
    ASSERT_TRUE(read.downlaodUrlMap);
    EXPECT_EQ(read.downlaodUrlMap->size(), 2u);
    EXPECT_EQ(*read.downlaodUrlMap->Find(ClientDistribution::PlayStore), "p");
    EXPECT_EQ(*read.downlaodUrlMap->Find(ClientDistribution::Myket), "m");
}

TEST(WireRecords, ProfileAndLeaderboardBodies) {
    // The request is built from the hid alone and must use the lower-case key.
    EXPECT_EQ(Serializer::ToJson(GetOtherPlayerProfileRequest("X")), R"({"hid":"X"})");

    GetProfileResponse profile;
    profile.request = ServerRoutes::GetOtherPlayersProfile;
    // The route is written as its number, 23, while the next check reads a route by its name.
    EXPECT_EQ(Serializer::ToJson(profile), R"({"status":0,"playerProfile":null,"request":23})");
    EXPECT_EQ(Serializer::FromJson<GetProfileResponse>(R"({"request":"GetProfile"})").request,
              ServerRoutes::GetProfile);

    GetLeaderboardResponse board;
    // The constructor takes username, hid, trophy and xp but no rank, so rank stays 0 for this
    // item.
    board.LeaderboardItems = std::vector<LeaderboardItem>{LeaderboardItem("Nemo", "K7", 1500, 900)};
    board.CurrentPlayerPosition = LeaderboardItem("Me", "Q1", 10, 20);
    // The rank is assigned separately, which is why 41 appears only for the current player.
    board.CurrentPlayerPosition->rank = 41;
    EXPECT_EQ(
        Serializer::ToJson(board),
        R"({"status":0,"LeaderboardItems":[{"rank":0,"username":"Nemo","hid":"K7","trophy":1500,"xp":900}],)"
        R"("CurrentPlayerPosition":{"rank":41,"username":"Me","hid":"Q1","trophy":10,"xp":20}})");
}

TEST(WireRecords, BattleBodies) {
    StartBattleRequest start;
    start.deckId = 2;
    start.mode = GameMode::Tournament;
    EXPECT_EQ(Serializer::ToJson(start), R"({"deckId":2,"mode":6})");

    // The profiles name only a few members; the others keep their defaults. The mode comes by name
    // although start above writes it as a number.
    const auto started = Serializer::FromJson<StartBattleResponse>(
        R"({"status":2,"yourProfile":{"hid":"A"},"theirProfile":{"hid":"B","items":[]},"mode":"Tutorial_2",)"
        R"("inRecoveryMode":true})");
    EXPECT_EQ(started.status, ResponseCode::RecoverBattle);
    EXPECT_EQ(started.yourProfile->hid, "A");
    // An empty array must give a list that exists and has no elements, which is different from the
    // null of an absent key.
    EXPECT_TRUE(started.theirProfile->items && started.theirProfile->items->empty());
    EXPECT_EQ(started.mode, GameMode::Tutorial_2);
    EXPECT_TRUE(started.inRecoveryMode);

    BattleEndRequest end;
    // The two crown counts differ, so a swap of gained and lost would show in the output.
    end.result = BattleResult::Desynch;
    end.gameMode = GameMode::PVE;
    end.gainedCrowns = 2;
    end.lostCrowns = 3;
    EXPECT_EQ(Serializer::ToJson(end), R"({"result":3,"gameMode":1,"gainedCrowns":2,"lostCrowns":3})");

    const auto ended = Serializer::FromJson<BattleEndResponse>(
        R"({"battleResult":0,"trophyReward":30,"coinReward":12,"chestReward":-1})");
    // -1 must read as None, the negative enum value, and not be refused or turned into the first
    // chest type.
    EXPECT_EQ(ended.chestReward, ChestType::None);

    BattleValidationResponse validation;
    validation.battleResult = BattleResult::InGame;
    // The id is read from a request body and put into the reply, so one check covers both records.
    validation.battleId = Serializer::FromJson<BattleValidationRequest>(R"({"battleId":"b-77"})").battleId;
    EXPECT_EQ(Serializer::ToJson(validation),
              R"({"battleResult":4,"battleId":"b-77","gainedCrowns":0,"lostCrowns":0})");

    BattleEmote emote;
    emote.emoteCode = "laugh";
    EXPECT_EQ(Serializer::ToJson(emote), R"({"emoteCode":"laugh"})");
    CreateWeaponRequest create;
    create.type = WeaponType::TieHead;
    EXPECT_EQ(Serializer::ToJson(create), R"({"type":39})");
}

TEST(WireRecords, ChatAndFeedbackBodies) {
    UpdateChatRequest update;
    update.i = 17;
    // The chat bodies use one-letter keys, so these checks pin the exact letters that travel.
    EXPECT_EQ(Serializer::ToJson(update), R"({"i":17})");
    const auto line = Serializer::FromJson<UpdateChatResponse>(R"({"t":"ahoy","n":"Nemo","i":18})");
    EXPECT_EQ(line.t, "ahoy");
    EXPECT_EQ(line.n, "Nemo");
    EXPECT_EQ(line.i, 18);
    SendChatLineRequest send;
    send.t = "hi";
    EXPECT_EQ(Serializer::ToJson(send), R"({"t":"hi"})");

    RateAndComment rate;
    rate.version = "1.4.2";
    rate.rate = 5;
    // The comment was never set and is written as null, while the rate is a plain number.
    EXPECT_EQ(Serializer::ToJson(rate), R"({"version":"1.4.2","rate":5,"comment":null})");
    DeveloperCommand command;
    command.command = "addcoin 5";
    EXPECT_EQ(Serializer::ToJson(command), R"({"command":"addcoin 5"})");

    Log log;
    log.summaryLog = "H4sI";
    log.sessionNumber = 3;
    // The profile is optional and must be created before its hid can be set.
    log.profile.emplace();
    log.profile->hid = "K7";
    const std::string json = Serializer::ToJson(log);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this prefix. The remaining profile members are not pinned here.
    EXPECT_EQ(
        json.rfind(R"({"summaryLog":"H4sI","fullLog":null,"sessionNumber":3,"profile":{"profileVersion":0,)",
                   0),
        0u);
    // Reading the whole text back covers what the prefix check leaves out: the profile's end must
    // be well formed and its hid must survive.
    EXPECT_EQ(Serializer::FromJson<Log>(json).profile->hid, "K7");
}

}  // namespace
}  // namespace Korvane::CxShared
