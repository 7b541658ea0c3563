#pragma once
// Services for running battles headless: a virtual wall clock stepped by the runner, a board that
// records what the model reported and forwards the enemy bot's card memory, and a log that keeps
// its lines.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/OfflineBot.h"
#include "shared/random/Random.h"

namespace Korvane::CxClient {

// Wall time advanced by hand; clock seeds from a seeded generator, so a run repeats.
class VirtualClock final : public IWallClock {
public:
    explicit VirtualClock(double start = 0, std::int32_t seed = 0) : now_(start), seeds_(seed) {}
    double Now() const override { return now_; }
    std::int32_t ClockSeed() override { return seeds_.Next(); }
    void Advance(double ms) { now_ += ms; }
    void Set(double ms) { now_ = ms; }

private:
    double now_;
    CxShared::Random seeds_;
};

class HeadlessBoard final : public IBoard {
public:
    OfflineBot* enemyBot = nullptr;  // the bot whose executed orders the rules report
    bool frozen = false;

    bool FreezeTime() const override { return frozen; }
    void ShipDamagePhase(Owner owner, int phase) override { phaseReports.push_back({owner, phase}); }
    void EndBattle(Owner loser, bool explosion) override { endReports.push_back({loser, explosion ? 1 : 0}); }
    void EnqueueItem(int deckIndex) override {
        if (enemyBot != nullptr)
            enemyBot->EnqueueItem(deckIndex);
    }
    void UpdateMana(int mana, int) override { lastOurMana = mana; }

    struct Report {
        Owner owner;
        int value;
    };
    std::vector<Report> phaseReports;
    std::vector<Report> endReports;
    int lastOurMana = -1;
};

class CollectingLog final : public IBattleLog {
public:
    void Write(LogLevel level, std::string_view section, std::string_view message) override {
        if (level != LogLevel::Log) {
            lines.push_back(std::string(section) + ": " + std::string(message));
        }
    }
    std::vector<std::string> lines;  // warnings and errors
};

}  // namespace Korvane::CxClient
