#pragma once
// The built-in bot of an offline battle. Once per frame it may play one card of its deck with a
// target, as an OrderAction into the local event list; the battle rules execute it like any order.
// Its choices use clock-seeded generators and its own wall-clock pacing; nothing here reads the
// scene. It plays theirs; a second instance playing ours stands in for the player in bot-versus-bot
// runs.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "battle/BattleState.h"

namespace Korvane::CxClient {

class OfflineBot {
public:
    explicit OfflineBot(Owner side = Owner::theirs) : side_(side) {}

    // One bot step; the board calls it every frame after the versus panel.
    void UpdateBot();
    // The battle rules executed one of its orders with this deck index.
    void EnqueueItem(int deckIndex);

    // The pressure of the opponent's units: min(1, ln(1 + S) * n / 15), S their summed health.
    static float Pressure(const Ship& opponent, const GameParam& param);

    Owner side() const { return side_; }

    // Where the bot's generators take their seeds; unset: the clock's seed.
    std::function<std::int32_t()> seedSource;
    // Where its orders go; unset: the local event list, offline only. A test tool that lets the
    // bot play one side of an online battle sends them through the client's input path instead.
    std::function<void(const BattleEvent&)> orderSink;

    double lastBotUpdate = 0;
    ItemClass lastBotActionType = ItemClass::None;
    int botLeastTower = -1;
    std::deque<int> lastBotItems;
    bool lockBotActionInTutorial = false;
    std::vector<int> TowerTargetFakeIds{200, 300, 400};

private:
    void PopDueItems(double now);

    Owner side_;
    std::deque<double> popDue_;  // when each remembered card is released, oldest first
};

}  // namespace Korvane::CxClient
