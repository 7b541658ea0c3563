/*
 * Plays whole battles without a display, from two bots or from recorded inputs, and hashes the
 * state on the way. RunBots, Replay and DumpAfterTick all go through Run, which checks the plan,
 * builds a fresh state with its own clock, board and log, and starts the battle. Per frame it then
 * advances the clock, feeds the inputs and runs the tick driver. Orders the bots add are recorded
 * with their frame, so a replay can feed them in at the same point. FirstDivergentTick compares
 * two replays by hash and runs both again when the stored hashes cannot settle the tick.
 */
#include "battle/headless/BattleRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/Battle.h"
#include "battle/BattleStateHash.h"
#include "battle/BoardModel.h"
#include "battle/EventHandler.h"
#include "battle/NetCtrlBattle.h"
#include "battle/OfflineBot.h"
#include "battle/headless/HeadlessServices.h"
#include "battle/headless/PvpRunner.h"

namespace Korvane::CxClient {

std::string HashText(std::uint64_t hash) {
    // Written per tick: digit by digit, not through printf.
    static constexpr char kDigits[] = "0123456789abcdef";
    // Starting from sixteen zeros keeps the width fixed; digits are filled from the right, so 0x1f
    // ends in 1f after fourteen zeros.
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[hash & 0xf];
    return text;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text goes to a temporary file beside the target, so a failed write leaves the old file as it
// was. The inner block closes the stream before the rename.
void WriteTextFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error(temporary + ": cannot be written");
        out << text;
        // Flushing first brings out errors of buffered data, which the test below would otherwise
        // miss.
        out.flush();
        if (!out)
            throw std::runtime_error(temporary + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

BattleRunResult ResultOf(const BattleState& state, std::int32_t frames) {
    BattleRunResult result;
    result.ended = state.outcome.ended;
    result.loser = state.outcome.loser;
    result.endTime = state.outcome.time;
    result.ticks = state.events.ticksRun;
    result.frames = frames;
    result.ourHull = state.ships->ourShip.hullHealth;
    result.theirHull = state.ships->theirShip.hullHealth;
    // Crowns come from the hull of the side that lost them: theirs for gained, ours for lost.
    result.gainedCrowns = Ship::GetHealthPhase(result.theirHull);
    result.lostCrowns = Ship::GetHealthPhase(result.ourHull);
    result.unitsSpawned = state.ships->ourShip.piratesCount + state.ships->theirShip.piratesCount;
    result.finalHash = HashText(HashBattleState(state));
    return result;
}

BattleRunner::BattleRunner(CxShared::GameParam param, CxShared::PlayerProfile ours,
                           CxShared::PlayerProfile theirs)
    : param_(std::move(param)), ours_(std::move(ours)), theirs_(std::move(theirs)) {
    // A missing or empty route for their side is filled in once, here, so the runs of this runner
    // share the same one. A route that was given is kept.
    if (param_.pirateRoutePointsOurs &&
        (!param_.pirateRoutePointsTheirs || param_.pirateRoutePointsTheirs->empty())) {
        param_.pirateRoutePointsTheirs = BoardModel::MirrorRoute(*param_.pirateRoutePointsOurs);
    }
}

BattleRecording BattleRunner::RunBots(const BotRunOptions& options, std::vector<std::string>* log) const {
    BattleRecording plan;
    plan.mode = CxShared::GameMode::PVE;
    plan.seed = options.seed;
    plan.frameMs = options.frameMs;
    plan.startClock = options.startClock;
    plan.maxFrames = options.maxFrames;
    return Run(plan, true, options.hashEvery, log);
}

BattleRecording BattleRunner::Replay(const BattleRecording& recording, std::vector<std::string>* log) const {
    // The inputs are carried over unchanged; the tick hashes and the result are made anew.
    return Run(recording, false, recording.hashEvery, log);
}

std::string BattleRunner::DumpAfterTick(const BattleRecording& recording, std::int64_t tick) const {
    std::string dump;
    // Interval 0 turns the tick hashes off, as only the dump is wanted. The dump stays empty when
    // the battle ends before that tick.
    Run(recording, false, 0, nullptr, tick, &dump);
    return dump;
}

BattleRecording BattleRunner::Run(const BattleRecording& plan, bool withBots, std::int32_t hashEvery,
                                  std::vector<std::string>* logLines, std::int64_t dumpTick,
                                  std::string* dump) const {
    // A recording is outside input: its pace and length must be sane before anything runs.
    if (!std::isfinite(plan.frameMs) || plan.frameMs <= 0 || plan.frameMs > 60000) {
        throw std::invalid_argument("the recording's frame time must be in (0, 60000] ms");
    }
    if (plan.maxFrames < 0 || plan.maxFrames > MaxFrames) {
        throw std::invalid_argument("the recording's frame limit must be in [0, 1000000]");
    }
    if (plan.side != 0 && plan.side != 1) {
        throw std::invalid_argument("the recording's side must be 0 or 1");
    }
    // Zero is allowed and means no tick hashes.
    if (hashEvery < 0 || hashEvery > MaxFrames) {
        throw std::invalid_argument("the recording's hash interval must be in [0, 1000000] ticks");
    }
    if (!std::isfinite(plan.startClock)) {
        throw std::invalid_argument("the recording's start clock is not finite");
    }
    // A null answer means the configuration can run; otherwise it is the reason, passed on in the
    // exception.
    if (const char* why = NetCtrlBattle::CheckBattleConfig(param_)) {
        throw std::invalid_argument(std::string("the configuration cannot run a battle: ") + why);
    }
    // The services hold plain pointers to the clock, board and log, so these are declared before
    // the state and destroyed after it.
    VirtualClock clock(plan.startClock, plan.seed);
    HeadlessBoard board;
    CollectingLog log;
    BattleServices services;
    services.board = &board;
    services.clock = &clock;
    services.log = &log;
    BattleState state(param_, services);
    BattleScope scope(state);

    BattleRecording out = plan;
    out.hashEvery = hashEvery;
    out.tickHashes.clear();
    if (withBots)
        out.inputs.clear();

    // The bots draw their seeds from a sequence of their own, so the model's clock seeds are the
    // same whether a battle is played by bots or replayed.
    CxShared::Random botSeeds(plan.seed ^ 0x5bd1e995);
    OfflineBot oursBot(Owner::ours);
    OfflineBot theirsBot(Owner::theirs);
    // The bots keep a reference to botSeeds, which must therefore be declared before them. Both
    // draw from this one sequence, so the order in which they are updated affects their seeds.
    oursBot.seedSource = [&botSeeds] { return botSeeds.Next(); };
    theirsBot.seedSource = [&botSeeds] { return botSeeds.Next(); };
    if (withBots)
        board.enemyBot = &theirsBot;

    CxShared::StartBattleResponse start;
    start.yourProfile = ours_;
    start.theirProfile = theirs_;
    start.mode = plan.mode;
    start.side = plan.side;
    NetCtrlBattle::startBattleFromServer(start);

    std::size_t next = 0;
    std::int64_t ticksSeen = 0;
    std::int64_t hashed = 0;  // frames that ran ticks: the hashed ticks
    std::int32_t frame = 0;
    // A reference to the live queue, so its size shows what a bot has just added.
    auto& pending = state.events.eventList;
    for (; frame < plan.maxFrames && state.events.inBattle; ++frame) {
        // The clock moves before the inputs, so they and the tick driver work at the same wall
        // time within a frame.
        clock.Advance(plan.frameMs);
        if (withBots) {
            for (OfflineBot* bot : {&oursBot, &theirsBot}) {
                // Whatever lies past the old size is taken as this bot's orders: with 5 entries
                // before and 7 after, entries 5 and 6 are recorded. This relies on the bot only
                // appending, and it must happen before Update works on the queue.
                const std::size_t before = pending.size();
                bot->UpdateBot();
                for (std::size_t i = before; i < pending.size(); ++i) {
                    out.inputs.push_back(
                        RecordedInput{frame, RecordedInputKind::LocalOrder, pending[i].event, 0});
                }
            }
        } else {
            // Inputs must be sorted by frame, since one for a later frame holds back those listed
            // after it. An input whose frame has already passed is applied at once.
            for (; next < plan.inputs.size() && plan.inputs[next].frame <= frame; ++next) {
                const RecordedInput& input = plan.inputs[next];
                switch (input.kind) {
                    case RecordedInputKind::LocalOrder:
                        EventHandler::addEvent(input.event);
                        break;
                    case RecordedInputKind::RelayedEvent:
                        NetCtrlBattle::OnEventReceived(input.event);
                        break;
                    case RecordedInputKind::ServerTick:
                        NetCtrlBattle::OnTimeReceived(input.time);
                        break;
                }
            }
        }
        NetCtrlBattle::Update();
        // A frame may run no tick or several; if the count goes from 10 to 13, that is one hashed
        // tick, taken after the last of the three.
        if (state.events.ticksRun != ticksSeen) {
            ticksSeen = state.events.ticksRun;
            ++hashed;
            // The first test also keeps the remainder from dividing by zero.
            if (hashEvery > 0 && hashed % hashEvery == 0)
                out.tickHashes.push_back(HashText(HashBattleState(state)));
            // dumpTick counts from 0, like the index into tickHashes at interval 1: 5 dumps after
            // the sixth hashed tick. The default run passes no dump.
            if (dump != nullptr && hashed == dumpTick + 1)
                *dump = DumpBattleState(state);
        }
    }

    // The loop counter now equals the number of frames run.
    out.result = ResultOf(state, frame);
    if (logLines != nullptr)
        *logLines = log.lines;
    return out;
}

std::int64_t FirstDivergentTick(const BattleRunner& runner0, const BattleRecording& replay0,
                                const BattleRunner& runner1, const BattleRecording& replay1) {
    const std::int64_t hashed = PvpRunner::FirstDivergentTick(replay0.tickHashes, replay1.tickHashes);
    // At interval 1 a position in the hash lists is the tick itself; at a wider interval it only
    // names a sample.
    if (replay0.hashEvery == 1 && replay1.hashEvery == 1)
        return hashed;
    // Samples match up only at equal intervals. If they and the final hashes agree, the two full
    // replays below are spared.
    if (hashed < 0 && replay0.hashEvery == replay1.hashEvery &&
        replay0.result.finalHash == replay1.result.finalHash)
        return -1;
    BattleRecording every0 = replay0;
    BattleRecording every1 = replay1;
    every0.hashEvery = every1.hashEvery = 1;
    // Each recording is replayed by its own runner, because the two may hold different parameters
    // or profiles.
    return PvpRunner::FirstDivergentTick(runner0.Replay(every0).tickHashes,
                                         runner1.Replay(every1).tickHashes);
}

}  // namespace Korvane::CxClient
