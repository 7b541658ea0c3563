#pragma once
// A battle scene on the engine's headless runner: the default game content of assets/, a plain
// board scene, the board and the tick driver, and links that record what the board reported.
// The model's wall clock is the engine's virtual clock, so RunFor drives the whole battle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/EventHandler.h"
#include "battle/headless/HeadlessServices.h"
#include "client/battle/BattleTickDriver.h"
#include "client/battle/Board.h"
#include "client/battle/BoardRelay.h"
#include "client/battle/EngineWallClock.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Testing {

const GameParam& DefaultGameParam();
const PlayerProfile& DefaultProfile(Owner owner);

struct RecordingView : IBoardView {
    struct Bound {
        Owner side;
        int slot;
        WeaponType type;
        bool hasObject;
    };
    struct Highlight {
        Owner side;
        int slot;
        bool active;
    };
    void initView() override { ++initViews; }
    void clearView() override { ++clearViews; }
    void initObjects(Owner side, int slot, const ItemController& item, Owner, GameObject* object, Vector2,
                     bool) override {
        bound.push_back({side, slot, item.weaponType, object != nullptr});
    }
    void highlightWeapon(Owner side, int slot, bool active, float, Owner, bool) override {
        highlights.push_back({side, slot, active});
    }
    void removePirate(Owner, int id, bool) override { removedUnits.push_back(id); }
    void DestroyMe(Owner side, int slot) override { destroyed.push_back({side, slot, false}); }
    int initViews = 0, clearViews = 0;
    std::vector<Bound> bound;
    std::vector<Highlight> highlights, destroyed;
    std::vector<int> removedUnits;
};

struct RecordingPresentation : IBoardPresentation {
    void ShowFloatingMessage(const std::string& term) override { messages.push_back(term); }
    void ShakeCamera(int intensity) override { shakes.push_back(intensity); }
    void DesctructShip(Owner o) override { destructed.push_back(o); }
    void EndBattlePhase() override { ++endPhases; }
    void ShowBattleResultPanel(bool victory) override { panels.push_back(victory); }
    void SendEmoteOnCondition(int c) override { emotes.push_back(c); }
    void SetMana(int m) override { manaShown.push_back(m); }
    void SetClockText(const std::string& t) override { clock = t; }
    std::vector<std::string> messages;
    std::vector<int> shakes, emotes, manaShown;
    std::vector<Owner> destructed;
    std::vector<bool> panels;
    int endPhases = 0;
    std::string clock;
};

struct RecordingNetwork : IBoardNetwork {
    void sendEventRequestToServer(BattleEvent e) override {
        orders.push_back(e);
        IBoardNetwork::sendEventRequestToServer(e);  // offline: into the local list
    }
    void SendBattleEnd(const CxShared::BattleEndRequest& r) override { ends.push_back(r); }
    void SendBattleValidation(const CxShared::BattleValidationResponse& r) override {
        validations.push_back(r);
    }
    bool WaitingForResponse() const override { return waiting; }
    void SetWaitingForResponse(const std::string& actor) override {
        waiting = true;
        actors.push_back(actor);
    }
    std::vector<BattleEvent> orders;
    std::vector<CxShared::BattleEndRequest> ends;
    std::vector<CxShared::BattleValidationResponse> validations;
    std::vector<std::string> actors;
    bool waiting = false;
};

struct RecordingHost : IBoardHost {
    struct Usage {
        int arena;
        std::string name;
        CxShared::BattleResult result;
    };
    void ItemUsage(int arena, const std::string& name, CxShared::BattleResult r) override {
        usages.push_back({arena, name, r});
    }
    void FirstBattlesStart(int n) override { starts.push_back(n); }
    void FirstBattlesEnd(int n, CxShared::BattleResult r) override { battleEnds.push_back({n, "", r}); }
    void GameDuration(double ms) override { durations.push_back(ms); }
    void SwitchToLoginScene() override { ++loginSwitches; }
    void UpdateTutorialStepCommand(int index) override { savedSteps.push_back(index); }
    std::vector<Usage> usages, battleEnds;
    std::vector<int> savedSteps;
    std::vector<int> starts;
    std::vector<double> durations;
    int loginSwitches = 0;
};

struct RecordingCache : IBattleCache {
    void SetShipHealthPhase(Owner o, int phase) override { phases.push_back({o, phase}); }
    std::vector<HeadlessBoard::Report> phases;
};

// The engine, the battle state (offline unless asked otherwise) and the battle scene. The board
// starts at the first frame; Run* advance the virtual clock.
class BoardFixture : public ::testing::Test {
protected:
    explicit BoardFixture(CxShared::GameMode mode = CxShared::GameMode::PVE,
                          PlayerProfile own = DefaultProfile(Owner::ours),
                          GameParam gameParam = DefaultGameParam(), ITutorial* modelTutorial = nullptr,
                          IBoardTutorial* boardTutorial = nullptr, IBoardTutorialUi* tutorialUi = nullptr);
    ~BoardFixture() override;

    Board& board() { return *board_; }
    Ship& ours() { return Battle::ship(Owner::ours); }
    Ship& theirs() { return Battle::ship(Owner::theirs); }
    // A finished touch at a world point of the battle camera, then one frame.
    void TouchAt(float x, float y);
    void TouchAt(const GameObject& object);
    // Runs until input opens (the 7 s wait) and the hand has been dealt.
    void RunUntilDealt();
    // The deck index of a hand card of a class, -1 when none.
    int HandCardOfClass(ItemClass cls) const;

    Engine::HeadlessRunner runner{Engine::HeadlessRunner::DefaultOptions(), 1.0 / 30.0};
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(320, 200, 1)};
    Engine::Camera* camera = nullptr;
    GameParam param;
    RecordingView view;
    RecordingPresentation shown;
    RecordingNetwork network;
    RecordingHost host;
    RecordingCache cache;
    CollectingLog log;
    EngineWallClock clock{engine.Clock()};
    std::unique_ptr<BattleState> state;
    std::unique_ptr<BattleScope> scope;
    Board* board_ = nullptr;
};

}  // namespace Korvane::CxClient::Testing
