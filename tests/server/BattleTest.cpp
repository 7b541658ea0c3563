// Battles over the wire: against the bot and in the tutorial (the client plays them offline), and
// ticked battles between two players with relayed orders and recovery.

#include <gtest/gtest.h>

#include "battle/BattleEvent.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/ChatRecords.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;
using CxClient::BattleEvent;
using CxClient::EventType;

StartBattleRequest Request(GameMode mode, int deckId = 0) {
    StartBattleRequest request;
    request.mode = mode;
    request.deckId = deckId;
    return request;
}

BattleEndRequest End(BattleResult result, int gained, int lost) {
    BattleEndRequest request;
    request.result = result;
    request.gameMode = GameMode::PVP;  // what an online client always sends
    request.gainedCrowns = gained;
    request.lostCrowns = lost;
    return request;
}

BattleEvent CardOrder(int deckIndex, int target) {
    BattleEvent order;
    order.t = EventType::OrderAction;
    order.o = Owner::ours;
    order.gid = deckIndex;
    order.tid = target;
    order.tm = 0;
    return order;
}

// The battle packets a client received (ticks and events), in stream order.
struct BattleStream {
    std::vector<PacketRes> packets;
    double LastTick() const {
        for (auto it = packets.rbegin(); it != packets.rend(); ++it) {
            if (it->PacketType == ServerRoutes::TimePacket)
                return it->Time;
        }
        return 0;
    }
};

// Reads battle packets until `count` ticks have come.
void ReadTicks(TestClient& client, BattleStream& stream, int count) {
    int ticks = 0;
    while (ticks < count) {
        std::optional<PacketRes> frame = client.Next();
        ASSERT_TRUE(frame) << "no tick";
        ASSERT_TRUE(frame->PacketType == ServerRoutes::TimePacket ||
                    frame->PacketType == ServerRoutes::EventPacket)
            << static_cast<int>(frame->PacketType);
        if (frame->PacketType == ServerRoutes::TimePacket)
            ++ticks;
        stream.packets.push_back(*frame);
    }
}

// Reads battle packets until the next event; the ticks before it go into the stream.
BattleEvent ReadEvent(TestClient& client, BattleStream& stream) {
    for (;;) {
        std::optional<PacketRes> frame = client.Next();
        if (!frame)
            throw std::runtime_error("no event");
        stream.packets.push_back(*frame);
        if (frame->PacketType == ServerRoutes::EventPacket)
            return frame->GetContent<BattleEvent>();
        if (frame->PacketType != ServerRoutes::TimePacket)
            throw std::runtime_error("not a battle packet");
    }
}

class BattleTest : public ::testing::Test {
protected:
    explicit BattleTest(std::chrono::milliseconds matchWait = 0ms) : options(FastOptions(folder.Path())) {
        options.matchWait = matchWait;
        server = std::make_unique<ServerHarness>(options);
    }
    TempFolder folder;
    ServerOptions options;
    std::unique_ptr<ServerHarness> server;
};

TEST_F(BattleTest, ABattleAgainstTheBotIsPlayedOfflineAndRewardedOnce) {
    TestClient client(server->Port());
    client.RegisterAndLogin();
    const PlayerProfile before = client.Profile();
    client.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP, 1));
    const auto start = client.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle);
    EXPECT_EQ(start.status, ResponseCode::Successfull);
    EXPECT_EQ(start.mode, GameMode::PVE);  // the client runs it offline
    EXPECT_FALSE(start.inRecoveryMode);
    ASSERT_TRUE(start.yourProfile && start.theirProfile);
    EXPECT_EQ(start.yourProfile->hid, before.hid);
    EXPECT_EQ(start.yourProfile->selectedDeck, 1);
    EXPECT_EQ(start.theirProfile->username, SourceContent().bot.username);
    EXPECT_EQ(start.theirProfile->decks, SourceContent().bot.decks);

    client.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 1));
    const PacketRes endFrame = client.Expect(ServerRoutes::BattleEnd);
    EXPECT_TRUE(client.skipped.empty()) << "an offline battle gets no ticks";
    const auto end = endFrame.GetContent<BattleEndResponse>();
    EXPECT_EQ(end.battleResult, BattleResult::Win);
    EXPECT_EQ(end.trophyReward, 30);
    EXPECT_GT(end.coinReward, 0);
    EXPECT_EQ(end.chestReward, ChestType::Bronze);
    const PlayerProfile after = client.Profile();
    EXPECT_EQ(after.trophy, before.trophy + 30);
    // The coins wait as an unconsumed battle reward.
    EXPECT_EQ(after.coin, before.coin);
    ASSERT_EQ(after.unconsumedRewards->size(), 1u);
    EXPECT_EQ(after.unconsumedRewards->at(0).Amount, end.coinReward);
    EXPECT_EQ(after.numBattles, before.numBattles + 1);
    EXPECT_EQ(after.numBotBattles, before.numBotBattles + 1);
    EXPECT_EQ(after.selectedDeck, before.selectedDeck);  // the battle's deck is not a deck change

    // A second report of the same battle is not rewarded again.
    client.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 1));
    const PacketRes again = client.Expect(ServerRoutes::BattleEnd);
    EXPECT_EQ(again.StatusCode, ResStatusCode::ClientError);
    EXPECT_EQ(again.GetContent<BattleEndResponse>().battleResult, BattleResult::Desynch);
    EXPECT_EQ(client.Profile().trophy, after.trophy);
}

CommandResult TutorialStepReport(int index) {
    CommandResult report;
    report.Name = "UpdateTutorialStep";
    report.ClientStatus = CommandStatusCode::Succeeded;
    report.JsonContent = std::to_string(index);
    return report;
}

CommandStatusCode StoreTutorialStep(TestClient& client, int index) {
    client.SendRecord(ServerRoutes::ExecuteCommand, TutorialStepReport(index));
    return client.ExpectRecord<CommandResult>(ServerRoutes::ExecuteCommand).ServerStatus;
}

// The tutorial's battles run on the client's clock (its dialogs stop it): the server sends no
// ticks, relays nothing and only settles the result. A lost battle grants no chest, and no
// tutorial position past that battle's victory is stored, even after a restart of the server;
// the battle won, the position is stored.
TEST(TutorialBattleTest, ATutorialBattleIsOfflineAndOnlyAWinLetsTheStoredStepPassItsVictory) {
    TempFolder folder;
    Identity identity;
    const int victory = 10;  // "A_Victory_Battle" of the first battle in the default step list
    ASSERT_EQ(SourceContent().steps.steps->at(victory).stepKey, "A_Victory_Battle");
    {
        ServerHarness server(FastOptions(folder.Path()));
        TestClient client(server.Port());
        identity = client.RegisterAndLogin();
        client.SendRecord(ServerRoutes::StartBattle, Request(GameMode::Tutorial_1));
        const auto start = client.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle);
        EXPECT_EQ(start.mode, GameMode::Tutorial_1);
        client.SendRecord(ServerRoutes::EventPacket, CardOrder(3, 300));
        EXPECT_EQ(StoreTutorialStep(client, victory), CommandStatusCode::Invalid) << "no battle won yet";

        BattleEndRequest lost = End(BattleResult::Lose, 0, 3);
        lost.gameMode = GameMode::PVE;  // what an offline client sends
        client.SendRecord(ServerRoutes::BattleEnd, lost);
        const PacketRes endFrame = client.Expect(ServerRoutes::BattleEnd);
        EXPECT_TRUE(client.skipped.empty()) << "no tick and no relayed order";
        const auto end = endFrame.GetContent<BattleEndResponse>();
        EXPECT_EQ(end.battleResult, BattleResult::Lose);
        EXPECT_EQ(end.chestReward, ChestType::None);
        // The pings a live client sends after it show the server the result has arrived.
        client.RoundTrip();
        client.RoundTrip();
        EXPECT_EQ(StoreTutorialStep(client, victory), CommandStatusCode::Invalid);
        EXPECT_EQ(StoreTutorialStep(client, victory + 1), CommandStatusCode::Invalid);
        EXPECT_LT(client.Profile().currentTutorialStep, victory);
    }
    ServerHarness restarted(FastOptions(folder.Path()));
    TestClient client(restarted.Port());
    client.ReadWelcome();
    const auto login = client.Login(identity).GetContent<LoginResponse>();
    ASSERT_EQ(login.status, ResponseCode::Successfull);
    EXPECT_LT(login.playerProfile->currentTutorialStep, victory) << "the first battle comes again";
    EXPECT_EQ(StoreTutorialStep(client, victory), CommandStatusCode::Invalid);

    client.SendRecord(ServerRoutes::StartBattle, Request(GameMode::Tutorial_1));
    client.Expect(ServerRoutes::StartBattle);
    client.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 0));
    const auto end = client.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd);
    EXPECT_EQ(end.battleResult, BattleResult::Win);
    EXPECT_EQ(end.chestReward, ChestType::Tutorial);
    EXPECT_EQ(end.trophyReward, 0);
    EXPECT_EQ(StoreTutorialStep(client, victory), CommandStatusCode::Succeeded);
    EXPECT_EQ(StoreTutorialStep(client, victory + 1), CommandStatusCode::Succeeded);
    EXPECT_EQ(client.Profile().currentTutorialStep, victory + 1);
    // The second battle's victory still waits for that battle.
    EXPECT_EQ(StoreTutorialStep(client, 22), CommandStatusCode::Invalid);
    client.RoundTrip();
    restarted.OnServer([](GameServer& game) { EXPECT_EQ(game.Battles().RoomCount(), 0u); });
}

TEST_F(BattleTest, ARecoveryLoginOutsideABattleIsAnOrdinaryLogin) {
    TestClient first(server->Port());
    const Identity identity = first.RegisterAndLogin();
    TestClient second(server->Port());
    second.ReadWelcome();
    const auto login = second.Login(identity, true, -1).GetContent<LoginResponse>();
    EXPECT_EQ(login.status, ResponseCode::Successfull);
    EXPECT_TRUE(login.playerProfile);
}

class PlayerBattleTest : public BattleTest {
protected:
    PlayerBattleTest() : BattleTest(10s) {}

    void SetUp() override {
        idA = a.RegisterAndLogin("Anne", "dev-a");
        b.RegisterAndLogin("Bart", "dev-b");
        hidA = *a.Profile().hid;
        hidB = *b.Profile().hid;
        a.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
        b.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP, 2));
        startA = a.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle);
        startB = b.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle);
    }

    // Both are asked to validate the battle; each answers with the result given.
    void AnswerValidation(BattleResult fromA, BattleResult fromB) {
        for (TestClient* client : {&a, &b}) {
            const auto question =
                client->ExpectRecord<BattleValidationRequest>(ServerRoutes::ValidateBattleResult);
            BattleValidationResponse answer;
            answer.battleId = question.battleId;
            answer.battleResult = client == &a ? fromA : fromB;
            client->SendRecord(ServerRoutes::ValidateBattleResult, answer);
        }
    }

    TestClient a{server->Port()};
    TestClient b{server->Port()};
    Identity idA;
    std::string hidA, hidB;
    StartBattleResponse startA, startB;
};

TEST_F(PlayerBattleTest, ARecoveryLoginGetsTheBattlePacketsAgainFromItsCount) {
    TestClient& first = a;
    const Identity identity = idA;
    BattleStream seen;
    ReadTicks(first, seen, 2);
    first.SendRecord(ServerRoutes::EventPacket, CardOrder(1, 200));
    ReadEvent(first, seen);
    ReadTicks(first, seen, 2);
    ASSERT_GE(seen.packets.size(), 5u);

    TestClient second(server->Port());
    second.ReadWelcome();
    const PacketRes login = second.Login(identity, true, 2);
    EXPECT_EQ(login.GetContent<LoginResponse>().status, ResponseCode::RecoverBattle);
    EXPECT_TRUE(first.ClosedByServer());  // the new connection takes the account over
    // Packet 2 onwards, byte for byte as the first connection got them, then the battle goes on.
    for (std::size_t i = 2; i < seen.packets.size(); ++i) {
        std::optional<PacketRes> again = second.Next();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->PacketType, seen.packets[i].PacketType) << i;
        EXPECT_EQ(again->Time, seen.packets[i].Time) << i;
        EXPECT_EQ(again->GetRaw(), seen.packets[i].GetRaw()) << i;
    }
    BattleStream more;
    ReadTicks(second, more, 1);
    EXPECT_GT(more.LastTick(), seen.LastTick());

    // Asking for a battle while this one runs puts the player back into it from the start.
    second.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
    const auto rejoin = second.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle);
    EXPECT_TRUE(rejoin.inRecoveryMode);
    EXPECT_EQ(rejoin.mode, GameMode::PVP);
    std::optional<PacketRes> firstAgain = second.Next();
    ASSERT_TRUE(firstAgain);
    EXPECT_EQ(firstAgain->PacketType, ServerRoutes::TimePacket);
    EXPECT_DOUBLE_EQ(firstAgain->Time, 120.0);
}

TEST_F(PlayerBattleTest, TwoWaitingPlayersMeetAndSeeEachOthersOrdersAsTheirs) {
    EXPECT_EQ(startA.mode, GameMode::PVP);
    EXPECT_EQ(startB.mode, GameMode::PVP);
    EXPECT_EQ(startA.yourProfile->hid, hidA);
    EXPECT_EQ(startA.theirProfile->hid, hidB);
    EXPECT_EQ(startA.theirProfile->selectedDeck, 2);
    EXPECT_EQ(startB.theirProfile->hid, hidA);
    // The start's order is the battle's frame: one player is side 0, the other side 1.
    EXPECT_EQ(startA.side + startB.side, 1);
    EXPECT_TRUE(startA.side == 0 || startA.side == 1);

    BattleStream streamA, streamB;
    ReadTicks(a, streamA, 2);
    a.SendRecord(ServerRoutes::EventPacket, CardOrder(4, 400));
    const BattleEvent mine = ReadEvent(a, streamA);
    const BattleEvent theirs = ReadEvent(b, streamB);
    EXPECT_EQ(mine.o, Owner::ours);
    EXPECT_EQ(theirs.o, Owner::theirs);
    EXPECT_EQ(mine.gid, theirs.gid);
    EXPECT_EQ(mine.tid, theirs.tid);
    EXPECT_EQ(mine.eid, theirs.eid);
    EXPECT_DOUBLE_EQ(mine.tm, theirs.tm);
    EXPECT_DOUBLE_EQ(theirs.tm, streamB.LastTick());

    BattleEmote emote;
    emote.emoteCode = "Laugh";
    a.SendRecord(ServerRoutes::BattleEmote, emote);
    EXPECT_EQ(b.ExpectRecord<BattleEmote>(ServerRoutes::BattleEmote).emoteCode, "Laugh");

    a.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 2, 0));
    b.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Lose, 0, 2));
    const auto endA = a.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd);
    const auto endB = b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd);
    EXPECT_EQ(endA.battleResult, BattleResult::Win);
    EXPECT_EQ(endB.battleResult, BattleResult::Lose);
    EXPECT_EQ(a.Profile().trophy, 30);
    const PlayerProfile bart = b.Profile();
    EXPECT_EQ(bart.trophy, 0);
    EXPECT_EQ(bart.numBotBattles, 0);
    EXPECT_EQ(bart.battlePassData->TotalLostCrowns, 2);
}

// A client that rejoins sends its unrelayed orders again: the room relays each numbered order
// once, under the sender's number for both players, and an unnumbered order gets a number of the
// room's.
TEST_F(PlayerBattleTest, ANumberedOrderSentAgainIsRelayedOnce) {
    BattleStream streamA, streamB;
    ReadTicks(a, streamA, 1);
    BattleEvent first = CardOrder(1, 200);
    first.eid = 1;
    BattleEvent second = CardOrder(2, 300);
    second.eid = 2;
    a.SendRecord(ServerRoutes::EventPacket, first);
    a.SendRecord(ServerRoutes::EventPacket, first);  // sent again after a rejoin
    a.SendRecord(ServerRoutes::EventPacket, second);
    a.SendRecord(ServerRoutes::EventPacket, first);  // and again, late
    a.SendRecord(ServerRoutes::EventPacket, CardOrder(3, 400));
    for (auto [client, stream] : {std::pair{&a, &streamA}, std::pair{&b, &streamB}}) {
        const BattleEvent one = ReadEvent(*client, *stream);
        const BattleEvent two = ReadEvent(*client, *stream);
        const BattleEvent three = ReadEvent(*client, *stream);
        EXPECT_EQ(one.gid, 1);
        EXPECT_EQ(one.eid, 1);
        EXPECT_EQ(two.gid, 2);
        EXPECT_EQ(two.eid, 2);
        EXPECT_EQ(three.gid, 3);
        EXPECT_GT(three.eid, 0);
    }
    // Nothing else was relayed: the next event is the other player's order.
    BattleEvent fromB = CardOrder(4, 200);
    fromB.eid = 1;  // numbers are per player
    b.SendRecord(ServerRoutes::EventPacket, fromB);
    const BattleEvent next = ReadEvent(a, streamA);
    EXPECT_EQ(next.gid, 4);
    EXPECT_EQ(next.o, Owner::theirs);
}

TEST_F(PlayerBattleTest, PlayersWhoDisagreeAreBothDesynchronised) {
    a.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 0));
    b.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 0));
    // Both are asked to validate; neither answers, and the unfinished battle cannot be replayed
    // to an end.
    EXPECT_EQ(a.ExpectRecord<BattleValidationRequest>(ServerRoutes::ValidateBattleResult).battleId,
              b.ExpectRecord<BattleValidationRequest>(ServerRoutes::ValidateBattleResult).battleId);
    EXPECT_EQ(a.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Desynch);
    EXPECT_EQ(b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Desynch);
    EXPECT_EQ(a.Profile().trophy, 0);
    EXPECT_EQ(b.Profile().numDesynchs, 1);
}

TEST_F(PlayerBattleTest, ALoneReportStandsWhenTheOtherPlayerNeverReports) {
    a.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Lose, 1, 3));
    // The server waits a while for the second report, asks both to validate, then settles both.
    a.Expect(ServerRoutes::ValidateBattleResult);
    b.Expect(ServerRoutes::ValidateBattleResult);
    EXPECT_EQ(b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Win);
    EXPECT_EQ(a.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Lose);
    const PlayerProfile bart = b.Profile();
    EXPECT_EQ(bart.trophy, 30);
    EXPECT_EQ(bart.battlePassData->Crown, 3);  // the crowns the reporter lost
}

// A win claimed while the battle is still on: the other player, asked to validate, answers that
// it is still fighting, and the replay finds no end, so the claim does not stand.
TEST_F(PlayerBattleTest, ALoneClaimWhileTheOtherPlayerIsStillFightingIsRefused) {
    a.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 0));
    AnswerValidation(BattleResult::Win, BattleResult::InGame);
    EXPECT_EQ(a.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Desynch);
    EXPECT_EQ(b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Desynch);
    const PlayerProfile anne = a.Profile();
    EXPECT_EQ(anne.trophy, 0);
    EXPECT_EQ(anne.battlePassData->Crown, 0);
    EXPECT_EQ(anne.numDesynchs, 1);
    EXPECT_EQ(b.Profile().trophy, 0);
}

// Results that agree with crowns that do not: the validation answers end the wait at once, and
// with no replay to decide, each player gets only the crowns the other granted.
TEST_F(PlayerBattleTest, CrownsTheTwoReportsDoNotAgreeOnAreNotGrantedOnOneWord) {
    a.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 0));
    b.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Lose, 0, 1));
    AnswerValidation(BattleResult::Win, BattleResult::Lose);
    EXPECT_EQ(a.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Win);
    EXPECT_EQ(b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Lose);
    EXPECT_EQ(a.Profile().battlePassData->Crown, 1);
    EXPECT_EQ(b.Profile().battlePassData->TotalLostCrowns, 1);
}

TEST_F(PlayerBattleTest, ChatLinesReachBothPlayersAndArePolledByIndex) {
    SendChatLineRequest line;
    line.t = "ahoy";
    a.SendRecord(ServerRoutes::SendChat, line);
    const auto own = a.ExpectRecord<UpdateChatResponse>(ServerRoutes::UpdateChat);
    EXPECT_EQ(own.t, "ahoy");
    EXPECT_EQ(own.n, "Anne");
    EXPECT_EQ(own.i, 1);
    line.t = std::string("bad\x01line");
    b.SendRecord(ServerRoutes::SendChat, line);
    line.t = "ho";
    b.SendRecord(ServerRoutes::SendChat, line);
    const auto first = b.ExpectRecord<UpdateChatResponse>(ServerRoutes::UpdateChat);
    EXPECT_EQ(first.t, "ahoy");
    EXPECT_EQ(first.i, 1);
    for (TestClient* client : {&a, &b}) {
        const auto second = client->ExpectRecord<UpdateChatResponse>(ServerRoutes::UpdateChat);
        EXPECT_EQ(second.t, "ho");
        EXPECT_EQ(second.n, "Bart");
        EXPECT_EQ(second.i, 2);
    }
    UpdateChatRequest poll;
    poll.i = 1;
    a.SendRecord(ServerRoutes::UpdateChat, poll);
    EXPECT_EQ(a.ExpectRecord<UpdateChatResponse>(ServerRoutes::UpdateChat).i, 2);
    poll.i = 2;
    a.SendRecord(ServerRoutes::UpdateChat, poll);
    a.RoundTrip();  // nothing newer than line 2
}

class MatchWaitTest : public BattleTest {
protected:
    MatchWaitTest() : BattleTest(30ms) {}
};

TEST_F(MatchWaitTest, ALonePlayerGetsTheBotAfterTheWait) {
    TestClient client(server->Port());
    client.RegisterAndLogin();
    client.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
    EXPECT_EQ(client.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle).mode, GameMode::PVE);
}

class LongWaitTest : public BattleTest {
protected:
    LongWaitTest() : BattleTest(60s) {}
};

TEST_F(LongWaitTest, APlayerWhoLeavesTheWaitIsNotMatched) {
    TestClient a(server->Port());
    const Identity anne = a.RegisterAndLogin("Anne", "dev-a");
    a.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
    a.SendRecord(ServerRoutes::DontStartBattle, DontStartBattleRequest{});
    a.Expect(ServerRoutes::DontStartBattle);

    TestClient b(server->Port());
    const Identity bart = b.RegisterAndLogin("Bart", "dev-b");
    b.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
    b.RoundTrip();
    server->OnServer([&](GameServer& game) {
        EXPECT_FALSE(game.Battles().IsWaiting(anne.userId));
        EXPECT_TRUE(game.Battles().IsWaiting(bart.userId));
        EXPECT_EQ(game.Battles().RoomCount(), 0u);
    });
    // A closed connection leaves the wait too.
    b.SendRaw(std::vector<std::uint8_t>{0, 0, 0, 0});
    EXPECT_TRUE(b.ClosedByServer());
    a.RoundTrip();
    server->OnServer([&](GameServer& game) { EXPECT_FALSE(game.Battles().IsWaiting(bart.userId)); });
}

// A result whose link dies right after the battle's end: the server keeps it until the client
// is known to have it (two pings after it on one connection) and sends it after each login.
TEST_F(PlayerBattleTest, AResultLostWithTheLinkComesAfterTheNextLoginsUntilTheClientHasIt) {
    // Anne reports and her link dies at once: whether her report or Bart's settles the battle, and
    // whether her connection is gone or dying then, she never reads the result.
    a.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 1));
    a.Cut();
    b.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Lose, 1, 3));
    EXPECT_EQ(b.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult, BattleResult::Lose);

    const auto loginAndResult = [&](TestClient& client, bool recovery) {
        client.ReadWelcome();
        EXPECT_EQ(client.Login(idA, recovery).GetContent<LoginResponse>().status, ResponseCode::Successfull);
        const auto end = client.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd);
        EXPECT_EQ(end.battleResult, BattleResult::Win);
        EXPECT_EQ(end.trophyReward, 30);
    };
    {
        // The client's own recovery login after its ping time-out, and the ordinary login of the
        // login scene it goes to when no result comes: both get the result, credited once.
        TestClient recovered(server->Port());
        loginAndResult(recovered, true);
        TestClient fresh(server->Port());
        loginAndResult(fresh, false);
        EXPECT_EQ(fresh.Profile().trophy, 30);
        fresh.RoundTrip();  // one ping is no proof: the answer may be read before the result
    }
    // Kept on disk across a restart.
    server.reset();
    server = std::make_unique<ServerHarness>(options);
    {
        TestClient again(server->Port());
        loginAndResult(again, false);
        again.RoundTrip();
        again.RoundTrip();
        server->OnServer([&](GameServer& game) {
            EXPECT_FALSE(game.Accounts().FindByUserId(idA.userId)->undeliveredResult);
        });
    }
    TestClient later(server->Port());
    later.ReadWelcome();
    later.Login(idA);
    later.RoundTrip();  // fails on any frame but the ping's answer
    const PlayerProfile anne = later.Profile();
    EXPECT_EQ(anne.trophy, 30);
    EXPECT_EQ(anne.numBattles, 1);
}

TEST_F(BattleTest, AResultNotYetDeliveredIsDroppedWhenThePlayerStartsAnotherBattle) {
    Identity identity;
    {
        TestClient client(server->Port());
        identity = client.RegisterAndLogin();
        client.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
        client.Expect(ServerRoutes::StartBattle);
        client.SendRecord(ServerRoutes::BattleEnd, End(BattleResult::Win, 3, 0));
        client.Expect(ServerRoutes::BattleEnd);  // read, but never proven with pings
    }
    TestClient next(server->Port());
    next.ReadWelcome();
    next.Login(identity);
    next.Expect(ServerRoutes::BattleEnd);
    // A new battle's start: the old result would end it on the client.
    next.SendRecord(ServerRoutes::StartBattle, Request(GameMode::PVP));
    next.Expect(ServerRoutes::StartBattle);
    TestClient last(server->Port());
    last.ReadWelcome();
    last.Login(identity);
    last.RoundTrip();
    EXPECT_EQ(last.Profile().trophy, 30);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
