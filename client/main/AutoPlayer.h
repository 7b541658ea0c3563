#pragma once
// The UI driver's automatic player (`autoplay on`): in every battle the client plays, the built-in
// bot's choices for the player's own side go out as the player's orders, through the same sender a
// played card's order takes. For tests of two real clients against each other, and for screens of
// a battle against the bot where both sides play. In an online battle it also prints, with the wall clock in
// milliseconds, when no server tick has come for a while and when the first one comes again, and when the
// battle goes stale (such a gap, or more ticks queued than the battle clock releases at its pace) and live
// again, so that a test can measure how long a client takes to have ticks and to catch up after its link
// returns:
//   autoplay: gap MS | autoplay: tick MS | autoplay: stale MS | autoplay: live MS
// and after each tick (every one, also when a frame runs several) the state hash, to compare the
// two clients of one battle tick by tick:
//   autoplay: hash TICK_TIME HASH
// and when it stops, how many orders the battle numbered and how many the server never relayed:
//   autoplay: orders N unconfirmed U
// The hash leaves out relayed orders that are not due yet: when one arrives between two ticks
// depends on the link, not on the battle.
// Main thread only.

#include <cstddef>
#include <memory>

namespace Korvane::CxClient {
class BattleState;
class OfflineBot;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::Main {

class AutoPlayer {
public:
    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Once a frame.
    void Step();

    // No tick for this long makes the battle stale.
    static constexpr double kTickGapMs = 400;
    // More ticks queued than this is behind: from seven on the clock releases one a frame, and a
    // few more are a frame or two of jitter.
    static constexpr std::size_t kQueuedBehind = 10;

private:
    void Watch(double now, int ticksReceived, std::size_t queued);
    void PrintHash(BattleState& state);

    const void* battle_ = nullptr;  // the ships of the battle the bot plays
    std::unique_ptr<OfflineBot> bot_;
    int ticksSeen_ = -1;
    double lastTickAt_ = 0;
    bool live_ = false;
    bool inGap_ = false;
};

}  // namespace Korvane::CxClient::Main
