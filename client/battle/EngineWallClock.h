#pragma once
// The battle model's wall clock on the engine's clock, so that a battle on the engine's virtual
// clock (a headless test) runs its offline ticks and bot pacing in the same virtual time.

#include <cstdint>

#include "battle/BattleServices.h"
#include "engine/core/Clock.h"

namespace Korvane::CxClient {

class EngineWallClock final : public IWallClock {
public:
    explicit EngineWallClock(const Engine::IClock& clock) : clock_(clock) {}
    double Now() const override { return clock_.WallMilliseconds(); }
    std::int32_t ClockSeed() override {
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(clock_.MonotonicSeconds() * 1e6) &
                                         0x7fffffffu) ^
               static_cast<std::int32_t>(++draws_);
    }

private:
    const Engine::IClock& clock_;
    std::uint32_t draws_ = 0;
};

}  // namespace Korvane::CxClient
