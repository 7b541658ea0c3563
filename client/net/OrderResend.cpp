#include "client/net/OrderResend.h"

#include <algorithm>

#include "client/app/Logging.h"

namespace Korvane::CxClient {

std::int32_t OrderResend::last_ = 0;
std::deque<BattleEvent> OrderResend::held_;

BattleEvent OrderResend::Number(BattleEvent order) {
    order.eid = ++last_;
    if (held_.size() >= kMaxHeld) {
        Utility::Log::Warn("An order the server never relayed is no longer held for a rejoin",
                           "NetReqHandler");
        held_.pop_front();
    }
    held_.push_back(order);
    return order;
}

void OrderResend::Relayed(const BattleEvent& e) {
    if (e.t != EventType::OrderAction || e.o != Owner::ours || e.eid <= 0)
        return;
    // A client that rejoins after a restart holds no numbers; the battle's stream, resent from its
    // start, tells it which the server has taken, so that no new order reuses one.
    last_ = std::max(last_, e.eid);
    while (!held_.empty() && held_.front().eid <= e.eid)
        held_.pop_front();
}

std::vector<BattleEvent> OrderResend::Unconfirmed() {
    return {held_.begin(), held_.end()};
}

void OrderResend::Reset() {
    last_ = 0;
    held_.clear();
}

}  // namespace Korvane::CxClient
