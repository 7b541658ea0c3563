/*
 * Runs one battle from its start to its settled result, for two players or for one against the
 * bot. In a ticked room a timer sends time frames, and orders are checked, stamped with the battle
 * time and relayed between them; what each player receives is also kept, to resend after a lost
 * connection and to replay for a verdict. The end comes from the players' reports, or from Decide
 * when they disagree, fall silent or run out of time. All ways to a result meet in Settle, which
 * sets done_, and most other calls then do nothing. The room must be owned by a shared_ptr before
 * Begin is called.
 */
#include "server/battle/BattleRoom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "server/ServerLog.h"
#include "server/battle/BattleReferee.h"
#include "shared/net/Frames.h"
#include "shared/net/records/ChatRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxServer {
namespace {

using namespace CxShared;
using CxClient::BattleEvent;
using CxClient::EventType;
using Serialization::Serializer;

// Bounds of a card order as a client may send it: a deck index and a target code (an item index,
// the unit target 100 or a tower socket 200, 300, 400).
constexpr std::int32_t kMaxDeckIndex = 64;
// Exclusive, as is the bound on the deck index: the highest target code accepted is 999.
constexpr std::int32_t kMaxTargetCode = 1000;
// Multiplied by the number of players and counted for the room as a whole, so two players share
// 4000 orders.
constexpr int kMaxOrdersPerPlayer = 2000;
// Chat lines are kept as frames until the room goes, so their number needs a bound.
constexpr std::size_t kMaxChatLines = 200;

BattleResult Opposite(BattleResult result) {
    switch (result) {
        case BattleResult::Win:
            return BattleResult::Lose;
        case BattleResult::Lose:
            return BattleResult::Win;
        case BattleResult::Draw:
            return BattleResult::Draw;
        // A result with no opposite, such as a battle still in progress, gives the other side
        // Desynch.
        default:
            return BattleResult::Desynch;
    }
}

// Desynch agrees with nothing, not even with another Desynch, so two such reports go on to
// validation.
bool Agree(BattleResult a, BattleResult b) {
    return (a == BattleResult::Draw && b == BattleResult::Draw) ||
           (a == BattleResult::Win && b == BattleResult::Lose) ||
           (a == BattleResult::Lose && b == BattleResult::Win);
}

// Two reports of one battle: opposite results, and each one's crowns the other's seen from its side.
bool Agree(const BattleEndRequest& a, const BattleEndRequest& b) {
    // A win with crowns 2-1 agrees with a loss with crowns 1-2.
    return Agree(a.result, b.result) && a.gainedCrowns == b.lostCrowns && a.lostCrowns == b.gainedCrowns;
}

std::string Describe(const BattleEndRequest& report) {
    return std::to_string(static_cast<int>(report.result)) + " " + std::to_string(report.gainedCrowns) + "-" +
           std::to_string(report.lostCrowns);
}

}  // namespace

// Takes one or two players, and their order is fixed from here on: it decides the sides, and
// results and crowns are matched to players by index. The timers stay idle until they are armed.
BattleRoom::BattleRoom(asio::io_context& io, const ServerOptions& options, BattleHost& host, std::string id,
                       GameMode mode, bool ticked, std::vector<Player> players, FinishedHandler finished)
    : io_(io),
      options_(options),
      host_(host),
      id_(std::move(id)),
      mode_(mode),
      ticked_(ticked),
      players_(std::move(players)),
      finished_(std::move(finished)),
      tickTimer_(io),
      reportTimer_(io) {}

BattleRoom::Player* BattleRoom::Find(const std::string& userId) {
    for (Player& player : players_) {
        if (player.userId == userId)
            return &player;
    }
    return nullptr;
}

// Builds the start message as one player sees it. The side is found by comparing addresses, so
// player must be an element of players_ and not a copy.
StartBattleResponse BattleRoom::StartFor(const Player& player, bool recovery) {
    StartBattleResponse response;
    response.status = ResponseCode::Successfull;
    response.mode = mode_;
    response.inRecoveryMode = recovery;
    response.yourProfile = host_.BattleProfile(player.userId, player.deckId).value_or(PlayerProfile{});
    // Stays null in a room of one, and the bot's record is then used as the opponent's.
    const Player* rival = nullptr;
    for (const Player& other : players_) {
        if (other.userId != player.userId)
            rival = &other;
    }
    response.theirProfile = rival
                                ? host_.BattleProfile(rival->userId, rival->deckId).value_or(PlayerProfile{})
                                : host_.BotProfile();
    // The order of the room's players is the battle's frame: the first is side 0.
    response.side = &player == &players_.front() ? 0 : 1;
    if (recovery && player.startOurs && player.startTheirs) {
        // A rejoining client must rebuild the battle that started, not one from the records as
        // they are now (a login in between changes them).
        response.yourProfile = player.startOurs;
        response.theirProfile = player.startTheirs;
    }
    return response;
}

void BattleRoom::Begin() {
    for (Player& player : players_) {
        const StartBattleResponse start = StartFor(player, false);
        // Both records are kept even for a player who is not connected: a rejoin and the referee's
        // replay need the battle as it started.
        player.startOurs = start.yourProfile;
        player.startTheirs = start.theirProfile;
        // A client id of 0 means that the player has no open connection.
        if (player.clientId == 0)
            continue;
        host_.BattleBegun(player.userId, mode_);
        host_.SendFrame(player.clientId,
                        BuildResponseFrame(ServerRoutes::StartBattle, ResStatusCode::Successfull,
                                           Serializer::ToJson(start), 0));
    }
    ServerLog::Info("Battle {} started: mode {}, {} player(s){}", id_, static_cast<int>(mode_),
                    players_.size(), ticked_ ? ", ticked" : ", offline against the bot");
    // An offline battle runs on the client alone. No timer is started here, and the room waits for
    // the player's report.
    if (!ticked_)
        return;
    nextTick_ = std::chrono::steady_clock::now() + options_.battleStartDelay;
    tickTimer_.expires_at(nextTick_);
    // The handler holds a weak pointer, so a waiting timer does not keep the room alive. done_ is
    // checked as well as ec because cancelling cannot recall a handler that is already queued.
    tickTimer_.async_wait([weak = weak_from_this()](std::error_code ec) {
        if (auto self = weak.lock(); self && !ec && !self->done_)
            self->Tick();
    });
}

void BattleRoom::ScheduleTick() {
    // Counted from the last due time and not from now, so delays do not add up: if a 120 ms tick
    // runs 30 ms late, the next one comes after 90 ms.
    nextTick_ += options_.tickInterval;
    tickTimer_.expires_at(nextTick_);
    tickTimer_.async_wait([weak = weak_from_this()](std::error_code ec) {
        if (auto self = weak.lock(); self && !ec && !self->done_)
            self->Tick();
    });
}

void BattleRoom::Tick() {
    ++ticks_;
    // Derived from the tick count and the fixed step, whatever the wall clock did: tick 10 is 1200
    // ms with the default step.
    battleTime_ = ticks_ * options_.tickStepMs;
    // Built once, so both players are sent and have stored the same bytes for a tick.
    const std::vector<std::uint8_t> frame = BuildTimeFrame(ResStatusCode::Successfull, battleTime_, 0);
    bool anyoneConnected = false;
    for (Player& player : players_) {
        anyoneConnected = anyoneConnected || player.clientId != 0;
        Deliver(player, frame);
    }
    // Any connected player resets the count, so only an unbroken stretch without players abandons
    // the battle: 250 ticks of 120 ms are 30 seconds.
    ticksAlone_ = anyoneConnected ? 0 : ticksAlone_ + 1;
    if (ticksAlone_ >= options_.abandonTicks || ticks_ >= options_.maxBattleTicks) {
        ServerLog::Info("Battle {} {}", id_,
                        ticksAlone_ >= options_.abandonTicks ? "abandoned: no player connected"
                                                             : "ran out of time without a result");
        if (players_.size() == 2) {
            Decide();  // the packets may still tell who won
        } else {
            // A lone player's battle has no second stream to compare, so without a report it ends
            // as Desynch.
            Settle(std::vector<BattleResult>(players_.size(), BattleResult::Desynch));
        }
        return;
    }
    // Reached only while the battle goes on; the branch above has settled it and must not arm the
    // timer again.
    ScheduleTick();
}

// The one way for ticks and orders to reach a player. The frame is stored whether or not it could
// be sent, and the order of the stored frames is the order in which the battle is resent and
// replayed, so a battle packet that went around this would be missing from both.
void BattleRoom::Deliver(Player& player, std::vector<std::uint8_t> frame) {
    if (player.clientId != 0)
        host_.SendFrame(player.clientId, frame);
    // Moved only after the send above, which still needs the bytes.
    player.packets.push_back(std::move(frame));
}

// Checks a client's order and relays it to both sides, the sender included: the sender's stored
// stream needs it too.
void BattleRoom::Order(const std::string& userId, BattleEvent order) {
    Player* sender = Find(userId);
    if (!sender || done_ || !ticked_)
        return;
    // Everything is checked before any state changes, so a refused order uses up neither a number
    // nor a place under the order limit. A value that is not a finite number is refused as well.
    if (order.t != EventType::OrderAction || order.gid < 0 || order.gid >= kMaxDeckIndex || order.tid < 0 ||
        order.tid >= kMaxTargetCode || !std::isfinite(order.v)) {
        ServerLog::Info("Battle {}: order of client {} refused (kind {}, card {}, target {})", id_,
                        sender->clientId, static_cast<int>(order.t), order.gid, order.tid);
        return;
    }
    if (order.eid > 0) {
        // A client's own numbers must rise, which drops orders sent again after a reconnect. After
        // 7, another 7 or a 5 is dropped, while 9 is taken: gaps are allowed.
        if (order.eid <= sender->lastOrderNumber) {
            ServerLog::Info("Battle {}: order {} of client {} arrived again and is dropped", id_, order.eid,
                            sender->clientId);
            return;
        }
        sender->lastOrderNumber = order.eid;
    }
    // Past the limit, orders are dropped without a log line, so a flood of them does not fill the
    // log.
    if (++orders_ > kMaxOrdersPerPlayer * static_cast<int>(players_.size()))
        return;
    // Due at the time of the last tick sent: it runs at the next tick on every client.
    order.tm = battleTime_;
    // An order that came without a number gets one from the room.
    if (order.eid <= 0)
        order.eid = nextEventId_++;
    for (Player& player : players_) {
        // Each player gets a copy of its own because the owner is relative: the same order is ours
        // to its sender and theirs to the rival.
        BattleEvent relayed = order;
        relayed.o = player.userId == userId ? Owner::ours : Owner::theirs;
        Deliver(player, BuildResponseFrame(ServerRoutes::EventPacket, ResStatusCode::Successfull,
                                           Serializer::ToJson(relayed), 0));
    }
}

// Passes the body on as it came, to the other player only. Emotes are not stored, so a player who
// is away misses them and the replay does not see them.
void BattleRoom::Emote(const std::string& userId, const std::string& body) {
    if (done_ || !Find(userId))
        return;
    for (const Player& player : players_) {
        if (player.userId != userId && player.clientId != 0) {
            host_.SendFrame(player.clientId, BuildResponseFrame(ServerRoutes::BattleEmote,
                                                                ResStatusCode::Successfull, body, 0));
        }
    }
}

// Stores the line as a finished frame and sends it to everyone connected, the writer included.
// Chat is kept apart from the battle packets, so it does not disturb the replay.
void BattleRoom::PostChat(const std::string& userId, const std::string& name, const std::string& text) {
    if (done_ || !Find(userId) || chat_.size() >= kMaxChatLines)
        return;
    UpdateChatResponse line;
    line.t = text;
    line.n = name;
    line.i = static_cast<int>(chat_.size()) + 1;  // from 1: a client that holds nothing asks after 0
    chat_.push_back(BuildResponseFrame(ServerRoutes::UpdateChat, ResStatusCode::Successfull,
                                       Serializer::ToJson(line), 0));
    for (const Player& player : players_) {
        if (player.clientId != 0)
            host_.SendFrame(player.clientId, chat_.back());
    }
}

void BattleRoom::SendChatAfter(const std::string& userId, int index) {
    const Player* player = Find(userId);
    if (!player || player->clientId == 0)
        return;
    const std::size_t from = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(chat_.size())));
    for (std::size_t i = from; i < chat_.size(); ++i)
        host_.SendFrame(player->clientId, chat_[i]);
}

void BattleRoom::Report(const std::string& userId, const BattleEndRequest& report) {
    Player* player = Find(userId);
    // A player's first report stands; later ones are ignored, so a client cannot change its mind
    // once the other has reported.
    if (!player || done_ || player->report)
        return;
    player->report = report;
    SettleWhenReady();
}

// Settles at once when the reports suffice, and otherwise arranges for the missing or disputed
// part. A second report may also arrive while validation is under way, and if it agrees with the
// first the battle is settled without waiting further.
void BattleRoom::SettleWhenReady() {
    std::vector<const Player*> reported;
    for (const Player& player : players_) {
        if (player.report)
            reported.push_back(&player);
    }
    if (reported.size() == players_.size()) {
        if (players_.size() == 1) {
            // Against the bot there is nobody to contradict the player, so the reported result is
            // used as it is.
            Settle({players_[0].report->result});
        } else {
            const BattleEndRequest& a = *players_[0].report;
            const BattleEndRequest& b = *players_[1].report;
            if (Agree(a, b)) {
                // This check only writes to the log; the agreed result is settled whatever it
                // finds.
                if (options_.replayAgreedBattles)
                    CheckAgreedReports(a, b);
                Settle({a.result, b.result});
            } else {
                ServerLog::Info("Battle {}: the players disagree: client {} reports {}, client {} reports {}",
                                id_, players_[0].clientId, Describe(a), players_[1].clientId, Describe(b));
                AskValidation();
            }
        }
        return;
    }
    if (reportTimerRunning_)
        return;
    // One of two has reported: the other gets a while to agree, then the reported result stands.
    reportTimerRunning_ = true;
    reportTimer_.expires_after(options_.secondReportWait);
    // Running out of time does not settle the battle by itself: the connected clients are asked
    // first, and Decide then weighs the lone report.
    reportTimer_.async_wait([weak = weak_from_this()](std::error_code ec) {
        if (auto self = weak.lock(); self && !ec && !self->done_)
            self->AskValidation();
    });
}

void BattleRoom::AskValidation() {
    // Two reports that disagree after validation has begun end up here, and the wait already
    // running goes on.
    if (validating_ || done_)
        return;
    validating_ = true;
    // The same timer serves both waits, so the wait for the second report has to end before the
    // one for the answers begins.
    reportTimer_.cancel();
    BattleValidationRequest question;
    question.battleId = id_;
    const std::vector<std::uint8_t> frame = BuildResponseFrame(
        ServerRoutes::ValidateBattleResult, ResStatusCode::Successfull, Serializer::ToJson(question), 0);
    int asked = 0;
    for (const Player& player : players_) {
        if (player.clientId == 0)
            continue;
        host_.SendFrame(player.clientId, frame);
        ++asked;
    }
    ServerLog::Info("Battle {}: asked {} client(s) to validate", id_, asked);
    // With nobody to ask, waiting would bring no answer.
    if (asked == 0) {
        Decide();
        return;
    }
    reportTimer_.expires_after(options_.validationWait);
    reportTimer_.async_wait([weak = weak_from_this()](std::error_code ec) {
        if (auto self = weak.lock(); self && !ec && !self->done_)
            self->Decide();
    });
}

void BattleRoom::Validation(const std::string& userId, const BattleValidationResponse& answer) {
    Player* player = Find(userId);
    if (!player || done_ || !validating_ || player->validation)
        return;
    // An answer about another battle does not count as this player's answer, so a right one can
    // still follow.
    if (answer.battleId.value_or("") != id_) {
        ServerLog::Info("Battle {}: client {} answers for another battle", id_, player->clientId);
        return;
    }
    player->validation = answer;
    ServerLog::Info("Battle {}: client {} validates {}", id_, player->clientId,
                    static_cast<int>(answer.battleResult));
    // A player without a connection is not waited for. One who drops out after the other has
    // answered does not trigger this check; the timer then ends the wait.
    const bool all = std::all_of(players_.begin(), players_.end(),
                                 [](const Player& p) { return p.validation.has_value() || p.clientId == 0; });
    if (all) {
        reportTimer_.cancel();
        Decide();
    }
}

// The index serves as the side, as in StartFor, so each replay runs from the side its client
// played. The views point into players_ and are good only while the room and its stored packets
// stay unchanged.
std::vector<RefereeView> BattleRoom::RefereeViews() const {
    std::vector<RefereeView> views;
    for (std::size_t i = 0; i < players_.size(); ++i) {
        const Player& player = players_[i];
        views.push_back(RefereeView{player.startOurs.value_or(PlayerProfile{}),
                                    player.startTheirs.value_or(PlayerProfile{}), &player.packets,
                                    static_cast<int>(i)});
    }
    return views;
}

void BattleRoom::CheckAgreedReports(const BattleEndRequest& a, const BattleEndRequest& b) {
    std::int64_t divergent = -1;
    const auto verdict = BattleReferee::Judge(host_.Param(), mode_, RefereeViews(), &divergent);
    // Stricter than the verdict alone: the two streams must also match on every tick hash
    // compared, so divergent has to be still -1.
    const bool agrees = verdict && verdict->size() == 2 && divergent < 0 &&
                        (*verdict)[0].result == a.result && (*verdict)[0].gainedCrowns == a.gainedCrowns &&
                        (*verdict)[0].lostCrowns == a.lostCrowns && (*verdict)[1].result == b.result &&
                        (*verdict)[1].gainedCrowns == b.gainedCrowns &&
                        (*verdict)[1].lostCrowns == b.lostCrowns;
    if (agrees) {
        ServerLog::Info("Battle {}: the server's replay agrees with both reports, the streams on every tick",
                        id_);
    } else {
        ServerLog::Info(
            "Battle {}: the server's replay does not agree with the reports ({}){}", id_,
            verdict ? "another outcome" : "no outcome",
            divergent < 0 ? std::string() : ", the streams differ from tick " + std::to_string(divergent));
    }
}

// Tries the evidence from strongest to weakest: the server's replay, two reports with matching
// results, then a lone report. If none of them stands, every player gets Desynch.
void BattleRoom::Decide() {
    if (done_)
        return;
    const std::vector<RefereeView> views = RefereeViews();
    std::int64_t divergent = -1;
    // The referee judges only two views, so a room of one always goes on to the reports. divergent
    // may be set even when there is no verdict, and the log line below uses it.
    if (const auto verdict = BattleReferee::Judge(host_.Param(), mode_, views, &divergent)) {
        std::vector<BattleResult> results;
        std::vector<Crowns> crowns;
        for (const RefereeOutcome& outcome : *verdict) {
            results.push_back(outcome.result);
            crowns.push_back({outcome.gainedCrowns, outcome.lostCrowns});
        }
        const RefereeOutcome& first = verdict->front();
        ServerLog::Info(
            "Battle {}: settled by the server's replay: client {} {} {}-{}, hulls {:.4f} and {:.4f}{}", id_,
            players_[0].clientId, static_cast<int>(first.result), first.gainedCrowns, first.lostCrowns,
            first.ourHull, first.theirHull,
            divergent < 0 ? std::string(", the two streams agree on every tick")
                          : ", the streams differ from tick " + std::to_string(divergent));
        // Passing the crowns makes Settle use the replay's counts in place of the reported ones.
        Settle(results, &crowns);
        return;
    }
    if (players_.size() == 2) {
        ServerLog::Info("Battle {}: the server's replay cannot decide{}", id_,
                        divergent < 0 ? std::string()
                                      : " (the streams differ from tick " + std::to_string(divergent) + ")");
    }
    // With two reports this is the last one, but it is used as evidence only when a single player
    // has reported.
    const Player* reporter = nullptr;
    for (const Player& player : players_) {
        if (player.report)
            reporter = &player;
    }
    const bool bothReported =
        std::all_of(players_.begin(), players_.end(), [](const Player& p) { return p.report.has_value(); });
    if (bothReported && players_.size() == 2 &&
        Agree(players_[0].report->result, players_[1].report->result)) {
        // The results agree, the crowns do not: each gets only what the other granted.
        const BattleEndRequest& a = *players_[0].report;
        const BattleEndRequest& b = *players_[1].report;
        // If a reports a win with 3-1 and b a loss with 1-2, a gets 2-1 and b gets 1-2: the third
        // crown, which b did not grant, is dropped for both.
        const std::vector<Crowns> crowns{
            {std::min(a.gainedCrowns, b.lostCrowns), std::min(a.lostCrowns, b.gainedCrowns)},
            {std::min(b.gainedCrowns, a.lostCrowns), std::min(b.lostCrowns, a.gainedCrowns)}};
        Settle({a.result, b.result}, &crowns);
        return;
    }
    // A lone report the replay cannot confirm, while the other player answers that its battle is
    // still on, claims an end that has not come: it is refused like two reports that disagree.
    const bool otherStillPlaying =
        reporter && std::any_of(players_.begin(), players_.end(), [](const Player& p) {
            return !p.report && p.validation && p.validation->battleResult == BattleResult::InGame;
        });
    std::vector<BattleResult> results;
    for (const Player& player : players_) {
        // Two reports that reach this point contradict each other, so neither is used.
        if (bothReported || !reporter || otherStillPlaying) {
            results.push_back(BattleResult::Desynch);  // no report to go by, or none that stands
        } else {
            // The reporter gets its own result and the silent player the opposite one: a lone win
            // makes the other a loser.
            results.push_back(player.report ? player.report->result : Opposite(reporter->report->result));
        }
    }
    Settle(results);
}

// Takes one result per player, in the order of players_, and must run once per battle, which its
// callers ensure through done_. Crowns that are passed in go before the reported ones.
void BattleRoom::Settle(const std::vector<BattleResult>& results, const std::vector<Crowns>* crowns) {
    // Set before anything else, so that timer handlers already queued, late reports and further
    // orders find the battle closed.
    done_ = true;
    tickTimer_.cancel();
    reportTimer_.cancel();
    const bool againstBot = players_.size() == 1;
    for (std::size_t i = 0; i < players_.size(); ++i) {
        Player& player = players_[i];
        int gained = 0;
        int lost = 0;
        if (crowns) {
            gained = (*crowns)[i].gained;
            lost = (*crowns)[i].lost;
        } else if (player.report) {
            gained = player.report->gainedCrowns;
            lost = player.report->lostCrowns;
        } else if (players_.size() == 2 && players_[1 - i].report) {
            // Without a report of their own, players get the other's crowns turned round: a
            // rival's 2-1 becomes 1-2.
            gained = players_[1 - i].report->lostCrowns;
            lost = players_[1 - i].report->gainedCrowns;
        }
        // The record is settled for a player who is away too; only the sending below depends on a
        // connection.
        const BattleEndResponse response =
            host_.Settle(player.userId, mode_, results[i], gained, lost, againstBot);
        ServerLog::Info("Battle {}: client {} result {}", id_, player.clientId,
                        static_cast<int>(response.battleResult));
        if (player.clientId != 0)
            host_.SendResult(player.userId, player.clientId, response);
    }
    // The owner drops the room after this call has returned.
    asio::post(io_, [self = shared_from_this()] {
        if (self->finished_)
            self->finished_(*self);
    });
}

// The player stays in the room: packets go on being stored, and ticks without anyone connected
// begin to count towards abandonment.
void BattleRoom::Detach(const std::string& userId) {
    if (Player* player = Find(userId))
        player->clientId = 0;
}

void BattleRoom::Attach(const std::string& userId, std::int32_t clientId, int fromIndex) {
    Player* player = Find(userId);
    if (!player || done_)
        return;
    player->clientId = clientId;
    // fromIndex is the number of packets the client already has: with 40 stored and 38 held,
    // packets 38 and 39 are sent. Values outside the range are brought to its nearest end.
    const std::size_t from =
        static_cast<std::size_t>(std::clamp(fromIndex, 0, static_cast<int>(player->packets.size())));
    ServerLog::Info("Battle {}: client {} rejoins from packet {} of {}", id_, clientId, from,
                    player->packets.size());
    // Sent directly and not through Deliver, which would store each packet a second time and spoil
    // the replay.
    for (std::size_t i = from; i < player->packets.size(); ++i)
        host_.SendFrame(clientId, player->packets[i]);
}

void BattleRoom::Rejoin(const std::string& userId, std::int32_t clientId) {
    Player* player = Find(userId);
    if (!player || done_)
        return;
    // The start message has to come first, since the client builds the battle from it before it
    // can apply the packets, which are then sent from the very first.
    host_.SendFrame(clientId, BuildResponseFrame(ServerRoutes::StartBattle, ResStatusCode::Successfull,
                                                 Serializer::ToJson(StartFor(*player, true)), 0));
    Attach(userId, clientId, 0);
}

// Ends the room without a result: nothing is settled or sent, and the finished handler is not
// called, so the caller has to drop the room itself.
void BattleRoom::Abort() {
    done_ = true;
    tickTimer_.cancel();
    reportTimer_.cancel();
}

}  // namespace Korvane::CxServer
