#pragma once
// The UI driver's automatic player (`autoplay on`): in every online battle the client plays, the
// built-in bot's choices for the player's own side go out as the player's orders, through the same
// sender a played card's order takes. For tests of two real clients against each other. It also prints, with
// the wall clock in milliseconds, when no server tick has come for a while and when the first one comes
// again, and when the battle goes stale (such a gap, or more ticks queued than the battle clock releases at
// its pace) and live again, so that a test can measure how long a client takes to have ticks and to catch up
// after its link returns:
//   autoplay: gap MS | autoplay: tick MS | autoplay: stale MS | autoplay: live MS
// and after each tick (every one, also when a frame runs several) the state hash, to compare the
// two clients of one battle tick by tick:
//   autoplay: hash TICK_TIME HASH
// and when it stops, how many orders the battle numbered and how many the server never relayed:
//   autoplay: orders N unconfirmed U
// The hash leaves out relayed orders that are not due yet: when one arrives between two ticks
// depends on the link, not on the battle.
// With a seed (`autoplay on SEED`) it plays offline battles too (the bot's and the guided
// tutorial's fights, once the tutorial leaves the player free): the bot's choices are played as a
// player plays them, a tap on the card and a tap on its target, through the input path (the UI
// driver takes the taps, one a frame), and every generator the battle clock would seed, the
// enemy bot's and its own, draws its seed from SEED's sequence instead, so such a battle plays
// alike on every run. It prints each card it plays:
//   autoplay: play DECK_INDEX TARGET_ID
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "engine/core/Math.h"

namespace Korvane::Engine {
class GameObject;
}

namespace Korvane::CxClient {
class BattleState;
class EngineWallClock;
class OfflineBot;
struct BattleEvent;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::Main {

class AutoPlayer {
public:
    AutoPlayer();
    // Offline battles too, the battle clock's seeds drawn from `seed` on.
    AutoPlayer(EngineWallClock& battleClock, std::int32_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Once a frame.
    void Step();
    // The next world point an offline battle's play taps, one a frame; none when nothing is due.
    std::optional<Engine::Vec3> TakeTap();
    // A tap could not be made (something covers the point): the rest of that play is dropped.
    void DropTaps() { taps_.clear(); }
    // Whether the UI object a tap hits lets the touch through to the board as a player's finger
    // does: the cards of the hand are drawn as UI, everything else on top (a dialog, a pointer's
    // mask, a button) would take it.
    static bool BoardTakes(const Engine::GameObject& hit);

    // No tick for this long makes the battle stale.
    static constexpr double kTickGapMs = 400;
    // More ticks queued than this is behind: from seven on the clock releases one a frame, and a
    // few more are a frame or two of jitter.
    static constexpr std::size_t kQueuedBehind = 10;

private:
    void StepOffline(BattleState& state);
    // The taps that play a card at a target: the card in the hand, then the target.
    void QueueTaps(const BattleEvent& order);
    void Watch(double now, int ticksReceived, std::size_t queued);
    void PrintHash(BattleState& state);

    const void* battle_ = nullptr;  // the ships of the battle the bot plays
    std::unique_ptr<OfflineBot> bot_;
    int ticksSeen_ = -1;
    double lastTickAt_ = 0;
    bool live_ = false;
    bool inGap_ = false;
    bool offline_ = false;  // plays offline battles too
    bool online_ = false;   // the battle played is online
    std::deque<Engine::Vec3> taps_;
};

}  // namespace Korvane::CxClient::Main
