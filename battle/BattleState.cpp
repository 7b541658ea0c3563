/*
 * Keeps the pointer to the current battle state, which BattleScope swaps and restores, and runs
 * the model's wall-clock timers. The static ways in reach a battle through that pointer, so a
 * scope must be open before they are used.
 */
#include "battle/BattleState.h"

#include <algorithm>
#include <stdexcept>

namespace Korvane::CxClient {

BattleState* BattleState::current_ = nullptr;

// param is held by reference, so the caller's configuration must outlive the state.
BattleState::BattleState(const GameParam& param, BattleServices services)
    : param(param), services(services.Resolved()) {}

BattleState::~BattleState() {
    if (current_ == this) {
        current_ = nullptr;
    }
}

void BattleState::NoCurrentState() {
    throw std::logic_error("no battle state is current");
}

BattleScope::BattleScope(BattleState& state) noexcept : previous_(BattleState::current_) {
    BattleState::current_ = &state;
}

BattleScope::~BattleScope() {
    // Scopes nest, so they must close in the reverse order of opening; the outermost one usually
    // restores null.
    BattleState::current_ = previous_;
}

void RealTimeTimers::Schedule(double due, std::function<void()> action) {
    timers_.push_back(Timer{due, nextOrder_++, std::move(action)});
}

void RealTimeTimers::RunDue(double now) {
    // Due timers run in due order, ties in scheduling order; a timer scheduled while running waits
    // for the next call.
    for (;;) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->due <= now && (best == timers_.end() || it->due < best->due ||
                                   (it->due == best->due && it->order < best->order))) {
                best = it;
            }
        }
        if (best == timers_.end()) {
            return;
        }
        // Moved out and erased before it runs, because the action may call Schedule or Clear,
        // which would invalidate the iterator.
        auto action = std::move(best->action);
        timers_.erase(best);
        action();
    }
}

void LogBattle(LogLevel level, std::string_view section, std::string_view message) {
    // With no current state the message is dropped instead of throwing.
    if (BattleState* state = BattleState::TryCurrent()) {
        state->services.log->Write(level, section, message);
    }
}

}  // namespace Korvane::CxClient
