#pragma once
// The player's orders of an online battle that the server has not relayed back yet. A link that
// drops loses what was in flight, so each order carries the next number of this battle in `eid`
// and stays here until the server relays an order of ours with that number or a later one. After
// a rejoin (the recovery login's answer, or a start reply in recovery mode) the client sends every
// order still held again; the server keeps the highest number it took from each player and drops
// an order it already has. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "battle/BattleEvent.h"

namespace Korvane::CxClient {

class OrderResend {
public:
    OrderResend() = delete;

    // Numbers the order (1, 2, ... in a battle) and keeps a copy until it is confirmed.
    static BattleEvent Number(BattleEvent order);
    // A relayed event arrived: an order of ours confirms itself and every earlier one, and the
    // next order is numbered after it.
    static void Relayed(const BattleEvent& e);
    // The orders still unconfirmed, oldest first: what a rejoin sends again.
    static std::vector<BattleEvent> Unconfirmed();
    // How many orders this battle has numbered.
    static std::int32_t Numbered() { return last_; }
    // A new battle starts: numbering starts again and nothing is held.
    static void Reset();

    // More orders than this unconfirmed means the server has not answered for a long time; the
    // oldest is forgotten rather than holding an unbounded list.
    static constexpr std::size_t kMaxHeld = 256;

private:
    static std::int32_t last_;
    static std::deque<BattleEvent> held_;
};

}  // namespace Korvane::CxClient
