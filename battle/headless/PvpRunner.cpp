/*
 * Plays one online battle on two client states in lockstep and compares what they computed. Each
 * frame both clients get the same server tick, then each bot decides and its client updates and is
 * hashed, then the orders given are stamped and relayed to both. Whatever a client receives passes
 * through one function that also appends it to that side's recording. The clients meet only
 * through the relay and the generator that seeds both bots, so the fixed order, side 0 before side
 * 1, is part of what makes a run repeatable.
 */
#include "battle/headless/PvpRunner.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/BattleState.h"
#include "battle/BattleStateHash.h"
#include "battle/BoardModel.h"
#include "battle/NetCtrlBattle.h"
#include "battle/OfflineBot.h"
#include "battle/Ship.h"
#include "battle/headless/BattleRunner.h"
#include "battle/headless/HeadlessServices.h"

namespace Korvane::CxClient {

namespace {

// One client of the battle: its state, its services and its bot.
struct Client {
    // The state takes pointers to the other members, so clock, board and log must be declared, and
    // so constructed, before it.
    Client(const GameParam& param, std::int32_t seed, double startClock)
        : clock(startClock, seed), state(param, Services()) {}

    // The pointers lead into this object, which must therefore stay at one address; Run keeps each
    // Client on the heap for that.
    BattleServices Services() {
        BattleServices services;
        services.board = &board;
        services.clock = &clock;
        services.log = &log;
        return services;
    }

    VirtualClock clock;
    HeadlessBoard board;
    CollectingLog log;
    BattleState state;
    OfflineBot bot{Owner::ours};
    std::vector<BattleEvent> sent;  // orders given this frame, not yet relayed
    // The value of ticksRun when the last hash was taken.
    std::int64_t ticksSeen = 0;
};

// An owner that is neither side comes back unchanged, so such a loser has to be the same in both
// results.
Owner Other(Owner o) {
    if (o == Owner::ours)
        return Owner::theirs;
    if (o == Owner::theirs)
        return Owner::ours;
    return o;
}

}  // namespace

PvpRunner::PvpRunner(GameParam param, PlayerProfile first, PlayerProfile second)
    : param_(std::move(param)), profiles_{std::move(first), std::move(second)} {
    // An empty enemy route counts as missing. Without a route of ours there is nothing to mirror
    // and both stay as they are.
    if (param_.pirateRoutePointsOurs &&
        (!param_.pirateRoutePointsTheirs || param_.pirateRoutePointsTheirs->empty())) {
        param_.pirateRoutePointsTheirs = BoardModel::MirrorRoute(*param_.pirateRoutePointsOurs);
    }
}

std::int64_t PvpRunner::FirstDivergentTick(const std::vector<std::string>& a,
                                           const std::vector<std::string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return static_cast<std::int64_t>(i);
    }
    // When one list is a prefix of the other, the shorter length is the answer: 5 and 7 hashes
    // with the first 5 equal give 5.
    return a.size() == b.size() ? -1 : static_cast<std::int64_t>(n);
}

// Side 1's hulls, crowns and loser are swapped before comparing, but the final hash is compared
// directly, so it must not depend on whose view the state has.
bool PvpRunner::SameOutcome(const BattleRunResult& side0, const BattleRunResult& side1) {
    return side0.ended == side1.ended && side0.loser == Other(side1.loser) &&
           side0.ourHull == side1.theirHull && side0.theirHull == side1.ourHull &&
           side0.gainedCrowns == side1.lostCrowns && side0.lostCrowns == side1.gainedCrowns &&
           side0.endTime == side1.endTime && side0.finalHash == side1.finalHash;
}

PvpRunReport PvpRunner::Run(const PvpRunOptions& options) const {
    // The isfinite checks are needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(options.frameMs) || options.frameMs <= 0 || options.frameMs > 60000 ||
        !std::isfinite(options.tickMs) || options.tickMs <= 0 || options.tickMs > 60000) {
        throw std::invalid_argument("the frame and tick times must be in (0, 60000] ms");
    }
    if (options.maxFrames < 0 || options.maxFrames > BattleRunner::MaxFrames) {
        throw std::invalid_argument("the frame limit must be in [0, 1000000]");
    }
    if (const char* why = NetCtrlBattle::CheckBattleConfig(param_)) {
        throw std::invalid_argument(std::string("the configuration cannot run a battle: ") + why);
    }
    PvpRunReport report;
    std::unique_ptr<Client> clients[2];
    // The bots draw from a generator of their own, apart from the clocks' seeds, which are seed
    // and seed + 1.
    CxShared::Random botSeeds(options.seed ^ 0x5bd1e995);
    for (int side = 0; side < 2; ++side) {
        clients[side] = std::make_unique<Client>(param_, options.seed + side, options.startClock);
        Client& c = *clients[side];
        c.bot.seedSource = [&botSeeds] { return botSeeds.Next(); };
        // An order is only queued here. The client that gave it gets it back through the relay,
        // like its opponent.
        c.bot.orderSink = [&c](const BattleEvent& order) { c.sent.push_back(order); };
        BattleRecording& rec = report.sides[side];
        rec.mode = options.mode;
        rec.seed = options.seed + side;
        rec.frameMs = options.frameMs;
        rec.startClock = options.startClock;
        rec.maxFrames = options.maxFrames;
        rec.side = side;

        BattleScope scope(c.state);
        CxShared::StartBattleResponse start;
        start.yourProfile = profiles_[side];
        start.theirProfile = profiles_[1 - side];
        start.mode = options.mode;
        start.side = side;
        NetCtrlBattle::startBattleFromServer(start);
    }

    // The one way into a client once the battle has started. The scope must name the receiver's
    // state, and recording here keeps the inputs in the order they were applied.
    auto deliver = [&](int side, RecordedInput input) {
        Client& c = *clients[side];
        BattleScope scope(c.state);
        if (input.kind == RecordedInputKind::ServerTick) {
            NetCtrlBattle::OnTimeReceived(input.time);
        } else {
            NetCtrlBattle::OnEventReceived(input.event);
        }
        report.sides[side].inputs.push_back(std::move(input));
    };

    double battleTime = 0;
    std::int32_t eventId = 1;
    std::int32_t frame = 0;
    // The loop goes on until both have ended, so a client that ends early leaves a difference in
    // the hash lists or results instead of cutting the other short.
    auto running = [&] { return clients[0]->state.events.inBattle || clients[1]->state.events.inBattle; };
    for (; frame < options.maxFrames && running(); ++frame) {
        // The server's tick of this frame, then each client's frame.
        battleTime += options.tickMs;
        for (int side = 0; side < 2; ++side) {
            RecordedInput tick;
            tick.frame = frame;
            tick.kind = RecordedInputKind::ServerTick;
            tick.time = battleTime;
            deliver(side, tick);
        }
        for (int side = 0; side < 2; ++side) {
            Client& c = *clients[side];
            BattleScope scope(c.state);
            c.clock.Advance(options.frameMs);
            c.bot.UpdateBot();
            NetCtrlBattle::Update();
            // A frame that ran no tick adds no hash, and one that ran several adds a single hash.
            if (c.state.events.ticksRun != c.ticksSeen) {
                c.ticksSeen = c.state.events.ticksRun;
                report.sides[side].tickHashes.push_back(HashText(HashBattleState(c.state)));
            }
        }
        // The relay: side 0's orders of this frame first, each due at the last tick sent.
        for (int from = 0; from < 2; ++from) {
            for (BattleEvent order : clients[from]->sent) {
                // Time and id are set by the relay, so both clients see the same values; ids rise
                // from 1 across both sides.
                order.tm = battleTime;
                order.eid = eventId++;
                for (int to = 0; to < 2; ++to) {
                    RecordedInput input;
                    // This frame's update has already run. With 120 ms ticks, an order given in
                    // frame 7 is stamped 960 and recorded for frame 8, ahead of that frame's tick.
                    input.frame = frame + 1;  // a replay applies it before the next frame
                    input.kind = RecordedInputKind::RelayedEvent;
                    input.event = order;
                    input.event.o = to == from ? Owner::ours : Owner::theirs;
                    deliver(to, input);
                }
            }
            // Without this the same orders would be relayed again next frame.
            clients[from]->sent.clear();
        }
    }
    for (int side = 0; side < 2; ++side) {
        BattleScope scope(clients[side]->state);
        report.sides[side].result = ResultOf(clients[side]->state, frame);
    }
    report.firstDivergentTick = FirstDivergentTick(report.sides[0].tickHashes, report.sides[1].tickHashes);
    report.sameOutcome = SameOutcome(report.sides[0].result, report.sides[1].result);
    return report;
}

}  // namespace Korvane::CxClient
