#pragma once
// A generator made only at its first draw, seeded then by the given function: most ticks of the
// offline bot draw nothing, so they set nothing up. Plain storage instead of std::optional, whose
// empty state g++ builds by clearing the whole generator (240 bytes) on every construction.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "shared/random/Random.h"

namespace Korvane::CxClient {

template <class SeedFn>
class LazyRandom {
public:
    explicit LazyRandom(SeedFn seed) : seed_(std::move(seed)) {}
    LazyRandom(const LazyRandom&) = delete;
    LazyRandom& operator=(const LazyRandom&) = delete;

    CxShared::Random& operator()() {
        if (made_ == nullptr)
            made_ = ::new (static_cast<void*>(storage_)) CxShared::Random(seed_());
        return *made_;
    }

private:
    static_assert(std::is_trivially_destructible_v<CxShared::Random>);
    SeedFn seed_;
    CxShared::Random* made_ = nullptr;
    alignas(CxShared::Random) std::byte storage_[sizeof(CxShared::Random)];
};

}  // namespace Korvane::CxClient
