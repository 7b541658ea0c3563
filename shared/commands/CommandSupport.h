#pragma once
// Small pieces the command groups share: responses, bounds-checked list access, and the tests
// every command applies to its content before its own preconditions (a command must not trust
// what a client reports: an index outside its list or a card the configuration does not define
// or the player does not own is Invalid).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "shared/commands/CommandResponse.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {

struct GameParam;
struct PlayerProfile;

namespace CommandSupport {

inline CommandResponse Respond(CommandStatusCode status) {
    CommandResponse response;
    response.Status = status;
    return response;
}

inline CommandResponse Respond(CommandStatusCode status, CommandContent content) {
    CommandResponse response;
    response.Status = status;
    response.Content = std::move(content);
    return response;
}

// Entry `index` of a list the record may lack, or null when there is no such entry.
template <class T>
T* At(std::optional<std::vector<T>>& list, std::int64_t index) {
    if (!list || index < 0 || index >= static_cast<std::int64_t>(list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

template <class T>
const T* At(const std::optional<std::vector<T>>& list, std::int64_t index) {
    if (!list || index < 0 || index >= static_cast<std::int64_t>(list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

// A kind the configuration defines as a card (not None, Base, BaseTower or Unavailable).
bool IsDefinedCard(const GameParam& gameParam, WeaponType type);
// A defined card the player owns.
bool OwnsCard(const PlayerProfile& profile, const GameParam& gameParam, WeaponType type);

// 32-bit two's-complement addition, as the record's counters wrap on the other peers.
inline int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// -value, wrapping for the one value that has no 32-bit negation.
inline int Negated(int value) {
    return static_cast<int>(0u - static_cast<std::uint32_t>(value));
}

inline bool FitsInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace CommandSupport
}  // namespace Korvane::CxShared
