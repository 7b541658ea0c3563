#pragma once
// A headless engine with an offscreen presentation, the battle view templates and a battle state
// whose view is the real facade. The board stand-in makes each placed item's object from its
// template and binds it at once (the battle scene controller does the same at the end of the frame).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/OfflineBot.h"
#include "battle/headless/HeadlessServices.h"
#include "client/battle_view/View.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Testing {

const GameParam& ViewTestParam();
const PlayerProfile& ViewTestProfile(Owner owner);

class SceneBoard final : public IBoard {
public:
    SceneBoard(Engine::GameEngine& engine, View& view) : engine_(engine), view_(view) {}

    OfflineBot* enemyBot = nullptr;
    void OnItemInstantiated(Owner owner, int index, const ItemController& item) override;
    void EnqueueItem(int deckIndex) override {
        if (enemyBot != nullptr)
            enemyBot->EnqueueItem(deckIndex);
    }
    void EndBattle(Owner loser, bool) override { losers.push_back(loser); }

    std::vector<Owner> losers;

private:
    Engine::GameEngine& engine_;
    View& view_;
};

// What the battle scene controller does at set-up: the hull bars, then the objects of our base
// and base towers and of every enemy item, bound to their slots.
void DressHullBars(Engine::GameEngine& engine, View& view);
void PlaceStartingItems(Engine::GameEngine& engine, View& view);

class ViewFixture : public ::testing::Test {
protected:
    explicit ViewFixture(bool offline = true);
    ~ViewFixture() override;

    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(640, 360)};
    View view{engine};
    SceneBoard board{engine, view};
    CollectingLog log;
    VirtualClock clock{1.7e12, 3};
    std::unique_ptr<BattleState> state;
    std::unique_ptr<BattleScope> scope;

    Ship& ship(Owner o) { return Battle::ship(o); }
    // The first bound slot of a side whose item is of a class, base towers left out (-1: none).
    int FirstSlotOf(Owner o, ItemClass cls);
    // Places a card of a kind like an executed order; returns its slot.
    int Place(Owner o, WeaponType kind, int posIndex);
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runner.Step();
    }
};

}  // namespace Korvane::CxClient::Testing
