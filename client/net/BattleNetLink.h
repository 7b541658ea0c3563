#pragma once
// The running battle read from the battle model: the battle state made current for this process
// (none outside a battle), its event queue, clock and offline flag. Main thread only.

#include "client/net/NetServices.h"

namespace Korvane::CxClient {

class BattleNetLink final : public INetBattle {
public:
    bool InBattle() const override;
    bool IsOfflineBattle() const override;
    double CurrentTime() const override;
    void AddEvent(const BattleEvent& e) override;
};

}  // namespace Korvane::CxClient
