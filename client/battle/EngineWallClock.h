#pragma once
// The battle model's wall clock on the engine's clock, so that a battle on the engine's virtual
// clock (a headless test) runs its offline ticks and bot pacing in the same virtual time.

#include <cstdint>
#include <optional>

#include "battle/BattleServices.h"
#include "engine/core/Clock.h"
#include "shared/random/Random.h"

namespace Korvane::CxClient {

class EngineWallClock final : public IWallClock {
public:
    explicit EngineWallClock(const Engine::IClock& clock) : clock_(clock) {}
    double Now() const override { return clock_.WallMilliseconds(); }
    std::int32_t ClockSeed() override {
        if (fixed_)
            return fixed_->Next();
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(clock_.MonotonicSeconds() * 1e6) &
                                         0x7fffffffu) ^
               static_cast<std::int32_t>(++draws_);
    }
    // From here on the clock's seeds are the draws of a generator seeded with `seed`: an offline
    // battle (its bot, its offline activations) then plays alike on every run. A test tool (the
    // UI driver's `seed`).
    void FixSeeds(std::int32_t seed) { fixed_.emplace(seed); }

private:
    const Engine::IClock& clock_;
    std::uint32_t draws_ = 0;
    std::optional<CxShared::Random> fixed_;
};

}  // namespace Korvane::CxClient
