/*
 * Plays battles for the player's own side with a bot and prints what a test reads. Step picks the
 * path: online, the bot's orders go straight to the request sender; offline, each playable order
 * becomes two queued taps that TakeTap hands out one by one. Both paths share the bot and the
 * battle it belongs to, and a change of ships or of mode makes a new bot. Hashes come from a tick
 * callback set in the constructor and cleared in the destructor, not from Step.
 */
#include "client/main/AutoPlayer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/BattleState.h"
#include "battle/BattleStateHash.h"
#include "battle/OfflineBot.h"
#include "battle/TickWatch.h"
#include "client/battle/Board.h"
#include "client/battle/EngineWallClock.h"
#include "client/net/NetReqHandler.h"
#include "client/net/OrderResend.h"
#include "engine/ui/UiQuery.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::Main {

// Every online tick hashed as it runs: a frame that catches up runs several.
AutoPlayer::AutoPlayer() {
    WatchOnlineTicks([this] {
        if (BattleState* state = BattleState::TryCurrent())
            PrintHash(*state);
    });
}
AutoPlayer::AutoPlayer(EngineWallClock& battleClock, std::int32_t seed) : AutoPlayer() {
    offline_ = true;
    battleClock.FixSeeds(seed);
}
// What the last online battle's orders came to: a test checks that none is still unconfirmed.
AutoPlayer::~AutoPlayer() {
    // The callback captures this, so it has to be replaced before the object is gone.
    WatchOnlineTicks({});
    if (battle_ != nullptr && online_) {
        std::printf("autoplay: orders %d unconfirmed %zu\n", OrderResend::Numbered(),
                    OrderResend::Unconfirmed().size());
        std::fflush(stdout);
    }
}

void AutoPlayer::Step() {
    BattleState* state = BattleState::TryCurrent();
    if (state == nullptr || !state->ships || !state->events.inBattle || !state->services.board->Exists() ||
        !state->services.board->BattleStarted()) {
        // Taps left over from a battle that is no longer running must not land on whatever is
        // shown next.
        taps_.clear();
        return;
    }
    if (state->general.isOfflineMode) {
        if (offline_)
            StepOffline(*state);
        return;
    }
    // The address of the ships serves as the battle's identity; it is only compared, never read
    // through.
    if (state->ships.get() != battle_ ||
        !online_) {  // a new battle (or a rejoin from its start): a fresh bot
        battle_ = state->ships.get();
        online_ = true;
        bot_ = std::make_unique<OfflineBot>(Owner::ours);
        bot_->orderSink = [](const BattleEvent& order) { NetReqHandler::sendEventRequestToServer(order); };
        // Even a count of 0 differs from -1, so the next Watch call restarts the gap timer at the
        // current time instead of measuring from the previous battle.
        ticksSeen_ = -1;
        live_ = false;
        inGap_ = false;
    }
    bot_->UpdateBot();
    Watch(CxShared::TimeModule::GetTimestamp(), state->general.qCount, state->general.timestampQ.size());
}

void AutoPlayer::StepOffline(BattleState& state) {
    Board* board = Board::instance();
    if (board == nullptr)
        return;
    if (state.ships.get() != battle_ || online_) {
        battle_ = state.ships.get();
        online_ = false;
        taps_.clear();
        bot_ = std::make_unique<OfflineBot>(Owner::ours);
        // The bot chooses as it does online, but here its order only becomes taps; the order
        // itself is not sent from this class.
        bot_->orderSink = [this](const BattleEvent& order) { QueueTaps(order); };
    }
    if (!taps_.empty())
        return;  // a play under way
    // Only where a player is free to play: no dialog, pointer or hint holding the battle, and in
    // the tutorial only its free fight (a step that asks for one card leaves the others locked).
    const ITutorial& tutorial = *state.services.tutorial;
    const CxShared::StepType step = tutorial.CurrentStepType();
    if (board->FreezeInput() || board->FreezeTime || board->_inVersusPanel ||
        (tutorial.IsInTutorial() && step != CxShared::StepType::Waiting &&
         step != CxShared::StepType::Information)) {
        return;
    }
    bot_->UpdateBot();
}

void AutoPlayer::QueueTaps(const BattleEvent& order) {
    Board* board = Board::instance();
    if (board == nullptr)
        return;
    const GameObject* card = nullptr;
    // The deck indices and the card objects of the hand are read in parallel, so the loop stops at
    // the shorter list.
    for (std::size_t p = 0; p < board->CardsInHand.size() && p < board->CardsInHandObjs.size(); ++p) {
        if (board->CardsInHand[p] == order.gid && board->CardsInHandObjs[p]) {
            card = board->CardsInHandObjs[p].Get();
            break;
        }
    }
    if (card == nullptr)
        return;  // not in the hand (still waiting in the queue)
    const BoardScene& scene = board->Scene();
    std::optional<Engine::Vec3> target;
    const ItemClass kind = board->GetItemConfig(order.gid).itemClass;
    if (kind == ItemClass::TrainingCamp) {
        if (order.tid == order.gid)
            target = card->GetTransform().Position();  // the camp card touched a second time
        else if (scene.unitTargetHighlight)
            target = scene.unitTargetHighlight->GetTransform().Position();
    } else if (kind == ItemClass::Tower || kind == ItemClass::System) {
        // Sockets 0, 1 and 2 have the target ids 200, 300 and 400: an id of 300 gives (300 - 200)
        // / 100 = 1, while 500 gives 3 and yields no target.
        const int socket = (order.tid - 200) / 100;
        if (socket >= 0 && socket < 3 && scene.towerTargetHighlights[static_cast<std::size_t>(socket)])
            target = scene.towerTargetHighlights[static_cast<std::size_t>(socket)]->GetTransform().Position();
    } else if (kind == ItemClass::Weapon) {
        const Ship& enemy = Battle::ship(Owner::theirs);
        for (int k = 0; k < enemy.itemCount(); ++k) {
            // A weapon's target id names an enemy tower by position: posIndex 2 matches 2 * 100 +
            // 200 = 400. Base towers are passed over, so the tap goes to a tower that is not one.
            const ItemController& item = enemy.item(k);
            if (item.getItemClass() == ItemClass::Tower && item.weaponType != WeaponType::BaseTower &&
                item.posIndex * 100 + 200 == order.tid) {
                const Point at = ToView(item.realPosition);
                target = Engine::Vec3{static_cast<float>(at.x), static_cast<float>(at.y), 0};
                break;
            }
        }
    }
    // With no target point nothing is queued, so a card is never tapped without its second tap.
    if (!target)
        return;
    std::printf("autoplay: play %d %d\n", order.gid, order.tid);
    std::fflush(stdout);
    // TakeTap takes from the front, so the card has to be queued before the target.
    taps_.push_back(card->GetTransform().Position());
    taps_.push_back(*target);
}

// The hit counts as the board's as soon as TouchReaches accepts it for one card of the hand; empty
// card slots are skipped.
bool AutoPlayer::BoardTakes(const Engine::GameObject& hit) {
    Board* board = Board::instance();
    if (board == nullptr)
        return false;
    for (const Engine::Ref<GameObject>& card : board->CardsInHandObjs) {
        if (card && Engine::TouchReaches(*card, &hit))
            return true;
    }
    return false;
}

std::optional<Engine::Vec3> AutoPlayer::TakeTap() {
    if (taps_.empty())
        return std::nullopt;
    const Engine::Vec3 next = taps_.front();
    taps_.pop_front();
    return next;
}

// Hashes the state with the event list filtered for the moment. Only order actions due at or after
// the current tick are left out: at tick 5000 an order for 5000 goes and one for 4999 stays, as do
// events of other types.
void AutoPlayer::PrintHash(BattleState& state) {
    std::vector<PendingEvent>& pending = state.events.eventList;
    const std::vector<PendingEvent> all = pending;
    const double tick = state.events.globalCurrentTimestamp;
    std::erase_if(pending, [tick](const PendingEvent& p) {
        return p.event.t == EventType::OrderAction && p.event.tm >= tick;
    });
    const std::uint64_t hash = HashBattleState(state);
    // The battle still has to run the orders taken out above, so the full list goes back before
    // anything else uses it.
    pending = all;
    std::printf("autoplay: hash %.0f %016llx\n", tick, static_cast<unsigned long long>(hash));
}

// Prints only when something changes, so calling it every frame does not flood the output. Any
// change of the tick count ends a gap and restarts its timer.
void AutoPlayer::Watch(double now, int ticksReceived, std::size_t queued) {
    if (ticksReceived != ticksSeen_) {
        ticksSeen_ = ticksReceived;
        lastTickAt_ = now;
        if (inGap_) {
            inGap_ = false;
            std::printf("autoplay: tick %.0f\n", now);
        }
    } else if (!inGap_ && ticksSeen_ >= 0 && now - lastTickAt_ >= kTickGapMs) {
        // The limit itself counts: with the last tick seen at 1000, the gap is reported from 1400
        // on.
        inGap_ = true;
        std::printf("autoplay: gap %.0f\n", now);
    }
    // Ten queued ticks are still live, eleven are not. As live_ starts false, a battle that begins
    // live prints that at once, while one that begins behind prints nothing until it has caught
    // up.
    const bool live = !inGap_ && queued <= kQueuedBehind;
    if (live != live_) {
        live_ = live;
        std::printf("autoplay: %s %.0f\n", live ? "live" : "stale", now);
    }
    std::fflush(stdout);
}

}  // namespace Korvane::CxClient::Main
