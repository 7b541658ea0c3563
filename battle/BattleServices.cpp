/*
 * Supplies the defaults behind the service interfaces: the system clock with its seed, and
 * do-nothing objects for unset members. BattleState stores the result of Resolved, which lets the
 * model call its services without null checks.
 */
#include "battle/BattleServices.h"

#include <chrono>

#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

double SystemWallClock::Now() const {
    return CxShared::TimeModule::GetTimestamp();
}

std::int32_t SystemWallClock::ClockSeed() {
    // Like a clock-seeded generator: the low bits of the tick count.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Clearing the sign bit keeps the seed within 0 to 2147483647.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) & 0x7fffffffu);
}

const ITerms& NullTerms() {
    static const ITerms nullTerms;
    return nullTerms;
}

BattleServices BattleServices::Resolved() const {
    // Function statics live until the program exits, so these pointers stay valid for any battle;
    // the states of one process share the objects.
    static IView nullView;
    static IBoard nullBoard;
    static IBattleCache nullCache;
    static ITutorial nullTutorial;
    static IBattleHost nullHost;
    static IBattleLog nullLog;
    static SystemWallClock systemClock;
    BattleServices s = *this;
    if (s.view == nullptr)
        s.view = &nullView;
    if (s.board == nullptr)
        s.board = &nullBoard;
    if (s.cache == nullptr)
        s.cache = &nullCache;
    if (s.tutorial == nullptr)
        s.tutorial = &nullTutorial;
    if (s.host == nullptr)
        s.host = &nullHost;
    if (s.log == nullptr)
        s.log = &nullLog;
    if (s.clock == nullptr)
        s.clock = &systemClock;
    if (s.terms == nullptr)
        s.terms = &NullTerms();
    return s;
}

}  // namespace Korvane::CxClient
