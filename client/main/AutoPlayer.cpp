#include "client/main/AutoPlayer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "battle/BattleState.h"
#include "battle/BattleStateHash.h"
#include "battle/OfflineBot.h"
#include "battle/TickWatch.h"
#include "client/net/NetReqHandler.h"
#include "client/net/OrderResend.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::Main {

// Every online tick hashed as it runs: a frame that catches up runs several.
AutoPlayer::AutoPlayer() {
    WatchOnlineTicks([this] {
        if (BattleState* state = BattleState::TryCurrent())
            PrintHash(*state);
    });
}
// What the last battle's orders came to: a test checks that none is still unconfirmed.
AutoPlayer::~AutoPlayer() {
    WatchOnlineTicks({});
    if (battle_ != nullptr) {
        std::printf("autoplay: orders %d unconfirmed %zu\n", OrderResend::Numbered(),
                    OrderResend::Unconfirmed().size());
        std::fflush(stdout);
    }
}

void AutoPlayer::Step() {
    BattleState* state = BattleState::TryCurrent();
    if (state == nullptr || !state->ships || !state->events.inBattle || !state->services.board->Exists() ||
        !state->services.board->BattleStarted()) {
        return;
    }
    if (state->ships.get() != battle_) {  // a new battle (or a rejoin from its start): a fresh bot
        battle_ = state->ships.get();
        bot_ = std::make_unique<OfflineBot>(Owner::ours);
        bot_->orderSink = [](const BattleEvent& order) { NetReqHandler::sendEventRequestToServer(order); };
        ticksSeen_ = -1;
        live_ = false;
        inGap_ = false;
    }
    if (state->general.isOfflineMode) {  // the client's own clock: no server ticks to watch
        bot_->UpdateBot();
        return;
    }
    bot_->UpdateBot();
    Watch(CxShared::TimeModule::GetTimestamp(), state->general.qCount, state->general.timestampQ.size());
}

void AutoPlayer::PrintHash(BattleState& state) {
    std::vector<PendingEvent>& pending = state.events.eventList;
    const std::vector<PendingEvent> all = pending;
    const double tick = state.events.globalCurrentTimestamp;
    std::erase_if(pending, [tick](const PendingEvent& p) {
        return p.event.t == EventType::OrderAction && p.event.tm >= tick;
    });
    const std::uint64_t hash = HashBattleState(state);
    pending = all;
    std::printf("autoplay: hash %.0f %016llx\n", tick, static_cast<unsigned long long>(hash));
}

void AutoPlayer::Watch(double now, int ticksReceived, std::size_t queued) {
    if (ticksReceived != ticksSeen_) {
        ticksSeen_ = ticksReceived;
        lastTickAt_ = now;
        if (inGap_) {
            inGap_ = false;
            std::printf("autoplay: tick %.0f\n", now);
        }
    } else if (!inGap_ && ticksSeen_ >= 0 && now - lastTickAt_ >= kTickGapMs) {
        inGap_ = true;
        std::printf("autoplay: gap %.0f\n", now);
    }
    const bool live = !inGap_ && queued <= kQueuedBehind;
    if (live != live_) {
        live_ = live;
        std::printf("autoplay: %s %.0f\n", live ? "live" : "stale", now);
    }
    std::fflush(stdout);
}

}  // namespace Korvane::CxClient::Main
